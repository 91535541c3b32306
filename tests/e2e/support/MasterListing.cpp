/*
 * Stands between a hosted game and the test: start points the global network settings at a local
 * master, and poll, called repeatedly, turns its current listing into a history of counts.
 */
#include "e2e/support/MasterListing.h"

#include <random>

#include "core/Globals.h"
#include "network/ServerBrowserCLI.h"

bool MasterListing::start()
{
    const std::string password = freshPassword();
    if (!master.start(password, 0, "127.0.0.1"))
        return false;
    Globals* globals = Globals::getSingleton();
    globals->setStringForTest("network", "connection", "remotehost", "127.0.0.1");
    // The port is read back only after the start, which was asked for port 0.
    globals->setNumberForTest("network", "connection", "remoteport", static_cast<float>(master.port()));
    globals->setStringForTest("network", "connection", "remotepassword", password);
    return true;
}

void MasterListing::poll()
{
    master.poll();
    for (const auto& entry : master.entries()) {
        if (!entry.second.hasIntegerValue("PCNT"))
            continue;
        const int32_t open = entry.second.getInt("PCNT");
        // Only the last count is compared, so 1, 1, 0, 1 is kept as 1 0 1.
        if (counts.empty() || counts.back() != open)
            counts.push_back(open);
    }
}

std::string MasterListing::describe() const
{
    std::string text;
    for (int32_t open : counts)
        text += (text.empty() ? "" : " ") + std::to_string(open);
    return text.empty() ? "(never listed)" : text;
}

// The master password is a setting with no built-in value; each run makes its own.
std::string MasterListing::freshPassword()
{
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device source;
    // Both bounds are inclusive and sizeof includes the terminating zero: 37 - 2 = 35 is the last
    // of 36 characters.
    std::uniform_int_distribution<size_t> pick(0, sizeof(alphabet) - 2);
    std::string password;
    while (password.size() < ServerBrowserCLI::PASSWORD_BYTES)
        password += alphabet[pick(source)];
    return password;
}
