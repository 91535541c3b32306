// The battle record's handshake bookkeeping: who has reported the step the battle waits for.
#include <gtest/gtest.h>

#include "ships/BattleRecord.h"
#include "statistics/BattleLogData.h"

TEST(BattleRecordTest, ParticipantsStartUnreadyAndOnlyTheyCanReport)
{
    BattleRecord record(7, 3, {5, 2}, false, 0.0f, -1.0f, true);
    EXPECT_EQ(record.factions, std::vector<int32_t>({2, 5}));
    EXPECT_EQ(record.state, BattleRecord::STATE_CREATED);
    EXPECT_NE(record.log, nullptr);
    EXPECT_FALSE(record.allFactionsReady());

    record.setReady(9, true); // not taking part: nothing changes
    EXPECT_FALSE(record.isReady(9));
    EXPECT_EQ(record.ready.size(), 2u);
    record.setReady(2, true);
    EXPECT_FALSE(record.allFactionsReady());
    record.setReady(5, true);
    EXPECT_TRUE(record.allFactionsReady());

    // A new state waits for every faction again.
    record.setState(BattleRecord::STATE_RUNNING);
    EXPECT_EQ(record.state, BattleRecord::STATE_RUNNING);
    EXPECT_FALSE(record.isReady(2));
    EXPECT_FALSE(record.isReady(5));
}

TEST(BattleRecordTest, NoParticipantsAreAllReadyAndNoLogWithoutOne)
{
    BattleRecord record(1, 1, {}, true, 2.0f, 30.0f, false);
    EXPECT_TRUE(record.allFactionsReady());
    EXPECT_EQ(record.log, nullptr);
    // Without a physics world starting and stopping do nothing.
    record.startPhysics();
    record.onBattleEnd();
    EXPECT_EQ(record.physics, nullptr);
}
