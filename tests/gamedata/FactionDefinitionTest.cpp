// Faction definitions: the technology-tree rules, the team colours, the XML form (and that writing leaves the
// definition alone) and the network form with the ancestry inside it.
#include <gtest/gtest.h>

#include <set>

#include <vector>

#include <tinyxml.h>

#include "MatchGlobals.h"
#include "core/Ancestry.h"
#include "gamedata/FactionColour.h"
#include "gamedata/FactionDefinition.h"
#include "transport/BitStream.h"

namespace {

using Trees = std::vector<int>;

// A race change keeps the trees that were granted separately and swaps the race's own one. Each
// case starts with trees 5 and 2. Race 1 must end with {5, 0}: tree 5 stays, tree 2, which belongs
// to race 0, goes, and race 1's tree 0 is appended. Races 9 and 99 bring no tree, so {5} remains.
TEST(FactionDefinitionTrees, RaceRules)
{
    const std::vector<std::pair<int, Trees>> cases = {{0, {2}}, {1, {0}}, {2, {1}}, {9, {}}, {99, {}}};
    for (const auto& entry : cases) {
        FactionDefinition definition;
        definition.addTechTree(5);
        definition.addTechTree(2);
        definition.setRace(entry.first);
        Trees expected = {5};
        expected.insert(expected.end(), entry.second.begin(), entry.second.end());
        EXPECT_EQ(expected, definition.techTrees) << "race " << entry.first;
    }
}

// Tree ids run from 0 to 11 and the list keeps the order of adding, not numeric order. Of the six
// ids, the second 2 is a repeat and 12 and -1 lie just outside the range, which leaves {2, 11, 0}.
TEST(FactionDefinitionTrees, AddIgnoresRepeatsAndOutOfRange)
{
    FactionDefinition definition;
    for (int tree : {2, 2, 12, -1, 11, 0})
        definition.addTechTree(tree);
    EXPECT_EQ((Trees{2, 11, 0}), definition.techTrees);
    definition.removeTechTree(11);
    EXPECT_EQ((Trees{2, 0}), definition.techTrees);
    // The race is assigned directly here, so the list is still {2, 0} when clearTechTrees runs.
    // Clearing drops tree 2 but leaves the tree that race 1 owns, so a cleared list need not be
    // empty.
    definition.race = 1;
    definition.clearTechTrees();
    EXPECT_EQ((Trees{0}), definition.techTrees);
}

// A configured colour wins over the built-in table unless it is plain white, which counts as not
// configured. Red lacks its b element, so that channel reads 0 while alpha stays 1.
TEST(FactionDefinitionColours, GlobalsWithWhiteFallingBack)
{
    TempProfile profile(false);
    MatchGlobals globals(profile,
                         "<primaryTeamColors><red><r value=\"0.5\"/><g value=\"0.25\"/></red>"
                         "<blue><r value=\"1\"/><g value=\"1\"/><b value=\"1\"/></blue></primaryTeamColors>");
    FactionDefinition definition;
    definition.primary = 3;  // red
    EXPECT_EQ(Ogre::ColourValue(0.5f, 0.25f, 0.0f, 1.0f), definition.getPrimaryTeamColor());
    definition.primary = 12;  // blue, configured white
    EXPECT_EQ(getFactionColourValue(12), definition.getPrimaryTeamColor());
    definition.secondary = 3;  // no secondary group at all
    EXPECT_EQ(getFactionColourValue(3), definition.getSecondaryTeamColor());
}

// The choice has three stages: the preferred index if it is readable and free, else the lowest
// index that is both, else, with nothing free, the preferred one if readable and 0 if not. For
// preferred 12 with {0, 2} taken, 12 is too dark, 0 is taken, 1 is too dark and 2 is taken, so 3
// is chosen.
TEST(FactionDefinitionColours, ANewFactionsPrimaryIsTheFirstFreeOneThatReadsAgainstSpace)
{
    TempProfile profile(false);
    // Black as shipped (near-black) and a blue configured dark: both are judged as shown.
    MatchGlobals globals(profile,
                         "<primaryTeamColors><black><r value=\"0.08\"/><g value=\"0.08\"/><b value=\"0.08\"/></black>"
                         "<blue><r value=\"0.05\"/><g value=\"0.1\"/><b value=\"0.2\"/></blue></primaryTeamColors>");
    // Holds the whole colour table, so the cases that use it as the taken set leave no free colour
    // and reach the last fallback.
    std::set<int> all;
    for (int index = 0; index < FACTION_COLOUR_COUNT; ++index)
        all.insert(index);
    struct Case {
        int preferred;
        std::set<int> taken;
        int chosen;
    };
    const Case cases[] = {
        {0, {}, 0},
        {3, {0, 1, 2}, 3},     // readable and free: the preferred index stays
        {1, {}, 0},            // black gives way to the first readable free colour
        {1, {0}, 2},
        {12, {0, 2}, 3},       // the dark configured blue gives way too
        {5, {5, 0}, 2},        // taken
        {14, {}, 0},           // outside the table
        {-1, {0}, 2},
        {5, all, 5},           // every readable colour taken: the preferred, still readable
        {1, all, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FactionDefinition::chooseReadablePrimary(c.preferred, c.taken), c.chosen) << c.preferred;
    // Readability is judged on the configured value: index 1 is set to 0.08 in each channel above.
    // Index 13 has no entry in that markup and is still readable.
    EXPECT_FALSE(FactionDefinition::isReadablePrimary(1));
    EXPECT_TRUE(FactionDefinition::isReadablePrimary(13));
}

// The XML form does not carry the match state: a tree granted later stays in the written object
// but is absent after reading. Writing must not tidy the live definition as a side effect, since
// the match goes on using it after a save.
TEST(FactionDefinitionXml, WritingLeavesTheDefinitionUnchanged)
{
    // The fourth argument is the race and the seventh the camera's star system. Race 0 owns tree
    // 2, which is why the list below is {2, 7} although only 7 is added by hand.
    FactionDefinition definition(4, 2, L"Vex", 0, 3, 5, 0, Ogre::Vector3(1, 2, 3), Ogre::Vector3(4, 5, 6));
    definition.addTechTree(7);  // granted during the match
    TiXmlElement element("faction");
    definition.exchange(&element, true);
    EXPECT_EQ((Trees{2, 7}), definition.techTrees);
    EXPECT_EQ(0, definition.cameraStarsystemID);

    // The reader starts with a foreign tree to show what reading does to an existing list: 9
    // stays, race 0's tree 2 is appended, and the granted 7 does not come back.
    FactionDefinition read;
    read.addTechTree(9);
    read.exchange(&element, false);
    EXPECT_EQ((Trees{9, 2}), read.techTrees) << "reading resets to the race's own tree";
    EXPECT_EQ(4, read.id);
    EXPECT_EQ(L"Vex", read.name);
    EXPECT_EQ(3, read.primary);
    EXPECT_EQ(5, read.secondary);
    // Writer and reader differ on purpose in this check: the written object keeps its 0, while the
    // reader turns 0 into -1, the value for no camera start.
    EXPECT_EQ(-1, read.cameraStarsystemID) << "star system 0 is no camera start";
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), read.position);
    EXPECT_EQ(Ogre::Vector3(4, 5, 6), read.pivot);
    EXPECT_EQ("Icon/FactionEmblem/1", read.emblemId);
}

