// A kind without a copy cannot be queued: the dispatcher says so in "log.txt", once per type id.
#include "core/Logging.h"
#include "core/MessageDispatcher.h"
#include "core/messages/RecordingReceiver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// USERPROFILE points at a fresh temporary folder with logging on while the fixture lives.
class UncopyableMessageLog : public ::testing::Test {
protected:
    // Order matters here: the variable must point at the new folder before logging is reset and
    // set up, or the log would land in the real profile. The old value is saved first for
    // TearDown.
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string, and the result is
        // read back from it.
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-msg-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        root = pattern;
        if (const char* old = std::getenv("USERPROFILE")) {
            // Copied into a string because the pointer from getenv may become invalid once setenv
            // changes the variable.
            oldProfile = old;
            hadProfile = true;
        }
        setenv("USERPROFILE", root.c_str(), 1);
        resetLoggingForTest();
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        clearLogFiles();
        ASSERT_TRUE(isLoggingEnabled());
    }

    void TearDown() override {
        resetLoggingForTest();
        if (hadProfile) {
            setenv("USERPROFILE", oldProfile.c_str(), 1);
        } else {
            unsetenv("USERPROFILE");
        }
        // The error code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::vector<std::string> logLines() {
        std::ifstream in(getLogFolder() + "log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::string root;
    std::string oldProfile;
    bool hadProfile = false;
};

TEST_F(UncopyableMessageLog, OneLinePerTypeId) {
    std::vector<HandledCall> calls;
    RecordingReceiver queued("Q", calls);
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&queued, true);

    // A plain GameMessage is the kind without a copy here, so a queued receiver cannot be given
    // one.
    GameMessage first(9401);
    GameMessage second(9402);
    dispatcher.broadcast(first, 0);
    dispatcher.broadcast(first, 1);
    // Third attempt with 9401, now by direct address: broadcast and sendTo share the record of
    // reported type ids, so 9401 still gets a single line.
    dispatcher.sendTo(first, 2, &queued);
    dispatcher.broadcast(second, 0);

    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("9401"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("9402"), std::string::npos) << lines[1];
    // A message that cannot be copied is left out of the queue, not queued as null.
    EXPECT_EQ(queued.getQueuedCount(), 0u);
}

}  // namespace
