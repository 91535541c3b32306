// Players' unit orders on the server: which units take them, the group placement of unqueued moves, builds
// and repairs, the queues that result and the 141 messages that go out.
#include <cmath>
#include <limits>
#include <map>
#include <ostream>

#include "commandhandlers/HandlerWorld.h"
#include "gamedata/Stargate.h"
#include "gamedata/UnitCommandType.h"

namespace {

using Kinds = std::vector<int32_t>;

// One row of the table: the order as the client sends it, then what must come of it in placements,
// sends and queues.
struct OrderCase {
    const char* name;
    int clientId;
    int32_t kind;
    bool queued;
    bool front;
    // The ids as the client lists them, including units that the server has to leave out.
    std::vector<int32_t> units;
    std::vector<std::string> placements;
    // Holds the orders posted by the placement as well as the one the handler publishes itself, in
    // the order they go out.
    std::vector<std::string> sends;
    // The queues afterwards; every ship starts with an attack order queued when preQueued is set.
    std::map<int32_t, Kinds> queues;
    bool preQueued = false;
    // Changed just by the row that sends a NaN, which must be refused before it reaches a unit's
    // target position.
    float targetX = 100.0f;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

// The expected texts spell out the numbers behind the command names: k0 idle, k1 move, k2 jump, k4
// attack, k12 build, k24 repair. Renumbering the commands breaks the rows even if the server still
// behaves the same.
const int32_t MOVE = UNITCOMMAND_MOVE;
const int32_t ATTACK = UNITCOMMAND_ATTACK;

// Ships 20, 21 and 22 belong to faction 0 (clients 10 and 11), 30 to faction 1 (client 12), 40 to nobody;
// 22 is destroyed, 21 is damaged. Client 99 is unknown.
const OrderCase ORDER_CASES[] = {
    {"UnqueuedMoveIsPlacedAndNotForwarded", 10, MOVE, false, false, {20, 21, 22}, {"1: 20,21"},
     {"141 k1 q0 f0 u20", "141 k1 q0 f0 u21"}, {{20, {MOVE}}, {21, {MOVE}}, {22, {}}}},
    {"UnqueuedJumpIsPlacedAsJumps", 10, UNITCOMMAND_JUMP, false, false, {20, 21}, {"2: 20,21"},
     {"141 k2 q0 f0 u20", "141 k2 q0 f0 u21"}, {{20, {UNITCOMMAND_JUMP}}, {21, {UNITCOMMAND_JUMP}}}},
    {"UnqueuedBuildFollowsThePlacedMoves", 11, UNITCOMMAND_BUILD_STRUCTURE, false, false, {20, 21}, {"1: 20,21"},
     {"141 k1 q0 f0 u20", "141 k1 q0 f0 u21", "141 k12 q1 f0 u20,21"},
     {{20, {MOVE, UNITCOMMAND_BUILD_STRUCTURE}}, {21, {MOVE, UNITCOMMAND_BUILD_STRUCTURE}}}},
    {"RepairOnlyForTheDamagedShip", 10, UNITCOMMAND_LET_REPAIR, false, false, {20, 21}, {"1: 21"},
     {"141 k1 q0 f0 u21", "141 k24 q1 f0 u21"}, {{20, {}}, {21, {MOVE, UNITCOMMAND_LET_REPAIR}}}},
    {"QueuedMoveAtTheFront", 10, MOVE, true, true, {20}, {}, {"141 k1 q1 f1 u20"}, {{20, {MOVE, ATTACK}}}, true},
    {"QueuedMoveAtTheEnd", 10, MOVE, true, false, {20}, {}, {"141 k1 q1 f0 u20"}, {{20, {ATTACK, MOVE}}}, true},
    {"QueuedBuildIsNotPlaced", 10, UNITCOMMAND_BUILD_STRUCTURE, true, false, {20}, {}, {"141 k12 q1 f0 u20"},
     {{20, {ATTACK, UNITCOMMAND_BUILD_STRUCTURE}}}, true},
    {"IdleEmptiesTheQueues", 10, UNITCOMMAND_IDLE, false, false, {20, 21}, {}, {"141 k0 q0 f0 u20,21"},
     {{20, {}}, {21, {}}}, true},
    {"OtherFactionsUnitLeftOut", 10, ATTACK, false, false, {30, 20}, {}, {"141 k4 q0 f0 u20"},
     {{20, {ATTACK}}, {30, {}}}},
    {"OnlyOtherFactionsUnitsSendNothing", 12, ATTACK, false, false, {20, 21}, {}, {}, {{20, {}}, {21, {}}}},
    {"UnknownClientMovesNoNeutralUnit", 99, MOVE, false, false, {40}, {}, {}, {{40, {}}}},
    {"UnknownKindRefused", 10, 99, false, false, {20}, {}, {}, {{20, {}}}},
    {"NegativeKindRefused", 10, -1, true, false, {20}, {}, {}, {{20, {}}}},
    {"TargetNotFiniteRefused", 10, MOVE, true, false, {20}, {}, {}, {{20, {}}}, false,
     std::numeric_limits<float>::quiet_NaN()},
};

class MoveOrdersTest : public HandlerWorld, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override
    {
        HandlerWorld::SetUp();
        addShip(20, 0);
        // Makes 21 the one ship with something to repair, so a repair order for 20 and 21 is cut
        // down to 21.
        addShip(21, 0)->hitpoints -= 10;
        // The flag is set after the ship has joined the match, so the server still finds 22 by its
        // id and has to skip it because of the flag.
        addShip(22, 0)->destroyed = true;
        addShip(30, 1);
        // If an unknown client were looked up as faction -1, it would match this ship's owner. The
        // row for client 99 guards against that.
        addShip(40, -1);
    }
};

} // namespace

