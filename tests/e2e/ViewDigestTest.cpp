// The view digest: the host's client copy shows its faction what the server's match shows it, round after
// round; a unit the faction neither owns nor knows stays out; a changed value names its line. Frames are
// counted, never timed.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "client/Client.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/ViewDigest.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"

namespace {

constexpr int PHASE_BUDGET = 400;  // frames a phase may stay unchanged (20 simulated seconds)
constexpr int DRAIN_FRAMES = 10;   // frames in strategy_main before comparing, so late packets are in

// A match of our own: two factions and units placed by hand, no galaxy.
class DigestOfBuiltMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t id : {0, 1}) {
            auto* faction = new Faction(&data);
            faction->id = id;
            ASSERT_TRUE(data.addFaction(faction));
        }
    }
    SpaceUnit* addUnit(int32_t id, int32_t kind, int32_t owner)
    {
        auto* unit = new SpaceUnit(id, kind, owner, 7, LOCATION_STARSYSTEM, Ogre::Vector3(1.5f, -2.0f, 300.25f));
        unit->hitpoints = 120;
        EXPECT_TRUE(data.addSpaceUnit(unit, false));
        return unit;
    }
    static bool lists(const std::string& digest, int32_t unitId)
    {
        return digest.find("unit " + std::to_string(unitId) + " ") != std::string::npos;
    }

    GameData data{"Digest"};
};

TEST_F(DigestOfBuiltMatch, AFactionSeesItsOwnUnitsAndTheOnesItsTableMarks)
{
    addUnit(10, SPACEUNIT_SPACESHIP, 0);
    addUnit(20, SPACEUNIT_SPACESHIP, 1);
    addUnit(21, SPACEUNIT_STRUCTURE, 1);
    addUnit(22, SPACEUNIT_DEEPSPACESTRUCTURE, 1);
    addUnit(23, SPACEUNIT_SHIPWRECK, 1);  // not a kind the visibility update reports
    Faction* own = data.getFaction(0);

    std::string digest = viewDigest(data, 0);
    EXPECT_TRUE(lists(digest, 10)) << digest;
    for (int32_t foreign : {20, 21, 22, 23})
        EXPECT_FALSE(lists(digest, foreign)) << "neither owned nor known: " << foreign << "\n" << digest;

    own->setSpaceUnitMembership(20, 1);
    own->setSpaceUnitMembership(22, 1);
    own->setSpaceUnitMembership(23, 1);
    own->setSpaceUnitMembership(21, 0);  // a cleared mark: lost from sight
    digest = viewDigest(data, 0);
    EXPECT_TRUE(lists(digest, 20)) << digest;
    EXPECT_TRUE(lists(digest, 22)) << digest;
    EXPECT_FALSE(lists(digest, 21)) << digest;
    EXPECT_FALSE(lists(digest, 23)) << "a wreck is outside the digest even when marked\n" << digest;
    EXPECT_LT(digest.find("unit 10 "), digest.find("unit 20 ")) << "sorted by id\n" << digest;
    EXPECT_EQ(viewDigest(data, 5), "faction 5 round 1\nmissing\n");
}

TEST_F(DigestOfBuiltMatch, AChangedValueIsNamedByItsLine)
{
    SpaceUnit* ship = addUnit(10, SPACEUNIT_SPACESHIP, 0);
    const std::string before = viewDigest(data, 0);
    EXPECT_EQ(describeDigestDifference(before, viewDigest(data, 0)), "");

    ship->hitpoints -= 1;
    const std::string after = viewDigest(data, 0);
    const std::string difference = describeDigestDifference(before, after);
    EXPECT_NE(difference.find("hp 120"), std::string::npos) << difference;
    EXPECT_NE(difference.find("hp 119"), std::string::npos) << difference;
    EXPECT_NE(difference.find("unit 10 "), std::string::npos) << difference;

    // Equal means equal bytes: -0 and 0 compare equal as floats but not here.
    ship->hitpoints += 1;
    ship->position.x = 0.0f;
    const std::string positive = viewDigest(data, 0);
    ship->position.x = -0.0f;
    EXPECT_NE(describeDigestDifference(positive, viewDigest(data, 0)), "");

    // A line more on one side names the end of the other.
    EXPECT_NE(describeDigestDifference(before, before + "unit 11 extra\n").find("(end)"), std::string::npos);
}

class HostDigest : public E2eMatchTest {
protected:
    int strategyMains() const { return host->timesSeen(PHASE_STRATEGY_MAIN); }

};

TEST_F(HostDigest, TheHostsCopyShowsWhatTheServerShowsInRoundsOneToThree)
{
    host = std::make_unique<E2eHost>(environment);
    ASSERT_TRUE(host->host("harness-secret")) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
    host->pressReadyButton();

    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(host->runUntil([&] { return strategyMains() == round; }, PHASE_BUDGET))
            << "round " << round << ", phases: " << host->describePhases();
        for (int frame = 0; frame < DRAIN_FRAMES; ++frame)
            host->frame();
        ASSERT_EQ(host->getClient()->mPhase, PHASE_STRATEGY_MAIN)
            << "round " << round << " left strategy_main early, phases: " << host->describePhases();
        ASSERT_NE(host->getServer(), nullptr);
        const GameData* match = host->getServer()->getGameData();
        const GameData* copy = host->getClientGameData();
        ASSERT_NE(match, nullptr);
        ASSERT_NE(copy, nullptr);
        const int32_t faction = host->getClient()->getFactionId();
        const std::string expected = viewDigest(*match, faction);
        const std::string actual = viewDigest(*copy, faction);
        EXPECT_NE(expected.find("\nunit "), std::string::npos) << "the host's start ships are in its view\n"
                                                                << expected;
        EXPECT_EQ(describeDigestDifference(expected, actual), "")
            << "round " << round << ", faction " << faction << ", phases: " << host->describePhases();
        host->pressReadyButton();  // the round button
    }
}

} // namespace