// Names are accepted in place of numbers: bios reads as race 2, red as colour 3 and cpu as player
// type 2. Fields without an element end up with the values checked below, so a sparse file still
// gives a usable definition.
TEST(FactionDefinitionXml, OldAndSparseElements)
{
    TiXmlDocument document;
    // The document owns the parsed elements, so it has to stay alive while exchange reads from its
    // root.
    document.Parse("<faction><raceType>bios</raceType><factionColor>red</factionColor>"
                   "<playerType>cpu</playerType><cameraStarsystemID>0</cameraStarsystemID>"
                   "<position x=\"7\"/></faction>");
    FactionDefinition definition;
    definition.exchange(document.RootElement(), false);
    EXPECT_EQ(2, definition.race);
    EXPECT_EQ(3, definition.primary) << "factionColor directly under the faction";
    EXPECT_EQ(0, definition.secondary) << "a missing colour reads 0";
    EXPECT_EQ(2, definition.playerType);
    EXPECT_EQ(-1, definition.cameraStarsystemID);
    // Only x is given, so y and z show the 2000 that a default-constructed definition starts with.
    EXPECT_EQ(Ogre::Vector3(7, 2000, 2000), definition.position) << "missing attributes keep their value";
    EXPECT_EQ("", definition.emblemId);
    EXPECT_EQ(-1, definition.slotStatus);
}

// Fills the fields with distinct values, so a field that is skipped or swapped in the stream shows
// up in the round trip. Race 1 brings tree 0 and 6 is added, so the list sent is {0, 6}. The name
// holds a non-ASCII letter to exercise the wide string path.
FactionDefinition sampleDefinition()
{
    FactionDefinition definition(3, 1, L"K\u00F6nig", 1, 4, 9, 12, Ogre::Vector3(1, 2, 3), Ogre::Vector3(-1, 0, 5));
    definition.addTechTree(6);
    definition.playerType = 2;
    definition.slotStatus = 2;
    definition.maxTechlevel = 8;
    definition.teamColorPatternId = 4;
    definition.InvisibleForDiplomacy = true;
    definition.emblemId = "Icon/FactionEmblem/7";
    definition.ancestry.setRaceType(1);
    definition.ancestry.specialAbilities = {"swarm", "rebuild"};
    definition.ancestry.skills[3] = 5;
    return definition;
}

