#include <gtest/gtest.h>

#include <memory>

#include "statistics/LayoutStatistics.h"
#include "persistence/PersistenceWorld.h"

namespace {
class FactionRecordsTest : public PersistenceTest {};
} // namespace

TEST_F(FactionRecordsTest, RepeatedBattleRecordKeyIsRefusedAndTheFirstKept)
{
    Faction faction(nullptr);
    auto first = std::make_shared<FactionStatistics>(0, L"", 99);
    auto second = std::make_shared<FactionStatistics>(0, L"", 99);
    EXPECT_TRUE(faction.setBattleStatistics(first, 1, 2));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(faction.setBattleStatistics(second, 1, 2));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("THIS SHOULD NOT HAPPEN!"), std::string::npos);
    EXPECT_EQ(faction.battleStatistics[1][2], first);
    faction.clearBattleStatistics(true);
    EXPECT_TRUE(faction.battleStatistics.empty());
}

TEST_F(FactionRecordsTest, StatisticsRecordSurvivesTheSavegameAndAFileWithoutItGetsAFreshOne)
{
    std::unique_ptr<GameData> match = smallMatch();
    Faction* faction = match->getFaction(1);
    faction->getStatistics()->maxOfficers = 40;
    TiXmlElement element("faction");
    faction->exchange(&element, true);

    Faction read(match.get());
    read.exchange(&element, false);
    ASSERT_NE(read.statistics, nullptr);
    EXPECT_EQ(read.statistics->maxOfficers, 40);
    EXPECT_EQ(read.statistics->factionName, L"Brood");

    element.RemoveChild(element.FirstChildElement("statistics"));
    Faction fresh(match.get());
    fresh.exchange(&element, false);
    ASSERT_NE(fresh.statistics, nullptr);
    EXPECT_EQ(fresh.statistics->factionID, 1);
    EXPECT_EQ(fresh.statistics->racetype, 1);
    EXPECT_EQ(fresh.statistics->maxOfficers, 0);
}

TEST_F(FactionRecordsTest, PlanetOwnersAndLaneKnowledge)
{
    std::unique_ptr<GameData> match = smallMatch();
    Faction* faction = match->getFaction(1);
    Starsystem* home = match->getGalaxy()->getStarsystem(100);
    Planet* unowned = addPlanet(*home, 20001, -1);
    faction->planetFactionsByStarsystem[100][unowned->id] = 0;
    faction->updatePlanetFactions(100);
    const auto& known = faction->planetFactionsByStarsystem[100];
    EXPECT_EQ(known.count(20001), 0u);
    ASSERT_EQ(known.count(20000), 1u);
    EXPECT_EQ(known.at(20000), 0);

    // Faction 1 explored 101 only: the lane 100-101 touches it, 101-102 too, neither has both ends known.
    const Starlane* lane = match->getGalaxy()->getStarlanes().begin()->second;
    EXPECT_FALSE(faction->knowsStarlane(*lane));
    faction->exploredStarsystems.insert(lane->from);
    faction->exploredStarsystems.insert(lane->to);
    EXPECT_TRUE(faction->knowsStarlane(*lane));
}

TEST_F(FactionRecordsTest, UnitsOnOneStarlane)
{
    std::unique_ptr<GameData> match = smallMatch();
    const Starlane* lane = match->getGalaxy()->getStarlanes().begin()->second;
    SpaceUnit* ship = match->getSpaceUnit(10020);
    ship->locationType = LOCATION_STARLANE;
    ship->locationID = lane->id;
    SpaceUnit* wreck = match->getSpaceUnit(10005);
    wreck->locationType = LOCATION_STARLANE;
    wreck->locationID = lane->id;
    GameData::UnitMap result{{1, nullptr}};
    match->getSpaceUnitsOnStarlane(result, lane);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.begin()->first, 10020);
}
