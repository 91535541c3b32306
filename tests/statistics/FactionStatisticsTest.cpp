/*
 * Checks the in-memory rules of a statistics record and of the manager that holds such records.
 * The record tests fill a record of their own and read its public maps and fields back: what is
 * counted, what is dropped, and what reset and submit leave. The manager tests follow who keeps a
 * record alive: the local one made by init, those created per faction id, and shared holders that
 * outlast the manager.
 */
#include <gtest/gtest.h>

#include <limits>

#include "statistics/FactionStatistics.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"

namespace {
// One hull type with the sizes expected of the two maps after a single add; 0 and 0 means the hull
// is not counted.
struct HullCase {
    int32_t hullType;
    size_t ships;
    size_t structures;
};
} // namespace

TEST(FactionStatisticsTest, ConstructedHullFallsIntoShipsStructuresOrNothing)
{
    // The cases stand on both sides of each border: 1 and 2, 34 and 35, 36 and 37, 57 and 58, 59
    // and 60, 104 and 105. So 2 to 34 are ships, 37 to 57 and 60 to 104 are structures, and 35,
    // 36, 58 and 59 land in neither map.
    const HullCase cases[] = {
        {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {34, 1, 0}, {35, 0, 0}, {36, 0, 0}, {37, 0, 1},
        {57, 0, 1}, {58, 0, 0}, {59, 0, 0}, {60, 0, 1}, {104, 0, 1}, {105, 0, 0},
    };
    for (const HullCase& c : cases) {
        FactionStatistics record(1, L"A", 0);
        record.addConstructedHull(c.hullType);
        EXPECT_EQ(c.ships, record.constructedShips.size()) << c.hullType;
        EXPECT_EQ(c.structures, record.constructedDeepspaceStructures.size()) << c.hullType;
        // A hull that counts nowhere has no key to look up, and at() throws on a missing key.
        if (c.ships + c.structures == 1) {
            const auto& map = c.ships ? record.constructedShips : record.constructedDeepspaceStructures;
            EXPECT_EQ(1, map.at(c.hullType)) << c.hullType;
        }
    }
}

TEST(FactionStatisticsTest, KillsAndLossesUseTheSameRanges)
{
    FactionStatistics record(1, L"A", 0);
    // Hull 2 comes twice and gives a count of 2, hull 60 gives one structure, and -1, 0, 36 and
    // 105 must leave no key behind.
    for (int32_t hull : {-1, 0, 2, 2, 36, 60, 105}) {
        record.addKill(hull);
        record.addLoss(hull);
    }
    const FactionStatistics::CountMap ships = {{2, 2}};
    const FactionStatistics::CountMap structures = {{60, 1}};
    EXPECT_EQ(ships, record.shipKills);
    EXPECT_EQ(ships, record.shipLosses);
    EXPECT_EQ(structures, record.deepspaceKills);
    EXPECT_EQ(structures, record.deepspaceLosses);
}

// The lowest valid key differs: a structure type must be above 0, while planet component 0 is a
// real type. Shots need a type that is not negative and a count other than 0; 5 and 3 shots of
// weapon 2 add up to 8.
TEST(FactionStatisticsTest, StructuresPlanetComponentsAndShotsIgnoreOnlyTheirEmptyValues)
{
    FactionStatistics record(1, L"A", 0);
    record.addConstructedStructure(0);
    record.addConstructedStructure(-1);
    record.addConstructedStructure(200);
    record.addConstructedPlanetComponent(-1);
    record.addConstructedPlanetComponent(0);
    record.addConstructedPlanetComponent(0);
    record.addWeaponShots(1, 0);
    record.addWeaponShots(-1, 5);
    record.addWeaponShots(2, 5);
    record.addWeaponShots(2, 3);
    EXPECT_EQ((FactionStatistics::CountMap{{200, 1}}), record.constructedDeepspaceStructures);
    EXPECT_EQ((FactionStatistics::CountMap{{0, 2}}), record.constructedPlanetComponents);
    EXPECT_EQ((FactionStatistics::CountMap{{2, 8}}), record.weaponShots);
}

TEST(FactionStatisticsTest, ResetKeepsIdentityAndGalaxySizeAndEmptiesTheRest)
{
    LayoutStatistics record(4, L"Brood", 2);
    // galaxySize starts at -1, as the fresh record below shows, so the 3 proves that reset leaves
    // it alone.
    record.galaxySize = 3;
    record.addConstructedHull(5);
    record.addWeaponShots(0, 9);
    record.playedRounds = 7;
    record.bestGalaxyDominationRatio = 0.5f;
    record.createdAncestry = true;
    record.completedArthroxCampaign = true;
    record.spareFlag4 = true;
    record.timePlayed = 11;
    record.addLayout(17);
    record.reset();

    const FactionStatistics fresh(4, L"Brood", 2);
    EXPECT_EQ(4, record.factionID);
    EXPECT_EQ(L"Brood", record.factionName);
    EXPECT_EQ(2, record.racetype);
    EXPECT_EQ(3, record.galaxySize);
    EXPECT_TRUE(record.constructedShips.empty());
    EXPECT_TRUE(record.weaponShots.empty());
    EXPECT_EQ(0, record.playedRounds);
    EXPECT_EQ(0.0f, record.bestGalaxyDominationRatio);
    EXPECT_FALSE(record.createdAncestry);
    EXPECT_FALSE(record.completedArthroxCampaign);
    EXPECT_FALSE(record.spareFlag4);
    EXPECT_EQ(0, record.timePlayed);
    EXPECT_EQ(-1, fresh.galaxySize);
}

TEST(FactionStatisticsTest, SubmitOfAPlainRecordResets)
{
    FactionStatistics record(-1, L"", 99);
    record.war = 3;
    record.submit();
    EXPECT_EQ(0, record.war);
}

TEST(FactionStatisticsTest, AdditionsSaturateAtTheInt32Limits)
{
    const int32_t top = std::numeric_limits<int32_t>::max();
    const int32_t bottom = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(top, FactionStatistics::saturatedAdd(top - 1, 5));
    EXPECT_EQ(bottom, FactionStatistics::saturatedAdd(bottom + 1, -5));
    EXPECT_EQ(7, FactionStatistics::saturatedAdd(2, 5));

    FactionStatistics record(1, L"A", 0);
    // Set directly, so that one add starts at the limit; without saturation the signed sum would
    // overflow, which is undefined in C++.
    record.weaponShots[0] = top;
    record.addWeaponShots(0, 10);
    EXPECT_EQ(top, record.weaponShots[0]);
}

TEST(FactionStatisticsTest, FarmedResourcesPrintTheirLine)
{
    FactionStatistics record(1, L"A", 0);
    testing::internal::CaptureStdout();
    record.addFarmedChoxid(12);
    record.addFarmedBoronium(-3);
    EXPECT_EQ("Resource(STAT-Choxid)   : : 12\nResource(STAT-Boronium) : : -3\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(12, record.farmedChoxid);
    EXPECT_EQ(-3, record.farmedBoronium);
}

TEST(StatisticsManagerTest, LocalRecordStaysThroughClearAndResetAll)
{
    StatisticsManager manager;
    EXPECT_EQ(nullptr, manager.getLocalStatistics());
    // init returns false here and still creates the local record, so the result does not mean that
    // the record is missing.
    EXPECT_FALSE(manager.init());
    FactionStatistics* local = manager.getLocalStatistics();
    ASSERT_NE(nullptr, local);
    EXPECT_EQ(-1, local->factionID);
    EXPECT_EQ(L"", local->factionName);
    EXPECT_EQ(99, local->racetype);

    local->war = 2;
    manager.createFactionStatistics(3, L"C", 1);
    manager.getFactionStatistics(3, false)->war = 4;
    manager.resetAll();
    EXPECT_EQ(0, manager.getFactionStatistics(3, false)->war);
    // resetAll works on the records created per faction; the local one keeps its 2.
    EXPECT_EQ(2, local->war);
    manager.clear();
    EXPECT_EQ(0u, manager.getFactionStatisticsCount());
    EXPECT_EQ(local, manager.getLocalStatistics());
}

TEST(StatisticsManagerTest, ADroppedRecordStaysReadableForAnotherHolder)
{
    auto manager = std::make_unique<StatisticsManager>();
    manager->createFactionStatistics(1, L"A", 0);
    manager->createFactionStatistics(2, L"B", 1);
    // These pointers own the records together with the manager, so removal, clear and the
    // manager's end each drop just the manager's share.
    std::shared_ptr<FactionStatistics> kept = manager->shareFactionStatistics(1);
    std::shared_ptr<FactionStatistics> other = manager->shareFactionStatistics(2);
    EXPECT_EQ(nullptr, manager->shareFactionStatistics(9));
    EXPECT_TRUE(manager->removeFactionStatistics(1));
    manager->clear();
    manager.reset();
    EXPECT_EQ(L"A", kept->factionName);
    EXPECT_EQ(L"B", other->factionName);
}
