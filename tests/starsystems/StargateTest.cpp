// Stargates (locks, forms, placement and removal in a system) and starlane records.
#include <memory>

#include "StarsystemWorld.h"
#include "core/XmlExchange.h"
#include "gamedata/Starlane.h"
#include "gamedata/StarlaneType.h"
#include "support/BitStreamCuts.h"

namespace {

class StargateTest : public StarsystemTest {
protected:
    StargateTest()
    {
        installGalaxy(data);
        here = addSystem(data, 1, Ogre::Vector3(0, 0, 0));
        // Seen from the origin, this system lies at (300, 400) in the XZ plane, a distance of 500,
        // so the direction towards it is (0.6, 0, 0.8). The height of 50 must not show in a gate's
        // position.
        there = addSystem(data, 2, Ogre::Vector3(300, 50, 400));
        // The lane runs from 2 to 1, so a gate built in the first system has to find the other
        // system at the lane's starting end.
        lane = std::make_unique<Starlane>(GalaxyData::nextStarlaneId++, 2, 1);
    }

    GameData data{"Server"};
    Starsystem* here = nullptr;
    Starsystem* there = nullptr;
    std::unique_ptr<Starlane> lane;
};

TEST_F(StargateTest, LockDefaultsOfTheTwoWaysAGateComesIntoBeing)
{
    EXPECT_TRUE(Stargate().locked) << "a gate never read stays locked";
    TiXmlElement element("stargate");
    Stargate read;
    read.exchange(&data, &element, false);
    // The default object is locked, but an element that says nothing about the lock reads as open.
    EXPECT_FALSE(read.locked);
    EXPECT_EQ(L"Stargate", read.getDisplayName());
}

TEST_F(StargateTest, UnlockingForOneFactionOpensTheGateForEverybody)
{
    Stargate gate;
    gate.lockedFactions = {3, 4};
    gate.hiddenFactions = {3};
    // The last argument says whether the faction may see the gate. Unlocking for faction 3 takes
    // it out of both sets and also clears the general lock; locking faction 6 with false adds it
    // to both.
    gate.setLockedForFaction(3, false, true);
    EXPECT_FALSE(gate.locked);
    EXPECT_EQ((std::set<int32_t>{4}), gate.lockedFactions);
    EXPECT_TRUE(gate.hiddenFactions.empty());
    gate.setLockedForFaction(6, true, false);
    EXPECT_EQ((std::set<int32_t>{4, 6}), gate.lockedFactions);
    EXPECT_EQ((std::set<int32_t>{6}), gate.hiddenFactions);
}

TEST_F(StargateTest, XmlWritesTheLocksAscendingAfterAnEmptyListElement)
{
    Stargate gate;
    // The factions are added as 5 and then 2, so the ascending order in the output comes from the
    // sets and not from the calls.
    gate.setLockedForFaction(5, true, true);
    gate.setLockedForFaction(2, true, false);
    TiXmlElement element("stargate");
    gate.exchange(&data, &element, true);
    std::vector<std::string> tail;
    // The lock entries are siblings after the list element and not its children, so the walk
    // starts at that element and moves sideways. An entry without a faction is recorded by its
    // name alone.
    for (const TiXmlElement* child = element.FirstChildElement("lockedStargates"); child;
         child = child->NextSiblingElement()) {
        int faction = -1;
        xmlExchangeInt(const_cast<TiXmlElement*>(child), "faction", faction, false, -1);
        tail.push_back(std::string(child->Value()) + (faction >= 0 ? " " + std::to_string(faction) : ""));
    }
    EXPECT_EQ((std::vector<std::string>{"lockedStargates", "lock 2", "lock 5", "hidden 2"}), tail);
    EXPECT_EQ(nullptr, element.FirstChildElement("lockedStargates")->FirstChild());

    Stargate read;
    // Faction 9 is there before the read and must still be there after it: the XML form merges
    // into the sets, while the network form in the next test replaces them.
    read.lockedFactions = {9};
    read.exchange(&data, &element, false);
    EXPECT_EQ((std::set<int32_t>{2, 5, 9}), read.lockedFactions) << "reading adds to the sets";
    EXPECT_EQ((std::set<int32_t>{2}), read.hiddenFactions);
}

TEST_F(StargateTest, NetworkFormEmptiesTheSetsAndRefusesHostileCounts)
{
    Stargate gate(SpaceUnit(40, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, Ogre::Vector3(1, 2, 3)), 7,
                  "Stargate/01");
    gate.setLockedForFaction(2, true, false);
    BitStream stream;
    gate.writeToBitStream(stream);
    Stargate read;
    read.lockedFactions = {9};
    ASSERT_TRUE(read.readFromBitStream(&data, stream));
    EXPECT_EQ(7, read.starlaneID);
    EXPECT_FALSE(read.locked);
    EXPECT_EQ("Stargate/01", read.modelID);
    EXPECT_EQ((std::set<int32_t>{2}), read.lockedFactions);
    EXPECT_EQ((std::set<int32_t>{2}), read.hiddenFactions);

    // Every bit length short of the full one is tried, so no field of the form may accept a
    // truncated value.
    for (size_t cut = 0; cut < stream.getNumberOfBitsUsed(); ++cut) {
        BitStream part = firstBitsOf(stream, cut);
        Stargate partial;
        EXPECT_FALSE(partial.readFromBitStream(&data, part)) << cut;
    }
    for (int32_t count : {65, -2}) {
        BitStream hostile;
        // The qualified call writes only the SpaceUnit part of the gate. The fields after it are
        // then written by hand in the order the gate reads them, which lets the count be any
        // number.
        Stargate(SpaceUnit(41, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO), 7, "x")
            .SpaceUnit::writeToBitStream(hostile);
        hostile.writeInt32(7);
        hostile.writeBit(false);
        hostile.writeCompressedString("x");
        hostile.writeInt32(count);
        // 70 numbers follow, more than the count of 65 asks for. The refusal must therefore come
        // from the check of the count and not from running out of data.
        for (int i = 0; i < 70; ++i)
            hostile.writeInt32(i);
        EXPECT_FALSE(Stargate().readFromBitStream(&data, hostile)) << count;
    }
}

TEST_F(StargateTest, CreatedGatesFaceTheOtherSystemBeyondTheOutermostPlanet)
{
    // orbitDistance 400.7 counts as 400; planetsPositionFactor 1.5.
    Stargate* gate = here->createStargate(lane.get(), &data);
    ASSERT_NE(nullptr, gate);
    EXPECT_EQ(L"Gate System 2", gate->name);
    EXPECT_EQ("Stargate/01", gate->modelID);
    EXPECT_EQ(here->id, gate->locationID);
    EXPECT_EQ(gate, data.getSpaceUnit(gate->id));
    EXPECT_EQ(gate, here->findStargateByStarlane(lane->id));
    // Without planets the distance is 1.5 * 400 - 1 = 599.
    EXPECT_NEAR(1.5f * 400.0f - 1.0f, gate->position.length(), 1e-3f) << "no planets: m is -1";
    EXPECT_NEAR(0.0f, gate->position.y, 1e-6f);
    // 300 / 500 = 0.6, so the direction is taken in the XZ plane alone; with the height of 50
    // included it would be about 0.597.
    EXPECT_NEAR(0.6f, gate->position.x / gate->position.length(), 1e-5f);

    addPlanet(*here, 90, -1, Ogre::Vector3(0, 0, -250));
    // The same lane gives a gate at each of its ends. The planet was added to the first system
    // only, so this distance is still 599.
    Stargate* second = there->createStargate(lane.get(), &data);
    ASSERT_NE(nullptr, second);
    EXPECT_NEAR(600.0f - 1.0f, second->position.length(), 1e-3f) << "the far system has no planets";
    Starlane another(GalaxyData::nextStarlaneId++, 1, 2);
    Stargate* third = here->createStargate(&another, &data);
    // The planet at distance 250 takes the place of the -1: 600 + 250 = 850.
    EXPECT_NEAR(600.0f + 250.0f, third->position.length(), 1e-3f);
}

// Systems nearly on one line from here: their gates would stand on one spot, where a click cannot tell them
// apart. The later one turns about the centre until an orbit's distance (400) lies between them.
TEST_F(StargateTest, GatesOfLanesInNearlyOneDirectionStandApart)
{
    // The direction to (606, 804) differs from (0.6, 0.8) by about 0.14 degrees. At a distance of
    // 599 the two gates would stand only about 1.4 units apart.
    Starsystem* beyond = addSystem(data, 3, Ogre::Vector3(606, 0, 804));
    Starlane far(GalaxyData::nextStarlaneId++, 1, 3);
    Stargate* near = here->createStargate(lane.get(), &data);
    Stargate* other = here->createStargate(&far, &data);
    ASSERT_TRUE(near && other && beyond);
    EXPECT_NEAR(0.6f, near->position.x / near->position.length(), 1e-5f) << "the first keeps its direction";
    // At radius 599 a gap of 400 means a turn of about 39 degrees, which leaves the second gate
    // well within the right angle checked below.
    EXPECT_GE(near->position.distance(other->position), 400.0f - 1e-2f);
    EXPECT_NEAR(near->position.length(), other->position.length(), 1e-2f) << "beyond the same planets";
    EXPECT_NEAR(0.0f, other->position.y, 1e-4f);
    // Still on the side of its system: turned by less than a right angle.
    EXPECT_GT(other->position.normalisedCopy().dotProduct(Ogre::Vector3(0.6f, 0.0f, 0.8f)), 0.0f);
}

TEST_F(StargateTest, ALaneToASystemOutsideTheGalaxyMakesNoGate)
{
    Starlane loose(5, 1, 77);
    // System 77 does not exist. The lane is recorded before the other end is looked up, so it
    // stays known although no gate is made.
    EXPECT_EQ(nullptr, here->createStargate(&loose, &data));
    EXPECT_TRUE(here->stargates.empty());
    EXPECT_EQ(1u, here->starlanes.count(5)) << "the lane is still known";
    EXPECT_TRUE(logHas("lane 5 leads to a star system that is not in the galaxy"));
    // With false as the last argument no gate comes back even for a lane whose two systems both
    // exist.
    EXPECT_EQ(nullptr, here->createStargate(lane.get(), &data, false));
}

TEST_F(StargateTest, RemovingLanesRemovesTheirGates)
{
    Stargate* gate = here->createStargate(lane.get(), &data);
    // The id is copied now, because the gate is deleted further down and must not be read after
    // that.
    const int32_t gateID = gate->id;
    Starlane dropped(9, 1, 2);
    Stargate* orphan = here->createStargate(&dropped, &data);
    const int32_t orphanID = orphan->id;
    // Erasing the record directly leaves the gate behind without a lane, which is the state
    // removeStargatesWithoutLane() looks for. removeStarlane() below takes out the record and the
    // gate in one call.
    here->starlanes.erase(9);
    here->removeStargatesWithoutLane(&data);
    EXPECT_EQ(nullptr, data.getSpaceUnit(orphanID));
    ASSERT_EQ(1u, here->stargates.size());
    here->removeStarlane(&data, lane->id);
    EXPECT_TRUE(here->stargates.empty());
    EXPECT_TRUE(here->starlanes.empty());
    EXPECT_EQ(nullptr, data.getSpaceUnit(gateID));
}

TEST_F(StargateTest, GatesTowardsInactiveSystemsLockAndReopenOnlyWhenAsked)
{
    Stargate* gate = here->createStargate(lane.get(), &data);
    there->active = false;
    here->updateStargateLocks(data.getGalaxy(), false);
    EXPECT_TRUE(gate->locked);
    there->active = true;
    // A system that becomes active again does not open the gate by itself; the lock is only lifted
    // when the last argument is true.
    here->updateStargateLocks(data.getGalaxy(), false);
    EXPECT_TRUE(gate->locked);
    here->updateStargateLocks(data.getGalaxy(), true);
    EXPECT_FALSE(gate->locked);
}

TEST(StarlaneTypeTest, NamesAreExact)
{
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c : {Case{"STARLANE", 0}, Case{"WORMHOLE", 1}, Case{"Wormhole", -1}, Case{"", -1}}) {
        TiXmlElement element("starlane");
        // The empty text stands for an element without the child at all, so that case covers a
        // missing type.
        if (*c.text)
            element.InsertEndChild(TiXmlElement("starlaneType"))->InsertEndChild(TiXmlText(c.text));
        // The start value of 5 is no valid result, so a -1 afterwards shows that unknown and
        // missing names do overwrite the value.
        int value = 5;
        exchangeStarlaneType(&element, value, false);
        EXPECT_EQ(c.value, value) << c.text;
    }
    EXPECT_EQ("UNKNOWN", starlaneTypeToString(7));
}