// Take the unqueued build of client 11 for 20 and 21. The placement notes "1: 20,21" and posts two
// unqueued moves, then the build goes out once for both ships with q1, so it lands behind the move
// and each queue reads move, build.
TEST_P(MoveOrdersTest, AcceptsPlacesQueuesAndPublishes)
{
    const OrderCase& c = GetParam();
    // Just 20 and 21 get the attack order; the rows that set preQueued look at no other ship.
    if (c.preQueued)
        for (int32_t id : {20, 21})
            match->getSpaceUnit(id)->addCommand(ATTACK, -1, Ogre::Vector3::ZERO, -1, false);
    MoveUnitsMessage order = MoveUnitsMessage::createToPosition(c.clientId, c.queued, -1, c.kind,
                                                                Ogre::Vector3(c.targetX, 0, 0), -1, -1, c.front);
    // Replaces the whole list, so the -1 passed as the unit above does not count as an id.
    order.unitIds = c.units;
    server->handleMoveUnits(order, c.clientId);
    // Empty for queued orders, attacks and idle, which go straight to the queues, and for refused
    // orders.
    EXPECT_EQ(c.placements, server->placements);
    // The whole list is compared, so an unqueued move that was forwarded as a group besides being
    // placed would show up as an extra line.
    EXPECT_EQ(c.sends, network->take());
    // Units that a row does not name are not checked.
    for (const auto& entry : c.queues)
        EXPECT_EQ(entry.second, queueOf(entry.first)) << "unit " << entry.first;
}

// The case name becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Orders, MoveOrdersTest, ::testing::ValuesIn(ORDER_CASES),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST_F(HandlerWorld, RefusedOrdersAreLogged)
{
    addShip(20, 0);
    MoveUnitsMessage order = MoveUnitsMessage::createToPosition(10, false, 20, 99, Ogre::Vector3::ZERO, -1, -1, false);
    server->handleMoveUnits(order, 10);
    // The kind is valid from here on, so the second refusal can come only from the number of
    // units.
    order.commandKind = MOVE;
    // The same ship is listed 1025 times, one more than the cap of 1024. The limit applies to the
    // ids as listed, before duplicates could be merged.
    order.unitIds.assign(Server::MAX_ORDER_UNITS + 1, 20);
    server->handleMoveUnits(order, 10);
    const std::vector<std::string> lines = TempProfile::logLines("logNetwork.txt");
    EXPECT_TRUE(hasLine(lines, "Server::handleMoveUnits: order of client 10 for faction 0 refused: command kind 99 unknown"));
    EXPECT_TRUE(hasLine(lines, "Server::handleMoveUnits: order of client 10 for faction 0 refused: 1025 units listed"));
    EXPECT_TRUE(network->take().empty());
}

