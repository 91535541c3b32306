// The round-end step of deep-space structures under construction.
#include <gtest/gtest.h>

#include "RulesWorld.h"
#include "core/MessageReceiver.h"
#include "gamedata/DeepSpaceConstructionTracker.h"
#include "gamedata/DeepSpaceStructure.h"
#include "gamedata/HullDirectory.h"
#include "gamedata/HullFacts.h"
#include "gamedata/NetworkCommand.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

// Keeps channel, unit and first id of every network command and passes over other messages. For a
// completion, the first id is the owning faction.
class CommandLog : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* command = dynamic_cast<NetworkCommand*>(&message))
            entries.push_back({command->channel, command->mUnitId, command->firstId});
        return false;
    }
    std::vector<std::vector<int32_t>> entries;
};

class DeepSpaceTrackerTest : public ::testing::Test {
protected:
    // The callback only stores ids in a list that is declared before the tracker, so the list
    // exists whenever the tracker can call it.
    DeepSpaceTrackerTest()
        : tracker(&world.gameData, [this](const DeepSpaceStructure& s) { sent.push_back(s.id); })
    {
        world.addFaction(2);
        tracker.addReceiver(&log, false);
        // A station hull of ship class 60, which the statistics count as a deep-space structure.
        stationFacts.id = "Test/Station";
        // The class is set twice because the facts found through the directory and the hull used
        // by the layout are separate objects and have to agree.
        stationFacts.shipClass = 60;
        stationHull.shipclass = 60;
        // The resolver is shared by the whole process and captures this fixture, so the destructor
        // must take it out before the members go.
        HullDirectory::setResolver([this](const std::string& id) -> const HullFacts* {
            return id == stationFacts.id ? &stationFacts : nullptr;
        });
    }
    ~DeepSpaceTrackerTest() override { HullDirectory::setResolver(nullptr); }
    // Creates a structure of faction 2 and hands it to the match. It is not tracked yet: each test
    // calls track itself, in the order it needs.
    DeepSpaceStructure* addStructure(int32_t id)
    {
        auto* structure = new DeepSpaceStructure(id, 2, -1, Ogre::Vector3::ZERO, &stationLayout, 0.0f);
        world.gameData.addSpaceUnit(structure, false);
        return structure;
    }

    // Declared first: the structures of the world's match refer to the hull until the match goes.
    HullFacts stationFacts;
    ShipHull stationHull{"Test/Station"};
    SpaceshipLayout stationLayout{L"Station", 70, &stationHull};
    RulesWorld world;
    CommandLog log;
    std::vector<int32_t> sent;
    // Declared last, so it is destroyed first, while the match, the log and the list it refers to
    // still exist.
    DeepSpaceConstructionTracker tracker;
};

} // namespace

TEST_F(DeepSpaceTrackerTest, CompletesOnTheFourthRoundAnnouncingEachRound)
{
    DeepSpaceStructure* structure = addStructure(40000);
    tracker.track(40000);
    // Three rounds are not enough: the structure stays tracked and, as checked after the loop, no
    // statistics are written before completion.
    for (int round = 1; round <= 3; ++round) {
        tracker.advance();
        EXPECT_EQ(1u, tracker.getTracked().count(40000)) << round;
    }
    EXPECT_TRUE(world.own(2).constructedDeepspaceStructures.empty());
    tracker.advance();
    EXPECT_TRUE(tracker.getTracked().empty());
    EXPECT_FLOAT_EQ(1.0f, structure->progress);
    // The callback runs in each of the four rounds, including the one that completes the
    // structure.
    EXPECT_EQ(std::vector<int32_t>(4, 40000), sent);
    ASSERT_EQ(4u, log.entries.size());
    EXPECT_EQ((std::vector<int32_t>{8, 40000, 2}), log.entries[3]);
    // The completion is counted in both records of the faction, one structure of class 60 in each.
    for (FactionStatistics* record : {static_cast<FactionStatistics*>(&world.own(2)), &world.managed(2)})
        EXPECT_EQ((FactionStatistics::CountMap{{60, 1}}), record->constructedDeepspaceStructures);
}

TEST_F(DeepSpaceTrackerTest, GoneOrOtherUnitsAreDroppedSilently)
{
    addStructure(40001);
    world.addShip(40002, 2, 5);
    // Three ways to be dropped: 40003 never existed, 40002 is a ship and not a structure, and
    // 40001 is destroyed after it was tracked. None of them may cause a message or a callback.
    for (int32_t id : {40003, 40002, 40001})
        tracker.track(id);
    world.gameData.removeAndDestroySpaceUnit(40001, false);
    tracker.advance();
    EXPECT_TRUE(tracker.getTracked().empty());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(sent.empty());
}

TEST_F(DeepSpaceTrackerTest, AdvancesInAscendingIdOrder)
{
    // Added and tracked with the higher id first, so an order by insertion would fail the check.
    addStructure(40011);
    addStructure(40010);
    tracker.track(40011);
    tracker.track(40010);
    tracker.advance();
    EXPECT_EQ((std::vector<int32_t>{40010, 40011}), sent);
}
