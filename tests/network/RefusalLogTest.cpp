// The refusal log's decisions on a clock the test sets: one line of a kind per peer per interval, the count
// of those left out on the next, and a bound on the kinds it remembers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Logging.h"
#include "network/RefusalLog.h"

namespace {

TEST(RefusalLog, OneLineOfAKindPerPeerPerIntervalWithTheCountLeftOut)
{
    double now = 0.0;
    RefusalLog log([&now] { return now; });
    auto admitted = [&log](const std::string& peer, const std::string& kind) {
        std::string line = "refused";
        return log.admit(peer, kind, line) ? line : std::string("-");
    };
    EXPECT_EQ(admitted("client 1", "malformed 141"), "refused");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(admitted("client 1", "malformed 141"), "-");
    EXPECT_EQ(admitted("client 1", "malformed 153"), "refused") << "another kind";
    EXPECT_EQ(admitted("client 2", "malformed 141"), "refused") << "another peer";
    now += RefusalLog::INTERVAL - 1.0;
    EXPECT_EQ(admitted("client 1", "malformed 141"), "-");
    now += 1.0;
    EXPECT_EQ(admitted("client 1", "malformed 141"), "refused (and 6 more like it from client 1 not logged)");
    EXPECT_EQ(admitted("client 1", "malformed 141"), "-");
}

TEST(RefusalLog, KindsAreTheTextWithoutItsNumbers)
{
    EXPECT_EQ(RefusalLog::kindOf("order of client 12 refused: 1025 units", "logNetwork.txt"),
              "logNetwork.txt|order of client # refused: # units");
    EXPECT_NE(RefusalLog::kindOf("a", "log.txt"), RefusalLog::kindOf("a", "logNetwork.txt"));
}

TEST(RefusalLog, KindsPastTheBoundAreLeftOutUntilOldOnesExpire)
{
    double now = 0.0;
    RefusalLog log([&now] { return now; });
    std::string line;
    for (size_t i = 0; i < RefusalLog::MAX_KINDS; ++i)
        ASSERT_TRUE(log.admit("client 1", "name " + std::to_string(i), line = "x"));
    EXPECT_FALSE(log.admit("client 1", "one more", line = "x"));
    now += RefusalLog::INTERVAL;
    EXPECT_TRUE(log.admit("client 1", "one more", line = "x"));
}

// The server's gate while it handles a guest's message sees refusal lines only: a line any layer writes as
// it stands (a ready message's, an order taken) is never held back, however often it comes.
TEST(RefusalLog, TheGateHoldsBackRefusalLinesOnlyNeverOtherLines)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("vr-refusal-gate-" + std::to_string(::getpid()));
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.string().c_str(), 1);
    resetLoggingForTest();
    setupLogFolder("RefusalGate");
    ASSERT_TRUE(isLoggingEnabled());
    clearLogFile("logNetwork.txt");

    double now = 0.0;
    RefusalLog log([&now] { return now; });
    const LogLineGate gate = [&log](std::string& line, const std::string& file) {
        return log.admit("client 1", RefusalLog::kindOf(line, file), line);
    };
    setLogLineGate(&gate);
    for (int i = 0; i < 3; ++i) {
        logNetwork("got gameflow ready message from 1");
        logNetworkRefusal("refused chat line from client 1");
    }
    setLogLineGate(nullptr);
    logNetworkRefusal("refused chat line from client 1");

    std::ifstream in(getLogFolder() + "logNetwork.txt");
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "got gameflow ready message from 1\nrefused chat line from client 1\n"
                          "got gameflow ready message from 1\ngot gameflow ready message from 1\n"
                          "refused chat line from client 1\n");
    resetLoggingForTest();
    if (oldHome)
        ::setenv("HOME", keptHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    std::filesystem::remove_all(home);
}

} // namespace