// A gate locked by a mission is refused to the faction it is locked for, whatever its client sends; another
// faction, or the mission's own order, still passes.
TEST_F(HandlerWorld, AJumpThroughAGateLockedForTheSendersFactionIsRefused)
{
    addShip(20, 0);
    addShip(30, 1);
    auto* gate = new Stargate();
    gate->id = 50;
    gate->unitType = SPACEUNIT_STARGATE;
    gate->locationID = SYSTEM;
    match->addSpaceUnit(gate, false);
    gate->locked = false;  // a gate read from a file starts locked for everybody
    // The general lock is off, so the refusal below can come only from this set.
    gate->lockedFactions.insert(0);
    // The gate is named as the target by its id 50, while the ship that jumps goes into unitIds.
    const auto jump = [](int client, int32_t unit) {
        MoveUnitsMessage order = MoveUnitsMessage::createToPosition(client, false, unit, UNITCOMMAND_JUMP,
                                                                    Ogre::Vector3::ZERO, 50, -1, false);
        order.unitIds = {unit};
        return order;
    };
    server->handleMoveUnits(jump(10, 20), 10);
    EXPECT_EQ(Kinds{}, queueOf(20));
    EXPECT_TRUE(hasLine(TempProfile::logLines("logNetwork.txt"),
                        "Server::handleMoveUnits: order of client 10 for faction 0 refused: stargate 50 is locked for "
                        "the faction"));
    // The order differs from the refused one in client and ship alone, which shows that the lock
    // depends on the sender's faction.
    server->handleMoveUnits(jump(12, 30), 12);
    EXPECT_EQ(Kinds{UNITCOMMAND_JUMP}, queueOf(30)) << "the gate is open to the other faction";
    // Faction 0 is still in lockedFactions, so the mission's order now has to pass both kinds of
    // lock.
    gate->locked = true;
    // No client stands behind this order, hence the -1; the faction is given by the second
    // argument.
    server->handleFactionMoveUnits(jump(-1, 20), 0);
    EXPECT_EQ(Kinds{UNITCOMMAND_JUMP}, queueOf(20)) << "a mission moves its units where it wants";
}

TEST_F(HandlerWorld, AServerOrderForAFactionTakesThatFactionsUnitsOnly)
{
    addShip(20, 0);
    addShip(30, 1);
    MoveUnitsMessage order(false, -1, 30, ATTACK, -1);
    // The list is now 30 and 20. The order is given for faction 1, so 20 must drop out although no
    // client is involved.
    order.unitIds.push_back(20);
    server->handleFactionMoveUnits(order, 1);
    EXPECT_EQ(std::vector<std::string>{"141 k4 q0 f0 u30"}, network->take());
    EXPECT_EQ(Kinds{ATTACK}, queueOf(30));
    EXPECT_EQ(Kinds{}, queueOf(20));
}

// This is the path that placeMoveGroup uses for its orders. An unqueued move arriving here is
// applied directly and is not placed again, otherwise each placed order would start another
// placement.
TEST_F(HandlerWorld, OrdersPostedToTheServersListenerAreAppliedAndPublished)
{
    addShip(20, 0);
    MoveUnitsMessage posted = MoveUnitsMessage::createToPosition(10, false, 20, MOVE, Ogre::Vector3(5, 0, 0), -1, 3, false);
    static_cast<UnitCommandListener*>(server.get())->handleMessage(posted);
    EXPECT_EQ(std::vector<std::string>{"141 k1 q0 f0 u20"}, network->take());
    // Stops the test if the queue is empty, since calling front() on an empty queue is undefined.
    ASSERT_EQ(1u, match->getSpaceUnit(20)->getCommands().size());
    EXPECT_EQ(3, match->getSpaceUnit(20)->getCommands().front().extra);
}

namespace {

// An order's stream with the given id count and that many ids actually written (or fewer).
BitStream orderStream(int32_t count, int32_t written)
{
    BitStream stream;
    MoveUnitsMessage order = MoveUnitsMessage::createToPosition(1, false, -1, MOVE, Ogre::Vector3::ZERO, -1, -1, false);
    // With -1 as the unit no id is written, so the stream ends in the 32-bit count, which is what
    // the step back by 32 bits relies on.
    order.serialize(stream);
    // Rewrite the count: it is the last field before the ids.
    stream.setWriteOffset(stream.getNumberOfBitsUsed() - 32);
    // Overwrites the old count in place; the ids then follow directly behind it.
    stream.writeInt32(count);
    for (int32_t i = 0; i < written; ++i)
        stream.writeInt32(i);
    return stream;
}

struct CountCase {
    int32_t count;
    int32_t written;
    bool accepted;
};

} // namespace

TEST(MoveOrderStream, UnitCountsAreBoundedByTheCapAndTheBitsLeft)
{
    TempProfile profile(true);
    // 1024 is the last count accepted, and 1025 fails although its ids are present. A count of 4
    // with 3 ids needs 128 bits where 96 are left. The largest int32 times 32 does not fit in 32
    // bits, so a bounds check that multiplied in that width could let it through.
    const CountCase cases[] = {
        {0, 0, true}, {3, 3, true}, {1024, 1024, true}, {1025, 1025, false}, {4, 3, false}, {-1, 0, false},
        {std::numeric_limits<int32_t>::max(), 2, false},
    };
    for (const CountCase& c : cases) {
        BitStream stream = orderStream(c.count, c.written);
        MoveUnitsMessage read = MoveUnitsMessage::createEmpty();
        EXPECT_EQ(c.accepted, read.deserialize(stream)) << c.count;
        // A refused stream must leave no ids behind: the count of 4 with 3 ids written has to give
        // 0 units, not 3.
        EXPECT_EQ(c.accepted ? static_cast<size_t>(c.count) : 0u, read.unitIds.size()) << c.count;
    }
}
