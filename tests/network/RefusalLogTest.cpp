// The refusal log's decisions on a clock the test sets: one line of a kind per peer per interval, the count
// of those left out on the next, and a bound on the kinds it remembers.
#include <gtest/gtest.h>

#include <string>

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

} // namespace
