/*
 * Exercises one unit through the ways its state is set and read: XML exchange, bit stream,
 * copying, the per-frame update, command checks and repair. The fixture's helpers write a unit to
 * a loose XML element or parse one from text, and a second, blank unit then reads it so the two
 * can be compared. Two pieces of state reach beyond a single unit: the id counter in
 * SpaceUnitIDManager, reset around each test, and log.txt in the test's profile, whose lines
 * several tests count exactly. XML and stream follow different rules, for example on hit point
 * scaling and on raising the id counter, so each has its own round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

#include "core/XmlExchange.h"
#include "gamedata/GameDataTestSupport.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceUnitVisualView.h"
#include "transport/BitStream.h"

namespace {

// Counts its deletion and the poses it was given.
class CountingVisual : public SpaceUnitVisualView {
public:
    // Holds a reference, not a copy, so the count can still be read once the visual is gone. The
    // counter must therefore outlive the visual.
    explicit CountingVisual(int& deletions) : deletions(deletions) {}
    ~CountingVisual() override { ++deletions; }
    void setTargetPose(const UnitPose&) override { ++poses; }
    int& deletions;
    int poses = 0;
};

// The id counter is static and outlasts a test, so it is reset on both sides: tests here assert
// absolute ids such as 10000, and later suites in the same process must not inherit raised values.
class SpaceUnitFixture : public ::testing::Test {
protected:
    void SetUp() override { SpaceUnitIDManager::reset(); }
    void TearDown() override { SpaceUnitIDManager::reset(); }

    // The last argument of exchange picks the direction: true fills the element from the unit,
    // false fills the unit from the element.
    static TiXmlElement write(SpaceUnit& unit)
    {
        TiXmlElement element("unit");
        unit.exchange(nullptr, &element, true);
        return element;
    }
    // Returns a copy of the root with its children, because the document owns its nodes and frees
    // them on return. The text must contain a root element, since the result is dereferenced
    // directly.
    static TiXmlElement parse(const std::string& text)
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        return *document.RootElement();
    }
    // Text that is not a number makes std::stoi throw, which GoogleTest reports as a failure of
    // the running test.
    static int childInt(const TiXmlElement& element, const char* name)
    {
        return std::stoi(getElementText(element.FirstChildElement(name)));
    }

    // GoogleTest builds a new fixture object per test, so this profile exists before SetUp and
    // lasts until after TearDown.
    TempProfile profile{true};
};

} // namespace

// The cases share one counter and depend on their order. After 10000 is handed out, 12000 from a
// file raises the counter, 50 is accepted without lowering it, and a missing id takes 12001. The
// negative id and 1073741825, which is 2^30 + 1, are both replaced, by 12002 and 12003.
TEST_F(SpaceUnitFixture, IdCounterFromFilesAndInPlay)
{
    // A usable factor keeps the hit point warning out of log.txt, whose exact content is compared
    // below.
    GlobalsWithFactor globals(profile, "1");
    EXPECT_EQ(10000, SpaceUnitIDManager::nextID());
    struct Case {
        const char* element;
        int expectedId;
    } cases[] = {
        {"<unit><id>12000</id></unit>", 12000},
        {"<unit><id>50</id></unit>", 50},
        {"<unit/>", 12001},
        {"<unit><id>-4</id></unit>", 12002},
        {"<unit><id>1073741825</id></unit>", 12003},
    };
    for (const Case& c : cases) {
        SpaceUnit unit(0);
        TiXmlElement element = parse(c.element);
        unit.exchange(nullptr, &element, false);
        EXPECT_EQ(c.expectedId, unit.id) << c.element;
    }
    // Only the id above the range was logged; the negative one was replaced without a line. This
    // call also uses up 12004, which the next step relies on.
    EXPECT_EQ(12004, SpaceUnitIDManager::nextID());
    EXPECT_EQ((std::vector<std::string>{"SpaceUnit: id 1073741825 in a file is out of range, giving the next id"}),
              TempProfile::logLines("log.txt"))
        << "file ids raise the counter silently";

    // Setting the value the counter already has logs nothing, so the total of two lines is the
    // range message plus the one for 20000.
    SpaceUnitIDManager::setLastUsedID(12004);
    SpaceUnitIDManager::setLastUsedID(20000);
    EXPECT_EQ("Space Unit ID Manager: Setting last used ID to 20000", TempProfile::logLines("log.txt").back());
    EXPECT_EQ(2u, TempProfile::logLines("log.txt").size());
}

// Writing caps hit points at the maximum and divides by the factor, dropping the fraction; reading
// multiplies again. With factor 2, 7 of 9 is written as 3 of 4 and read as 6 of 8, so odd values
// lose a point on each trip. Zero, negative and empty factors behave like 1.
TEST_F(SpaceUnitFixture, HitPointsScaledByTheFactor)
{
    struct Case {
        const char* factor;
        int hitpoints;
        int hitpointsmax;
        int writtenHitpoints;
        int writtenMax;
        int readHitpoints;
        int readMax;
    } cases[] = {
        {"1", 150, 100, 100, 100, 100, 100},
        {"2", 7, 9, 3, 4, 6, 8},
        {"0", 7, 9, 7, 9, 7, 9},
        {"-3", 7, 9, 7, 9, 7, 9},
        {"", 7, 9, 7, 9, 7, 9},
    };
    // The globals are rebuilt for each case, so both the write and the read below see the same
    // factor.
    for (const Case& c : cases) {
        GlobalsWithFactor globals(profile, c.factor);
        SpaceUnit unit(1, 0, 0, 0, 0, Ogre::Vector3::ZERO);
        unit.hitpoints = c.hitpoints;
        unit.hitpointsmax = c.hitpointsmax;
        TiXmlElement element = write(unit);
        EXPECT_EQ(c.writtenHitpoints, childInt(element, "hitpoints")) << c.factor;
        EXPECT_EQ(c.writtenMax, childInt(element, "hitpointsmax")) << c.factor;
        SpaceUnit read(0);
        read.exchange(nullptr, &element, false);
        EXPECT_EQ(c.readHitpoints, read.hitpoints) << c.factor;
        EXPECT_EQ(c.readMax, read.hitpointsmax) << c.factor;
    }
    // Three cases have an unusable factor and each exchanges twice, yet the warning appears once
    // rather than six times.
    const auto log = TempProfile::logLines("log.txt");
    EXPECT_EQ(1, std::count(log.begin(), log.end(),
                            "SpaceUnit: spaceshipBaseParameter/hitpointsFactor/default is missing or not positive, "
                            "using 1"))
        << "one line while the factor stays unusable";
}

// 2000000000 times 1000 does not fit in an int. The product must stop at 2147483647, the largest
// int, instead of wrapping to some other value.
TEST_F(SpaceUnitFixture, HugeHitPointsFromAFileAreClamped)
{
    GlobalsWithFactor globals(profile, "1000");
    TiXmlElement element = parse("<unit><hitpoints>2000000000</hitpoints><hitpointsmax>2000000000</hitpointsmax></unit>");
    SpaceUnit unit(0);
    unit.exchange(nullptr, &element, false);
    EXPECT_EQ(2147483647, unit.hitpointsmax);
    EXPECT_EQ(unit.hitpointsmax, unit.hitpoints);
}

// Not every number survives: kinds 0 and 1 and location 9 come back as -1, while the remaining
// ones in the table are kept.
TEST_F(SpaceUnitFixture, XmlRoundTripOfNamesKindsAndFlags)
{
    GlobalsWithFactor globals(profile, "1");
    struct Case {
        int kind;
        int readKind;
        int location;
        int readLocation;
    } cases[] = {{0, -1, 0, 0}, {1, -1, 6, 6}, {2, 2, 9, -1}, {13, 13, 4, 4}};
    for (const Case& c : cases) {
        SpaceUnit unit(10500, c.kind, 3, 77, c.location, Ogre::Vector3(1, 2, 3));
        unit.name = L"Vörn";
        unit.aliasName = L"alias";
        unit.communicationID = "comm";
        unit.selectable = false;
        unit.ignored = true;
        unit.destroyed = true;
        unit.destroyCountdown = 2.0f;
        TiXmlElement element = write(unit);
        SpaceUnit read(0);
        // A start value other than zero shows that reading sets the countdown to 0. The 2 seconds
        // of the written unit are lost, as the countdown has no element of its own.
        read.destroyCountdown = 5.0f;
        read.exchange(nullptr, &element, false);
        EXPECT_EQ(10500, read.id);
        EXPECT_EQ(c.readKind, read.unitType) << c.kind;
        EXPECT_EQ(c.readLocation, read.locationType) << c.location;
        EXPECT_EQ(L"Vörn", read.name);
        EXPECT_EQ(L"alias", read.aliasName);
        EXPECT_EQ(3, read.factionID);
        EXPECT_EQ(77, read.locationID);
        EXPECT_EQ("comm", read.communicationID);
        EXPECT_FALSE(read.selectable);
        EXPECT_TRUE(read.ignored);
        EXPECT_TRUE(read.destroyed);
        EXPECT_EQ(0.0f, read.destroyCountdown);
        EXPECT_EQ(Ogre::Vector3(1, 2, 3), read.position);
        // The blank unit starts out facing positive Z, so this direction can only have come from
        // the element.
        EXPECT_EQ(Ogre::Vector3::NEGATIVE_UNIT_Z, read.face);
    }
    // The exact order of the children is part of the expectation, and the final null check makes
    // an additional element fail too. A new field in the exchange therefore needs an entry here at
    // its place.
    const char* const order[] = {"dead",     "position",  "lastPosition", "face",       "up",
                                 "mass",     "rotation",  "friction",     "roll",       "movementDirection",
                                 "velocity", "id",        "name",         "aliasName",  "unitType",
                                 "factionID", "locationID", "locationType", "hitpoints", "hitpointsmax",
                                 "destroyed", "communicationID", "selectable", "ignored"};
    SpaceUnit unit(10500, 2, 3, 77, 0, Ogre::Vector3::ZERO);
    TiXmlElement element = write(unit);
    const TiXmlElement* child = element.FirstChildElement();
    for (const char* name : order) {
        // Stops the test at a missing child, because the next lines dereference it.
        ASSERT_NE(nullptr, child) << name;
        EXPECT_EQ(name, child->ValueStr());
        child = child->NextSiblingElement();
    }
    EXPECT_EQ(nullptr, child);
}

// Two steps of 0.25 use up the 0.5 seconds exactly, since both values are exact in binary.
// Reaching zero is enough to die, and death deletes the visual.
TEST_F(SpaceUnitFixture, CountdownKillsAndDeadUnitStops)
{
    int deletions = 0;
    SpaceUnit unit(1, 2, 0, 0, 0, Ogre::Vector3::ZERO);
    auto* visual = new CountingVisual(deletions);
    unit.setVisual(visual);
    unit.destroyed = true;
    unit.destroyCountdown = 0.5f;
    unit.velocity = 4.0f;
    unit.update(0.25f);
    EXPECT_FALSE(unit.dead);
    // The pose count must be read now: the next update deletes the visual and leaves this pointer
    // dangling.
    EXPECT_EQ(1, visual->poses);
    unit.update(0.25f);
    EXPECT_TRUE(unit.dead);
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(nullptr, unit.getVisual());
    // The velocity of 4 is still set, so the position would change in the following second if a
    // dead unit kept moving.
    const Ogre::Vector3 where = unit.position;
    unit.update(1.0f);
    EXPECT_EQ(where, unit.position) << "a dead unit's update changes nothing";
}

// setVisual hands the object over, and the unit deletes it when it is destroyed itself.
// destroyVisual(true) makes the unit let go without deleting.
TEST_F(SpaceUnitFixture, VisualOwnership)
{
    int deletions = 0;
    {
        SpaceUnit alive(1, 2, 0, 0, 0, Ogre::Vector3::ZERO);
        alive.setVisual(new CountingVisual(deletions));
    }
    EXPECT_EQ(1, deletions) << "deleted with a live unit";
    SpaceUnit kept(1, 2, 0, 0, 0, Ogre::Vector3::ZERO);
    // Lives on the stack, so a delete by the unit would be an error. It is also destroyed before
    // the unit, which must have dropped its pointer by then.
    CountingVisual outside(deletions);
    kept.setVisual(&outside);
    kept.destroyVisual(true);
    kept.update(0.1f);
    EXPECT_EQ(0, outside.poses) << "the motion forgot it too";
    EXPECT_EQ(1, deletions);
}

TEST_F(SpaceUnitFixture, ConstructorsAndCopy)
{
    // Outlives the unit, whose destruction releases the visual that counts into it.
    int deletions = 0;
    SpaceUnit inPlay(10001, 2, 1, 5, 0, Ogre::Vector3(4, 5, 6));
    EXPECT_EQ(Ogre::Vector3::NEGATIVE_UNIT_Z, inPlay.face);
    EXPECT_EQ(Ogre::Vector3::NEGATIVE_UNIT_Z, inPlay.movementDirection);
    // The single argument is not the id, which stays -1 until something is read. This constructor
    // also faces the opposite way from the one for units in play, which lets the round trip tests
    // notice an unread face.
    SpaceUnit forReading(3);
    EXPECT_EQ(Ogre::Vector3::UNIT_Z, forReading.face);
    EXPECT_EQ(-1, forReading.id);
    EXPECT_EQ(-1, forReading.locationType);

    // Mask 2 has bit 1 set and so admits command type 1. Without it the command would be refused,
    // and the empty queue of the copy would prove nothing.
    inPlay.commandMask = 2;
    inPlay.addCommand(1, -1, Ogre::Vector3::ZERO, 0, false);
    inPlay.communicationID = "c";
    inPlay.personaRace = "xor";
    inPlay.selectable = false;
    inPlay.setVisual(new CountingVisual(deletions));
    // Identity, mask and position are copied, while the queue, communication id, race and
    // selectable flag return to their defaults. The visual must stay behind because each unit
    // deletes its own, and a shared pointer would be deleted twice.
    SpaceUnit copy(inPlay);
    EXPECT_EQ(10001, copy.id);
    EXPECT_EQ(2u, copy.commandMask);
    EXPECT_TRUE(copy.getCommands().empty());
    EXPECT_TRUE(copy.communicationID.empty());
    EXPECT_TRUE(copy.personaRace.empty());
    EXPECT_TRUE(copy.selectable);
    EXPECT_EQ(nullptr, copy.getVisual());
    EXPECT_EQ(Ogre::Vector3(4, 5, 6), copy.position);
}

// Being let repaired depends on damage alone, not on the mask: 5 of 10 is allowed with an empty
// mask, while 10 of 10 is refused although its bit 24 is set. Values above the maximum count as
// undamaged.
TEST_F(SpaceUnitFixture, LetRepairOnlyWhileDamaged)
{
    struct Case {
        int hitpoints;
        int maximum;
        uint32_t mask;
        bool allowed;
    } cases[] = {{5, 10, 0, true}, {10, 10, 1u << 24, false}, {12, 10, 0xffffffffu, false}};
    for (const Case& c : cases) {
        SpaceUnit unit(1, 2, 0, 0, 0, Ogre::Vector3::ZERO);
        unit.hitpoints = c.hitpoints;
        unit.hitpointsmax = c.maximum;
        unit.commandMask = c.mask;
        EXPECT_EQ(c.allowed, unit.isCommandAllowed(UNITCOMMAND_LET_REPAIR)) << c.hitpoints;
        // setCommand applies the same check, so a refused command leaves the queue empty.
        unit.setCommand(UNITCOMMAND_LET_REPAIR, -1, Ogre::Vector3::ZERO, 0);
        EXPECT_EQ(c.allowed ? 1u : 0u, unit.getCommands().size());
    }
    SpaceUnit damaged(1, 2, 0, 0, 0, Ogre::Vector3::ZERO);
    damaged.hitpoints = 3;
    damaged.hitpointsmax = 10;
    // The result is the number of points restored, 10 - 3 = 7, not the new total.
    EXPECT_EQ(7, damaged.repairFully());
    EXPECT_EQ(10, damaged.hitpoints);
}

// Unlike an id from a file, 10777 from a stream does not raise the counter, and hit points travel
// as they are, without the factor.
TEST_F(SpaceUnitFixture, StreamRoundTripLeavesMaximumAndCounter)
{
    SpaceUnit sent(10777, 2, 4, 12, 0, Ogre::Vector3(1, 2, 3));
    sent.name = L"Ünit";
    sent.aliasName = L"a";
    sent.personaRace = "humans";
    sent.ignored = true;
    sent.hitpoints = 150;
    sent.hitpointsmax = 300;
    // Admits type 4, so that the next line really queues a command to send.
    sent.commandMask = 1u << 4;
    sent.addCommand(4, 10001, Ogre::Vector3(9, 8, 7), 2, false);
    BitStream stream;
    sent.writeToBitStream(stream);

    SpaceUnit read(2);
    // Marker values for two fields that the stream does not carry; reading must leave both alone.
    read.hitpointsmax = 999;
    read.communicationID = "kept";
    BitStream in(stream.getData(), stream.getNumberOfBytesUsed());
    ASSERT_TRUE(read.readFromBitStream(nullptr, in));
    EXPECT_EQ(10777, read.id);
    EXPECT_EQ(L"Ünit", read.name);
    EXPECT_EQ("humans", read.personaRace);
    EXPECT_EQ(4, read.factionID);
    EXPECT_TRUE(read.ignored);
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), read.position);
    EXPECT_EQ(Ogre::Vector3::NEGATIVE_UNIT_Z, read.face);
    EXPECT_EQ(150, read.hitpoints) << "unscaled";
    EXPECT_EQ(999, read.hitpointsmax) << "hitpointsmax is not sent";
    EXPECT_EQ("kept", read.communicationID);
    ASSERT_EQ(1u, read.getCommands().size());
    EXPECT_EQ(10001, read.getCommands()[0].targetID);
    EXPECT_EQ(SpaceUnitIDManager::INITIAL_LAST_USED_ID, SpaceUnitIDManager::getLastUsedID());
}

TEST_F(SpaceUnitFixture, ShortOrHostileStreamsKeepUnreadFields)
{
    SpaceUnit sent(10777, 2, 4, 12, 0, Ogre::Vector3(1, 2, 3));
    sent.hitpoints = 150;
    BitStream stream;
    sent.writeToBitStream(stream);
    // Cut right after the three ints behind the texts: the rest keeps its old values.
    BitStream cut(stream.getData(), 12);
    SpaceUnit read(2);
    read.hitpoints = 5;
    // A failed read is not undone: fields before the cut, such as the id, already hold the sent
    // values.
    EXPECT_FALSE(read.readFromBitStream(nullptr, cut));
    EXPECT_EQ(10777, read.id);
    EXPECT_EQ(5, read.hitpoints);

    // A zero or NaN axis cannot serve as a direction. The reading unit ends up with the default
    // axes and the read still succeeds; log.txt holds two lines in all, counting the cut stream
    // above.
    BitStream zeroAxes;
    SpaceUnit flat(1, 2, 0, 0, 0, Ogre::Vector3::ZERO);
    flat.face = Ogre::Vector3::ZERO;
    flat.up = Ogre::Vector3(NAN, 0, 0);
    flat.writeToBitStream(zeroAxes);
    SpaceUnit repaired(2);
    ASSERT_TRUE(repaired.readFromBitStream(nullptr, zeroAxes));
    EXPECT_EQ(Ogre::Vector3::UNIT_Z, repaired.face);
    EXPECT_EQ(Ogre::Vector3::UNIT_Y, repaired.up);
    EXPECT_EQ(2u, TempProfile::logLines("log.txt").size());
}