TEST_F(StargateTest, StarlaneFormsKeepTheRecordAndRaiseTheNextId)
{
    Starlane lane41(41, 3, 4);
    lane41.type = STARLANE_WORMHOLE;
    // The chain index is set only to show that it is not carried over: both forms below give back
    // -1.
    lane41.chainIndex = 6;
    TiXmlElement element("starlane");
    ASSERT_TRUE(lane41.exchange(&element, true));
    EXPECT_STREQ("41", element.Attribute("id"));

    GalaxyData::nextStarlaneId = 12;
    Starlane read;
    ASSERT_TRUE(read.exchange(&element, false));
    // Reading lane 41 lifts the counter from 12 to 42, one past the highest id seen. The later
    // read of id 5 must leave it there, or new lanes would reuse ids.
    EXPECT_EQ(42, GalaxyData::nextStarlaneId);
    EXPECT_EQ(-1, read.chainIndex);
    EXPECT_EQ(STARLANE_WORMHOLE, read.type);
    EXPECT_EQ(Starlane::DEFAULT_COLOUR, read.colour);
    EXPECT_EQ(4, read.to);
    element.SetAttribute("id", 5);
    read.exchange(&element, false);
    EXPECT_EQ(42, GalaxyData::nextStarlaneId);

    TiXmlElement bare("starlane");
    // The record still holds the values of the read before, so the zeros and the -1 show that
    // missing entries are reset and not left as they were.
    ASSERT_TRUE(read.exchange(&bare, false));
    EXPECT_EQ(0, read.id);
    EXPECT_EQ(0, read.from);
    EXPECT_EQ(-1, read.type);

    BitStream stream;
    lane41.write(stream);
    Starlane received;
    ASSERT_TRUE(received.read(stream));
    EXPECT_EQ(41, received.id);
    EXPECT_EQ(3, received.from);
    EXPECT_EQ(STARLANE_WORMHOLE, received.type);
    EXPECT_EQ(-1, received.chainIndex);
    EXPECT_EQ(Starlane::DEFAULT_COLOUR, received.colour);
    // The cuts are made at whole bytes, from an empty stream up to the last byte missing.
    for (size_t cut = 0; cut < stream.getNumberOfBitsUsed(); cut += 8) {
        BitStream part = firstBitsOf(stream, cut);
        EXPECT_FALSE(Starlane().read(part)) << cut;
    }
}

TEST_F(StargateTest, LaneIdsAboveTheBoundAreLeftOut)
{
    const int32_t before = GalaxyData::nextStarlaneId;
    TiXmlElement element("starlane");
    element.SetAttribute("id", (1 << 30) + 1);
    Starlane read;
    EXPECT_FALSE(read.exchange(&element, false));
    EXPECT_EQ(before, GalaxyData::nextStarlaneId) << "the counter does not move";
    BitStream stream;
    // Writing does not check the id; the bound is enforced on reading, in both forms.
    Starlane((1 << 30) + 1, 1, 2).write(stream);
    EXPECT_FALSE(Starlane().read(stream));
    EXPECT_TRUE(logHas("is out of range, the lane is left out"));
}

} // namespace
