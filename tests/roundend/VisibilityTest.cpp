// Which faction sees which unit: owners and allies everywhere, others only through a unit in the same star
// system; the records of message 189, the units newly sent with 139 and the units lost from sight.
#include <gtest/gtest.h>

#include "RoundWorld.h"
#include "gamedata/Planet.h"

namespace {

std::vector<std::string> describe(const std::vector<UnitVisibilityRecord>& records)
{
    std::vector<std::string> texts;
    for (const UnitVisibilityRecord& record : records)
        texts.push_back(std::to_string(record.unitId) + "/" + std::to_string(record.observerId) + "/" +
                        (record.visible ? "1" : "0"));
    return texts;
}

}  // namespace

// Faction 0 (ship 600 in the east) is allied with faction 1 (ship 601 on the lane, 602 in the west);
// faction 2 has 603 alone in the west beside 602, and 604 in the east beside 600.
class VisibilityTest : public RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        match->setDiplomacyStatus(0, 1, 2);
        match->setDiplomacyStatus(1, 0, 2);
        for (int32_t a : {0, 1})
            match->setDiplomacyStatus(a, 2, 4), match->setDiplomacyStatus(2, a, 4);
        addShip(600, 0, EAST);
        addTraveller(601, 1, Ogre::Vector3(50.0f, 0.0f, 0.0f), EAST, 1.0f);
        addShip(602, 1, WEST);
        addShip(603, 2, WEST);
        addShip(604, 2, EAST);
    }

    std::vector<std::string> recordsOf(int32_t faction) { return describe(network->records[faction]); }
};

TEST_F(VisibilityTest, AlliesSeeEverythingAndOthersOnlyWhatSharesASystem)
{
    server->putPhase(PHASE_STRATEGY_MAIN);
    server->runVisibility(match->getSpaceUnits(), false);

    // 603 shares the west with the ally's ship only: alliances share units, not sight.
    EXPECT_EQ(recordsOf(0), (std::vector<std::string>{"601/-1/1", "602/-1/1", "604/600/1"}));
    EXPECT_FALSE(match->getFaction(0)->knowsSpaceUnit(603));
    EXPECT_TRUE(match->getFaction(0)->knowsSpaceUnit(601));
    // The enemy sees the ships beside its own, through them, and never the one on the lane.
    EXPECT_EQ(recordsOf(2), (std::vector<std::string>{"600/604/1", "602/603/1", "603/-1/1", "604/-1/1"}));
    EXPECT_FALSE(match->getFaction(2)->knowsSpaceUnit(601));
    // The stargates of the systems belong to nobody and are seen like any unit, without a record.
    EXPECT_TRUE(match->getFaction(2)->knowsSpaceUnit(eastGate->id));
}

TEST_F(VisibilityTest, NewlySeenShipsAreSentBeforeTheirRecordsOnceTheMatchIsSetUp)
{
    struct PhaseCase {
        int phase;
        bool sent;
    };
    for (const PhaseCase& c : {PhaseCase{PHASE_INIT_GAMEDATA, false}, PhaseCase{PHASE_INIT_FINISH, true}}) {
        SCOPED_TRACE(c.phase);
        for (const auto& entry : match->getFactions())
            entry.second->spaceUnitMembership.clear();
        network->takeSends();
        server->putPhase(c.phase);
        server->runVisibility(match->getSpaceUnits(), false);
        const std::vector<std::string> sends = network->takeSends();
        const auto spaceUnit = std::find(sends.begin(), sends.end(), "139 f0 u604");
        const auto records = std::find(sends.begin(), sends.end(), "189 f0");
        ASSERT_NE(records, sends.end());
        EXPECT_EQ(spaceUnit != sends.end(), c.sent);
        if (c.sent) {
            EXPECT_LT(spaceUnit - sends.begin(), records - sends.begin());
        }
        // A unit already known is not sent again.
        server->runVisibility(match->getSpaceUnits(), false);
        EXPECT_TRUE(network->sendsOf("139").empty());
        EXPECT_TRUE(network->records[0].empty());
    }
}

TEST_F(VisibilityTest, AShipLeavingSightIsReportedLostAndAPlanetSilentlyForgotten)
{
    auto* planet = new Planet();
    planet->id = 650;
    planet->factionID = 2;
    planet->locationType = LOCATION_STARSYSTEM;
    planet->locationID = EAST;
    east->planets.push_back(planet);
    match->addSpaceUnit(planet, false);
    server->runVisibility(match->getSpaceUnits(), false);
    ASSERT_TRUE(match->getFaction(0)->knowsSpaceUnit(650));
    ASSERT_TRUE(match->getFaction(0)->knowsSpaceUnit(604));

    // 604 leaves for the lane, 600 for the west: nothing of faction 2 is beside a unit of faction 0 any more.
    SpaceUnit* enemy = match->getSpaceUnit(604);
    enemy->locationType = LOCATION_STARLANE;
    enemy->locationID = LANE;
    match->getSpaceUnit(600)->locationID = WEST;

    // A star system's own pass (a unit appearing) never takes sight away, but gives new sight.
    server->runVisibility(match->getSpaceUnits(), true);
    EXPECT_EQ(recordsOf(0), std::vector<std::string>{"603/600/1"});
    EXPECT_TRUE(match->getFaction(0)->knowsSpaceUnit(604));

    server->runVisibility(match->getSpaceUnits(), false);
    EXPECT_EQ(recordsOf(0), std::vector<std::string>{"604/-1/0"});
    EXPECT_FALSE(match->getFaction(0)->knowsSpaceUnit(604));
    EXPECT_FALSE(match->getFaction(0)->knowsSpaceUnit(650));
    // The ally's units stay known wherever they are.
    EXPECT_TRUE(match->getFaction(0)->knowsSpaceUnit(601));
}

TEST_F(VisibilityTest, AShipAddedToASystemIsSeenBeforeItIsAnnounced)
{
    server->putPhase(PHASE_STRATEGY_MAIN);
    server->runVisibility(match->getSpaceUnits(), false);
    network->takeSends();
    // 600 is alone in the east, so the new ship's first pass is through it.
    match->getSpaceUnit(604)->locationID = WEST;
    // The match tells its server first the system's units, then the new unit.
    addShip(605, 2, EAST, Ogre::Vector3(50.0f, 0.0f, 0.0f), true);
    EXPECT_EQ(recordsOf(0), std::vector<std::string>{"605/600/1"});
    const std::vector<std::string> sends = network->takeSends();
    ASSERT_FALSE(sends.empty());
    EXPECT_EQ(sends.front(), "139 f0 u605");
    EXPECT_TRUE(match->getFaction(0)->knowsSpaceUnit(605));
}

TEST_F(VisibilityTest, WithoutAFrontEndTheMarksStillChange)
{
    server->setNetwork(nullptr);
    server->runVisibility(match->getSpaceUnits(), false);
    EXPECT_TRUE(match->getFaction(0)->knowsSpaceUnit(604));
    EXPECT_TRUE(match->getFaction(2)->knowsSpaceUnit(600));
}
