// A faction's battle table: one record per (star system, faction) place, shared with the statistics manager
// on the server, so either holder may let go first without the other losing or freeing a record twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "statistics/FactionStatistics.h"
#include "statistics/StatisticsManager.h"

namespace {
// A server match of factions 1 and 2 whose manager records faction 1's battle table holds for the battle in
// star system 7.
class BattleTableTest : public testing::Test {
protected:
    BattleTableTest()
    {
        StatisticsManager::replaceSingleton(new StatisticsManager());
        match = std::make_unique<GameData>("Server");
        for (int32_t id : {1, 2}) {
            auto* faction = new Faction(match.get());
            faction->id = id;
            match->addFaction(faction);
            manager().createFactionStatistics(id, L"F" + std::to_wstring(id), id - 1);
        }
        for (int32_t id : {1, 2})
            EXPECT_TRUE(table().setBattleStatistics(manager().shareFactionStatistics(id), SYSTEM, id));
        manager().getFactionStatistics(2, false)->wonBattles = 3;
    }
    ~BattleTableTest() override
    {
        match.reset();
        StatisticsManager::destroySingleton();
    }

    static constexpr int32_t SYSTEM = 7;
    StatisticsManager& manager() { return *StatisticsManager::getSingleton(); }
    Faction& table() { return *match->getFaction(1); }
    const FactionStatistics& held(int32_t id) { return *table().battleStatistics.at(SYSTEM).at(id); }

    std::unique_ptr<GameData> match;
};
} // namespace

TEST_F(BattleTableTest, ARepeatedPlaceKeepsTheFirstRecordAndPrintsTheWarning)
{
    auto intruder = std::make_shared<FactionStatistics>(2, L"other", 99);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(table().setBattleStatistics(intruder, SYSTEM, 2));
    EXPECT_EQ("THIS SHOULD NOT HAPPEN!\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(manager().getFactionStatistics(2, false), &held(2));
    EXPECT_EQ(1, intruder.use_count()) << "the table keeps no reference to a refused record";
    // Another star system is another place.
    EXPECT_TRUE(table().setBattleStatistics(intruder, SYSTEM + 1, 2));
}

TEST_F(BattleTableTest, RecordsTheManagerDroppedStayReadableWhileTheTableHoldsThem)
{
    ASSERT_TRUE(manager().removeFactionStatistics(2));
    manager().clear();
    EXPECT_EQ(nullptr, manager().getFactionStatistics(1, false));
    EXPECT_EQ(L"F1", held(1).factionName);
    EXPECT_EQ(L"F2", held(2).factionName);
    EXPECT_EQ(3, held(2).wonBattles);
    // Clearing the table as the server does after a send, or as the client does at a battle start, lets go.
    std::weak_ptr<FactionStatistics> watched = table().battleStatistics.at(SYSTEM).at(2);
    table().clearBattleStatistics(true);
    EXPECT_TRUE(table().battleStatistics.empty());
    EXPECT_TRUE(watched.expired());
}

TEST_F(BattleTableTest, AClearedTableLeavesTheManagersRecordsAlone)
{
    table().clearBattleStatistics(false);
    EXPECT_TRUE(table().battleStatistics.empty());
    ASSERT_NE(nullptr, manager().getFactionStatistics(2, false));
    EXPECT_EQ(3, manager().getFactionStatistics(2, false)->wonBattles);
}

// Each order of going: every record is freed exactly once (the sanitizer run checks the frees).
TEST_F(BattleTableTest, TheGameDataAndTheManagerMayGoInEitherOrder)
{
    std::weak_ptr<FactionStatistics> watched = manager().shareFactionStatistics(2);
    match.reset();
    ASSERT_FALSE(watched.expired()) << "the manager still holds its record";
    EXPECT_EQ(3, manager().getFactionStatistics(2, false)->wonBattles);
    StatisticsManager::destroySingleton();
    EXPECT_TRUE(watched.expired());
}

TEST_F(BattleTableTest, TheManagerMayGoBeforeTheGameData)
{
    std::weak_ptr<FactionStatistics> watched = manager().shareFactionStatistics(2);
    StatisticsManager::destroySingleton();
    ASSERT_FALSE(watched.expired()) << "the table still holds the record";
    EXPECT_EQ(3, held(2).wonBattles);
    match.reset();
    EXPECT_TRUE(watched.expired());
}