// Reading must consume exactly the bits that were written. A field added to one side alone leaves
// bits over or shifts the fields after it, so writer and reader have to change together.
TEST(FactionDefinitionStream, RoundTrip)
{
    const FactionDefinition sent = sampleDefinition();
    BitStream stream;
    sent.writeToBitStream(stream);
    FactionDefinition received(stream);
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
    EXPECT_EQ(sent.id, received.id);
    EXPECT_EQ(sent.name, received.name);
    EXPECT_EQ(sent.race, received.race);
    EXPECT_EQ(sent.techTrees, received.techTrees);
    EXPECT_EQ(sent.playerType, received.playerType);
    EXPECT_EQ(sent.slotStatus, received.slotStatus);
    EXPECT_EQ(sent.maxTechlevel, received.maxTechlevel);
    EXPECT_EQ(sent.cameraStarsystemID, received.cameraStarsystemID);
    EXPECT_EQ(sent.pivot, received.pivot);
    EXPECT_TRUE(received.InvisibleForDiplomacy);
    EXPECT_EQ(sent.emblemId, received.emblemId);
    EXPECT_EQ(sent.ancestry.id, received.ancestry.id);
    EXPECT_EQ(sent.ancestry.iconId, received.ancestry.iconId);
    EXPECT_EQ(sent.ancestry.specialAbilities, received.ancestry.specialAbilities);
    EXPECT_EQ(sent.ancestry.skills, received.ancestry.skills);
}

// The tree count is checked before the list is touched: a refused read must leave the receiver's
// {4} in place. The counts cover one above the 12 possible trees by a margin, a negative one, and
// one far beyond what the stream holds.
TEST(FactionDefinitionStream, HostileTreeListIsRefused)
{
    for (int32_t count : {16, -1, 1000000}) {
        BitStream stream;
        stream.writeInt32(1);
        stream.writeInt32(1);
        stream.writeCompressedString("x");
        // These seven integers stand between the name and the tree count. If the stream form gains
        // or loses a field there, this number must follow, or the count under test is read from
        // the wrong place.
        for (int i = 0; i < 7; ++i)
            stream.writeInt32(0);
        stream.writeInt32(count);
        for (int i = 0; i < 16; ++i)
            stream.writeInt32(1);
        FactionDefinition definition;
        definition.addTechTree(4);
        EXPECT_FALSE(definition.readFromBitStream(stream)) << count;
        EXPECT_EQ((Trees{4}), definition.techTrees) << count;
    }
    // Here the count of 1 is fine and the id is at fault: 12 is one past the last valid tree, 11.
    // The list must stay empty.
    BitStream badId;
    badId.writeInt32(1);
    badId.writeInt32(1);
    badId.writeCompressedString("x");
    for (int i = 0; i < 7; ++i)
        badId.writeInt32(0);
    badId.writeInt32(1);
    badId.writeInt32(12);
    FactionDefinition definition;
    EXPECT_FALSE(definition.readFromBitStream(badId));
    EXPECT_TRUE(definition.techTrees.empty());
}

// The skill part of the stream is a count followed by pairs of index and points, and reading
// overwrites just the indices it names. The pairs (0, 7) and (1, 8) replace 10 and 11, while
// skills 2 and 3 keep 12 and 13.
TEST(AncestryStream, SkillsNotSentKeepTheirPoints)
{
    Ancestry receiver;
    for (int skill : {0, 1, 2, 3})
        receiver.skills[skill] = 10 + skill;
    BitStream stream;
    stream.writeCompressedString("42");
    stream.writeCompressedString("");
    stream.writeCompressedWideString(L"");
    stream.writeBit(false);
    stream.writeInt32(2);
    stream.writeInt32(0);
    // The number of skill pairs that follow.
    stream.writeInt32(2);
    stream.writeInt32(0);
    stream.writeInt32(7);
    stream.writeInt32(1);
    stream.writeInt32(8);
    ASSERT_TRUE(receiver.readFromBitStream(stream));
    EXPECT_EQ("42", receiver.id);
    EXPECT_EQ(0, receiver.isCustom);
    EXPECT_EQ(7, receiver.skills[0]);
    EXPECT_EQ(8, receiver.skills[1]);
    EXPECT_EQ(12, receiver.skills[2]);
    EXPECT_EQ(13, receiver.skills[3]);
}

// The table has nine skills, so index 9 is the first one outside. The read has to fail without
// growing the table, which the size check confirms.
TEST(AncestryStream, SkillOutsideTheTableIsRefused)
{
    Ancestry receiver;
    BitStream stream;
    for (const char* text : {"1", "", ""})
        stream.writeCompressedString(text);
    stream.writeBit(true);
    stream.writeInt32(0);
    stream.writeInt32(0);
    stream.writeInt32(1);
    stream.writeInt32(9);
    stream.writeInt32(3);
    EXPECT_FALSE(receiver.readFromBitStream(stream));
    EXPECT_EQ(9u, receiver.skills.size());
}

}  // namespace
