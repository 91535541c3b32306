/*
 * Covers commands from their names and numbers through the queue to the definitions loaded from
 * XML, and at the end the lookup of the console sink. A type number is at once the index in the
 * name list, the bit in a queue's mask and, through its name, the key of its definition, so the
 * groups of tests depend on the same numbering. Queue tests work on local objects. Definition
 * tests fill the ResourceMananger singleton and have to release the category afterwards, or later
 * tests would find the old entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ResourceMananger.h"
#include "core/xml/TempProfile.h"
#include "gamedata/ConsoleSink.h"
#include "gamedata/UnitCommandDefinition.h"
#include "gamedata/UnitCommandQueue.h"
#include "gamedata/UnitCommands.h"
#include "transport/BitStream.h"

namespace {

// Also handy in stream tests: a zero position comes back exactly, whereas others are rounded.
const Ogre::Vector3 ORIGIN = Ogre::Vector3::ZERO;

// Reduces a queue to its types in execution order, so whole queues can be compared in one
// expectation.
std::vector<int> queuedTypes(const UnitCommandQueue& queue)
{
    std::vector<int> types;
    for (const UnitCommand& command : queue.getCommands())
        types.push_back(command.type);
    return types;
}

// Bit n of the mask admits type n, so {1, 4, 9} gives 2 + 16 + 512 = 530. Types must lie within 0
// to 31, as a wider shift of a 32-bit value is undefined.
UnitCommandQueue queueAccepting(std::initializer_list<int> types)
{
    UnitCommandQueue queue;
    for (int type : types)
        queue.commandMask |= 1u << type;
    return queue;
}

} // namespace

TEST(UnitCommandTypeNames, EveryNameBothWays)
{
    // The position in this list is the type number, so entries must not be reordered and a new
    // type belongs at the end.
    const char* const names[] = {"idle",         "move",           "jump",         "warp",
                                 "attack",       "build_miningstation", "emp_area", "emp_target",
                                 "capture_target", "defend",       "scan",         "repair",
                                 "build_structure", "xenoresearch", "energytransfer", "tractorbeam",
                                 "colonize",     "invade",         "gather_resources", "armor",
                                 "fighterstart", "fighterreturn",  "wait",         "move_planet",
                                 "let_repair",   "tacticalscan",   "sublightfield"};
    for (int type = 0; type <= 26; ++type) {
        EXPECT_EQ(names[type], unitCommandTypeToString(type));
        EXPECT_EQ(type, unitCommandTypeFromString(names[type]));
    }
    for (int outside : {-1, 27, 28, 29, 1000})
        EXPECT_EQ("unknown", unitCommandTypeToString(outside)) << outside;
}

// Names are case sensitive, and each failed lookup writes its own line, even for an empty name.
TEST(UnitCommandTypeNames, UnknownNameLogsAndGivesNone)
{
    TempProfile profile(true);
    EXPECT_EQ(UNITCOMMAND_NONE, unitCommandTypeFromString("Move"));
    EXPECT_EQ(UNITCOMMAND_NONE, unitCommandTypeFromString(""));
    EXPECT_EQ((std::vector<std::string>{"unit command 'Move' not found", "unit command '' not found"}),
              TempProfile::logLines("log.txt"));
}

// Starts from 1, 1, 9, which also shows that repeated types are kept. An allowed set replaces the
// whole queue, an add only inserts, and a refused type changes nothing either way.
TEST(UnitCommandQueueRules, SetAndAddFollowTheMask)
{
    const Ogre::Vector3 target(1, 2, 3);
    struct Case {
        const char* what;
        int type;
        bool atFront;
        bool viaSet;
        std::vector<int> expected;
    } cases[] = {
        {"set of an allowed type replaces all three", 4, false, true, {4}},
        {"set of a refused type keeps the three", 2, false, true, {1, 1, 9}},
        {"add at the front", 4, true, false, {4, 1, 1, 9}},
        {"add at the back", 4, false, false, {1, 1, 9, 4}},
        {"add of a refused type", 2, true, false, {1, 1, 9}},
    };
    for (const Case& c : cases) {
        UnitCommandQueue queue = queueAccepting({1, 4, 9});
        queue.addCommand(1, -1, target, 0, false);
        queue.addCommand(1, -1, target, 0, false);
        queue.addCommand(9, 7, target, 0, false);
        if (c.viaSet)
            queue.setCommand(c.type, 5, target, 2);
        else
            queue.addCommand(c.type, 5, target, 2, c.atFront);
        EXPECT_EQ(c.expected, queuedTypes(queue)) << c.what;
    }
}

// Front inserts sharing the same extra line up behind each other, and a different extra opens a
// new block before them. In the second case the queue goes 4 1, then 4 9 1, then 5 4 9 1, then 5 9
// 4 9 1. Plain reversal at the front would run each order backwards.
TEST(UnitCommandQueueRules, FrontInsertsOfOneOrderFormABlockInTheirOwnOrder)
{
    // Each step: type, extra (the planned order), at the front; then the queue's types after all steps.
    struct Step {
        int type;
        int extra;
        bool atFront;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> expected;
    } cases[] = {
        {"one order: points, then its wait", {{4, 3, true}, {5, 3, true}, {9, 3, true}}, {4, 5, 9, 1}},
        {"a second order goes before the first", {{4, 3, true}, {9, 3, true}, {5, 8, true}, {9, 8, true}},
         {5, 9, 4, 9, 1}},
        {"an append in between keeps the block", {{4, 3, true}, {5, 0, false}, {9, 3, true}}, {4, 9, 1, 5}},
        {"a started order ends the block", {{4, 3, true}, {-1, 0, false}, {9, 3, true}}, {9, 1}},
    };
    for (const Case& c : cases) {
        UnitCommandQueue queue = queueAccepting({1, 4, 5, 9});
        queue.addCommand(1, -1, ORIGIN, 0, false);
        for (const Step& step : c.steps) {
            // A negative type is this table's sign for taking the first command off, as happens
            // when an order is started.
            if (step.type < 0)
                queue.removeFirstCommand();
            else
                queue.addCommand(step.type, -1, ORIGIN, step.extra, step.atFront);
        }
        EXPECT_EQ(c.expected, queuedTypes(queue)) << c.what;
    }
}

// With every bit set only a range check can refuse. Relying on the shift would not do: on common
// processors a shift by 32 or -32 acts like one by 0 and would test bit 0.
TEST(UnitCommandQueueRules, TypesOutsideTheMaskWidthAreRefused)
{
    UnitCommandQueue queue;
    queue.commandMask = 0xffffffffu;
    for (int type : {-1, -32, 32, 33, 64, 1 << 30})
        EXPECT_FALSE(queue.isCommandAllowed(type)) << type;
    EXPECT_TRUE(queue.isCommandAllowed(0));
    EXPECT_TRUE(queue.isCommandAllowed(31));
}

// The copy may do the same things but does not take over the pending work.
TEST(UnitCommandQueueRules, CopyKeepsMaskButNotCommands)
{
    UnitCommandQueue queue = queueAccepting({1});
    queue.addCommand(1, 3, ORIGIN, 0, false);
    UnitCommandQueue copy(queue);
    EXPECT_EQ(queue.commandMask, copy.commandMask);
    EXPECT_TRUE(copy.getCommands().empty());
}

TEST(UnitCommandQueueStream, RoundTripAndRefusals)
{
    UnitCommandQueue queue = queueAccepting({1, 4});
    queue.addCommand(1, -1, Ogre::Vector3(1.5f, -2, 3), 0, false);
    queue.addCommand(4, 10042, ORIGIN, 7, false);
    BitStream stream;
    queue.writeToBitStream(stream);

    UnitCommandQueue read;
    read.addCommand(0, 0, ORIGIN, 0, false); // refused by the empty mask; the queue stays empty
    BitStream in(stream.getData(), stream.getNumberOfBytesUsed());
    ASSERT_TRUE(read.readFromBitStream(in));
    // The receiving queue has an empty mask and still gets both commands, so reading does not
    // filter by the mask.
    ASSERT_EQ(2u, read.getCommands().size());
    // A position travels as its length and a 16-bit direction: it comes back within a few parts in 10^5.
    const UnitCommand& sentMove = queue.getCommands()[0];
    const UnitCommand& readMove = read.getCommands()[0];
    EXPECT_EQ(sentMove.type, readMove.type);
    EXPECT_EQ(sentMove.targetID, readMove.targetID);
    EXPECT_EQ(sentMove.extra, readMove.extra);
    EXPECT_TRUE(sentMove.position.positionEquals(readMove.position, 1e-3f));
    // The second command sits at the origin and loses nothing in packing, so full equality can be
    // asked for here.
    EXPECT_EQ(queue.getCommands()[1], read.getCommands()[1]);
    EXPECT_EQ(0u, read.commandMask) << "the mask does not travel";

    // Cut inside the second command: refused, and the queue read before stays.
    BitStream cut(stream.getData(), stream.getNumberOfBytesUsed() - 2);
    EXPECT_FALSE(read.readFromBitStream(cut));
    EXPECT_EQ(2u, read.getCommands().size());

    // A huge or negative count with no entries behind it must be refused from the count itself,
    // not by trying to make room for it.
    BitStream hostile;
    hostile.writeInt32(1 << 30);
    EXPECT_FALSE(read.readFromBitStream(hostile));
    BitStream negative;
    negative.writeInt32(-1);
    EXPECT_FALSE(read.readFromBitStream(negative));
}

// The definitions live in a singleton that outlasts each test. Without the release, the test for
// missing files would find a table left by an earlier one.
class UnitCommandFile : public ::testing::Test {
protected:
    void TearDown() override { ResourceMananger::getSingleton()->releaseCategory(UnitCommands::CATEGORY, true); }
    static std::string fixture(const std::string& name) { return std::string(VR_FIXTURES_DIR) + "/gamedata/" + name; }

    TempProfile profile{true};
};

// The element's own name does not matter, only its id and children. An id that is no known command
// is still stored, under its text and with type NONE.
TEST_F(UnitCommandFile, ReadsEveryChildFirstIdWins)
{
    ASSERT_TRUE(loadUnitCommands(fixture("UnitCommandsMixed.xml")));
    UnitCommandDefinition* move = UnitCommands::getCommand(UNITCOMMAND_MOVE);
    ASSERT_NE(nullptr, move);
    EXPECT_EQ(UNITCOMMAND_MOVE, move->type);
    EXPECT_EQ(L"Fliegen", move->name);
    EXPECT_EQ(L"Zu einem Punkt fliegen", move->description);
    EXPECT_EQ("Icon/Move", move->icon);
    EXPECT_EQ("Button/Move", move->button);
    EXPECT_EQ("Target", move->cursor);
    EXPECT_TRUE(move->needsTarget);
    EXPECT_TRUE(move->forShipCreationDialog);

    UnitCommandDefinition* attack = UnitCommands::getCommand(UNITCOMMAND_ATTACK);
    ASSERT_NE(nullptr, attack) << "a definition element of any name is read";
    // The flag is compared case-sensitively, so only the lower-case spelling switches it on.
    EXPECT_FALSE(attack->needsTarget) << "TRUE is not true";
    EXPECT_TRUE(attack->name.empty());

    auto* jump = ResourceMananger::getSingleton()->getResource<UnitCommandDefinition>("UnitCommands", "Jump");
    ASSERT_NE(nullptr, jump) << "an unknown id is still registered under its id";
    EXPECT_EQ(UNITCOMMAND_NONE, jump->type);

    const std::vector<std::string> log = TempProfile::logLines("log.txt");
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "unit command 'Jump' not found"));
    // Move, attack and Jump make three; a repeated id does not add an entry.
    EXPECT_EQ(3u, ResourceMananger::getSingleton()->getTable<UnitCommandDefinition>("UnitCommands")->size());
}

// A lookup turns the type into its name and asks the registry for that. Each miss therefore leaves
// two lines, one per log file, and NONE shows up as "unknown".
TEST_F(UnitCommandFile, MissingDefinitionLogsRegistryThenCommandLine)
{
    ASSERT_TRUE(loadUnitCommands(fixture("UnitCommandsMixed.xml")));
    // Loading this file already logged the unknown id, which would upset the exact comparisons
    // below.
    clearLogFiles();
    EXPECT_EQ(nullptr, UnitCommands::getCommand(UNITCOMMAND_NONE));
    EXPECT_EQ(nullptr, UnitCommands::getCommand(UNITCOMMAND_WARP));
    EXPECT_EQ((std::vector<std::string>{"Command for type 'unknown' not found", "Command for type 'warp' not found"}),
              TempProfile::logLines("log.txt"));
    EXPECT_EQ((std::vector<std::string>{"UnitCommands ---- resource not found: unknown",
                                        "UnitCommands ---- resource not found: warp"}),
              TempProfile::logLines("logResources.txt"));
}

TEST_F(UnitCommandFile, MissingFileOrRootFails)
{
    EXPECT_FALSE(loadUnitCommands(fixture("NoSuchFile.xml")));
    EXPECT_FALSE(loadUnitCommands(fixture("UnitCommandsNoRoot.xml")));
    // A failed load must not leave even an empty table behind.
    EXPECT_EQ(nullptr, ResourceMananger::getSingleton()->getTable<UnitCommandDefinition>("UnitCommands"));
}

// Ties the shipped data to the numbering in code: each type from 0 to 26 needs a named definition,
// and an id that maps to no type would show up in the log.
TEST(UnitCommandContent, ShippedFileDefinesEveryCommand)
{
    TempProfile profile(true);
    ASSERT_TRUE(loadUnitCommands(std::string(VR_CONTENT_DIR) + "/data/UnitCommands.xml"));
    for (int type = 0; type <= 26; ++type) {
        UnitCommandDefinition* definition = UnitCommands::getCommand(type);
        ASSERT_NE(nullptr, definition) << type;
        EXPECT_EQ(type, definition->type);
        EXPECT_FALSE(definition->name.empty()) << type;
    }
    EXPECT_TRUE(TempProfile::logLines("log.txt").empty());
    // This test has no fixture to clean up after it, so it releases the shared definitions itself.
    ResourceMananger::getSingleton()->releaseCategory(UnitCommands::CATEGORY, true);
}

namespace {

// Keeps the lines it receives. It does not register itself; the test does that and chooses the
// name.
class RecordingConsole : public ConsoleSink {
public:
    void addLine(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};

} // namespace

// getConsole finds only a sink registered as "Console"; one under "Chat" does not count.
TEST(Console, FoundOnlyUnderItsNameAndForgottenWhenDestroyed)
{
    EXPECT_EQ(nullptr, getConsole());
    {
        RecordingConsole other;
        ConsoleSink::registerSink("Chat", &other);
        EXPECT_EQ(nullptr, getConsole());
        RecordingConsole console;
        ConsoleSink::registerSink("Console", &console);
        ASSERT_EQ(&console, getConsole());
        getConsole()->addLine(L"+++ command ok");
        EXPECT_EQ(std::vector<std::wstring>{L"+++ command ok"}, console.lines);
    }
    // Both sinks were stack objects and are gone. Their destruction must have removed the
    // registrations, or these lookups would return dangling pointers.
    EXPECT_EQ(nullptr, getConsole());
    EXPECT_EQ(nullptr, ConsoleSink::find("Chat"));
}
