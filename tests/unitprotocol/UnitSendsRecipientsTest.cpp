// Who gets each match-state message from the server's front end: three players on loopback, one per faction;
// two factions know the unit, one does not.
#include "frontend/FrontendTestSupport.h"

#include <functional>
#include <limits>
#include <set>
#include <string>

#include "gamedata/Asteroid.h"
#include "statistics/FactionStatistics.h"
#include "statistics/LayoutStatistics.h"
#include "network/CommandPayloads.h"
#include "network/UnitPayloads.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/SpaceshipLayout.h"
#include "statistics/FactionStatistics.h"

namespace {

// The log check at the end of the recipients test spells this id out as "unit 21", so changing the
// value means changing that text too.
const int32_t UNIT = 21;

// Fixture that puts three joined players into one running match and registers a single unit owned
// by player 0's faction. Membership is 1 for the owner and the ally and 0 for the stranger, and
// that difference is what the tests observe at the receiving clients. Tests send through front()
// and then look at what each ScriptedClient has received.
class UnitSendsTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        ASSERT_EQ(0, startServer(true, {{0, OPEN, HUMAN}, {1, OPEN, HUMAN}, {2, OPEN, HUMAN}}));
        // The join order fixes the indexes used everywhere below: 0 is the owner, 1 the stranger,
        // 2 the ally. The recipient sets in the tests are written in these indexes, not in faction
        // or client ids.
        players = {&join(L"Ann", true), &join(L"Bob"), &join(L"Cid")};
        GameData* match = makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 0, OCCUPIED, HUMAN}, {2, 0, OCCUPIED, HUMAN}});
        server->attach(match);
        owner = idOf(*players[0]).factionId;
        stranger = idOf(*players[1]).factionId;
        ally = idOf(*players[2]).factionId;
        // Filled in the order of players, so clientIds[i] belongs to players[i].
        for (ScriptedClient* player : players)
            clientIds.push_back(idOf(*player).clientId);
        // If two players shared a faction, a message for one would also reach the other and the
        // recipient sets would mean nothing, so setup stops here.
        ASSERT_EQ(3u, std::set<int32_t>({owner, stranger, ally}).size());
        // The 7 is the location that the positions test reads back as locationID.
        unit = new SpaceUnit(UNIT, 2, owner, 7, 0, Ogre::Vector3::ZERO);
        ASSERT_TRUE(match->addSpaceUnit(unit, false));
        // All three memberships are set explicitly after the unit is added, so the tests do not
        // depend on what adding it gives each faction.
        match->getFaction(owner)->setSpaceUnitMembership(UNIT, 1);
        match->getFaction(ally)->setSpaceUnitMembership(UNIT, 1);
        match->getFaction(stranger)->setSpaceUnitMembership(UNIT, 0);
    }
    RakNetServer& front() { return *server->frontEnd(); }
    GameData& match() { return *server->getGameData(); }

    std::vector<ScriptedClient*> players;
    int32_t owner = -1;
    int32_t stranger = -1;
    int32_t ally = -1;
    std::vector<int32_t> clientIds;
    // Kept as a raw pointer so that tests can change the unit and look at its commands; the
    // fixture itself never deletes it.
    SpaceUnit* unit = nullptr;
};

TEST_F(UnitSendsTest, EachMessageReachesExactlyTheRecipientsOfItsKind)
{
    // The owner and the ally, whose membership for the unit is 1; player 1 is left out.
    const std::set<int> knowing = {0, 2};
    const std::set<int> everyone = {0, 1, 2};
    // One row of the table. The send is stored as a function because it must not run until the
    // loop has cleared the clients' received messages.
    struct Case {
        std::string name;
        uint8_t id;
        std::function<void()> send;
        // An empty set means that nobody may receive the message.
        std::set<int> recipients;  // indexes into players
        // Where set, what each recipient got must read back as sent.
        std::function<bool(BitStream&)> readsBack = nullptr;
    };
    const int32_t LAYOUT = 42;
    const SpaceshipLayout layout(L"Scout", LAYOUT, nullptr);
    // The header fields are compared only once reading has succeeded, because && stops at the
    // first failure. The layout body is read by the callback in the middle of the payload, so id
    // and name also show that the body arrived intact.
    const auto addedLayoutReadsBack = [&](BitStream& stream) {
        CommandPayloads::ShipLayoutHeader header;
        SpaceshipLayout read;
        return CommandPayloads::readAddShipLayout(stream, header,
                                                  [&](BitStream& in) { return read.readFromBitStream(in); }) &&
               header.factionId == ally && header.category == "Cruisers" && header.replacedLayoutId == "Old" &&
               read.id == LAYOUT && read.name == L"Scout";
    };
    const auto removedLayoutReadsBack = [&](BitStream& stream) {
        // Both start at -1, which matches neither expected value, so a field left unfilled fails
        // the comparison.
        int32_t layoutId = -1;
        int32_t factionId = -1;
        return CommandPayloads::readRemoveShipLayout(stream, layoutId, factionId) && layoutId == LAYOUT &&
               factionId == stranger;
    };
    // The rows run in order against the same match and unit, so whatever one send changes is still
    // there for the next. The name only labels failures; the id decides which message is counted.
    const std::vector<Case> cases = {
        {"142", ID_UNIT_PATH_MSG, [&] { front().sendUnitRoute(*unit); }, knowing},
        {"143", ID_UNIT_STATE_MSG, [&] { front().sendUnitState(*unit); }, knowing},
        {"132", ID_STRUCTURE_PROGRESS_MSG, [&] { front().sendStructureProgress(*unit); }, knowing},
        {"172", ID_HITPOINTS_MSG, [&] { front().sendHitpoints(*unit); }, knowing},
        {"192", ID_SHIELD_MSG, [&] { front().sendShield(UNIT, 50); }, knowing},
        {"173", ID_UNIT_DOCKING_MSG,
         [&] { front().sendUnitDocking(*unit, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY); }, knowing},
        {"196", ID_WARP_START_MSG, [&] { front().sendWarpStart(UNIT); }, knowing},
        {"191", ID_ASTEROID_UPDATE_MSG,
         [&] {
             // The rock is never added to the match. It only borrows id 21, so its expected
             // recipients are the factions that know the registered unit with that id.
             Asteroid rock;
             rock.id = UNIT;
             front().sendAsteroidUpdate(rock);
         },
         knowing},
        {"191 for a unit that is no asteroid", ID_ASTEROID_UPDATE_MSG, [&] { front().sendAsteroidUpdate(*unit); }, {}},
        {"141", ID_MOVE_UNITS_MSG,
         [&] { front().sendMoveUnits(MoveUnitsMessage(false, 5, UNIT, 1, -1)); }, {0}},
        {"141 without units", ID_MOVE_UNITS_MSG,
         [&] { front().sendMoveUnits(MoveUnitsMessage(false, 5, -1, 1, -1)); }, {}},
        {"141 for a unit the match lacks", ID_MOVE_UNITS_MSG,
         [&] { front().sendMoveUnits(MoveUnitsMessage(false, 5, 99, 1, -1)); }, {}},
        {"145", ID_UNIT_POSITIONS_MSG, [&] { front().sendUnitPositions(stranger, {unit}, {}); }, {1}},
        {"188", ID_SETTLEMENT_STATUS_MSG, [&] { front().sendSettlementStatus(*match().getFaction(ally)); }, {2}},
        {"189", ID_UNIT_VISIBILITY_MSG, [&] { front().sendUnitVisibility(stranger, {}); }, {1}},
        {"194", ID_ROUND_END_FACTION_MSG, [&] { front().sendRoundEndFaction(*match().getFaction(owner)); }, {0}},
        {"175", ID_STARGATE_LOCK_MSG, [&] { front().sendStargateLock(40, owner, true, false); }, everyone},
        {"193", ID_ROUND_END_PLANETS_MSG, [&] { front().sendRoundEndPlanets(match()); }, everyone},
        {"197 also to those who never saw the ship", ID_WARP_END_MSG, [&] { front().sendWarpEnd(UNIT); }, everyone},
        {"198", ID_STATISTICS_MSG,
         [&] { front().sendStatistics(clientIds[1], FactionStatistics(stranger, L"Bob", 0)); }, {1}},
        {"199", ID_FACTION_STATISTICS_MSG,
         [&] {
             // The statistics sends take a client id as the address, so the recipient follows from
             // the index into clientIds, here player 2.
             front().sendFactionStatistics(clientIds[2], LayoutStatistics(ally, L"Cid", 0));
         },
         {2}},
        {"200", ID_STATISTICS_REPORT_MSG,
         [&] {
             front().sendStatisticsReport(clientIds[0], 1, 2, FactionStatistics(owner, L"", 99));
         },
         {0}},
        {"153 to the players of the layout's faction", ID_ADD_SHIPLAYOUT_MSG,
         [&] { front().sendAddShipLayout(layout, "Cruisers", ally, "Old"); }, {2}, addedLayoutReadsBack},
        {"154 to the players of the layout's faction", ID_REMOVE_SHIPLAYOUT_MSG,
         [&] { front().sendRemoveShipLayout(LAYOUT, stranger); }, {1}, removedLayoutReadsBack},
    };
    for (const Case& entry : cases) {
        // Several rows share an id: 191 occurs twice and 141 three times. Without clearing, the
        // message from "191" would still be counted for players 0 and 2 in the next row, which
        // expects none.
        for (ScriptedClient* player : players)
            player->forget();
        entry.send();
        // Waits only for the expected recipients. With an empty set the condition holds at once,
        // so those rows rely entirely on the settling and counting below.
        EXPECT_TRUE(pumpUntil([&] {
            for (int index : entry.recipients)
                if (!players[index]->has(entry.id))
                    return false;
            return true;
        })) << entry.name;
        // Gives a message to a wrong player, or a second copy to a right one, time to arrive
        // before counting.
        settle();
        // The count must be exactly 1 or 0, so a duplicate fails just as a missing or stray
        // message does. For {0, 2} the expected counts are 1, 0, 1.
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(entry.recipients.count(index) ? 1 : 0, players[index]->count(entry.id))
                << entry.name << " at player " << index;
        if (!entry.readsBack)
            continue;
        for (int index : entry.recipients) {
            // The check takes a non-const stream and reading advances it, so each recipient's
            // message goes into its own local stream.
            BitStream got = players[index]->last(entry.id);
            EXPECT_TRUE(entry.readsBack(got)) << entry.name << " at player " << index;
        }
    }
    // Logged by the row that passes the plain unit as an asteroid update; the empty recipient set
    // alone would not show why nothing was sent.
    EXPECT_TRUE(logged("RakNetServer:: no asteroid update for unit 21, which is not an asteroid"));
}

TEST_F(UnitSendsTest, APositionsMessageCarriesOnlyWhatItsFactionKnows)
{
    // The unit is passed in both lists, yet the stranger should still get a message, only with
    // both lists empty. The ally's message is the counterpart, showing that the same unit does get
    // through to a faction that knows it.
    front().sendUnitPositions(stranger, {unit}, {unit});
    front().sendUnitPositions(ally, {unit}, {});
    ASSERT_TRUE(pumpUntil([&] { return players[1]->has(ID_UNIT_POSITIONS_MSG) && players[2]->has(ID_UNIT_POSITIONS_MSG); }));

    std::vector<UnitPayloads::ArrivedUnit> arrived;
    std::vector<UnitPayloads::MovingUnit> moving;
    BitStream unseen = players[1]->last(ID_UNIT_POSITIONS_MSG);
    ASSERT_TRUE(UnitPayloads::readUnitPositions(unseen, arrived, moving));
    EXPECT_TRUE(arrived.empty());
    EXPECT_TRUE(moving.empty());
    BitStream seen = players[2]->last(ID_UNIT_POSITIONS_MSG);
    ASSERT_TRUE(UnitPayloads::readUnitPositions(seen, arrived, moving));
    ASSERT_EQ(1u, arrived.size());
    EXPECT_EQ(UNIT, arrived[0].unitId);
    EXPECT_EQ(7, arrived[0].locationID);
}

TEST_F(UnitSendsTest, EachFactionGetsItsOwnSettlementList)
{
    // Only the owner gets settlements, so the ally's list must come back empty rather than as a
    // copy of 7 and 9.
    match().getFaction(owner)->settlements = {7, 9};
    front().sendSettlementStatus(*match().getFaction(owner));
    front().sendSettlementStatus(*match().getFaction(ally));
    ASSERT_TRUE(pumpUntil([&] { return players[0]->has(ID_SETTLEMENT_STATUS_MSG) && players[2]->has(ID_SETTLEMENT_STATUS_MSG); }));

    int32_t faction = -1;
    std::vector<int32_t> systems;
    BitStream own = players[0]->last(ID_SETTLEMENT_STATUS_MSG);
    ASSERT_TRUE(UnitPayloads::readSettlementStatus(own, faction, systems));
    EXPECT_EQ(owner, faction);
    EXPECT_EQ((std::vector<int32_t>{7, 9}), systems);
    BitStream other = players[2]->last(ID_SETTLEMENT_STATUS_MSG);
    ASSERT_TRUE(UnitPayloads::readSettlementStatus(other, faction, systems));
    EXPECT_EQ(ally, faction);
    // systems still held 7 and 9 from the first read, so this also requires the reader to replace
    // old contents instead of appending.
    EXPECT_TRUE(systems.empty());
}

// A move order from the network acts only on the sender's own units, whatever issuer it names.
TEST_F(UnitSendsTest, APlayersOrderReachesTheServerWithTheSendersIdentity)
{
    // Sets every bit, so that the command mask is not what decides whether an order is accepted
    // here.
    unit->commandMask = ~0u;
    BitStream order;
    // The order names player 0's client as issuer, and the same bytes are sent first by player 1
    // and then by player 0. Only the sender differs, so the different outcomes must come from who
    // sent it.
    UnitPayloads::writeMoveUnits(order, MoveUnitsMessage(true, clientIds[0], UNIT, 1, -1));
    players[1]->send(order);
    // A refused order gives no message to wait for, so the test lets traffic settle before
    // checking that nothing happened.
    settle();
    EXPECT_TRUE(unit->getCommands().empty()) << "a stranger's order for another faction's unit";
    EXPECT_EQ(0, players[0]->count(ID_MOVE_UNITS_MSG));

    players[0]->send(order);
    ASSERT_TRUE(pumpUntil([&] { return players[0]->has(ID_MOVE_UNITS_MSG); }));
    EXPECT_EQ(1u, unit->getCommands().size());
    settle();
    // Player 1 has never been cleared, so zero covers both the refused order and the accepted one.
    EXPECT_EQ(0, players[1]->count(ID_MOVE_UNITS_MSG));

    MoveUnitsMessage lost(true, clientIds[0], UNIT, 1, -1);
    lost.targetPosition.x = std::numeric_limits<float>::quiet_NaN();
    BitStream broken;
    UnitPayloads::writeMoveUnits(broken, lost);
    players[0]->send(broken);
    // Player 0 already holds a 141 message from the accepted order, so waiting for that id would
    // succeed at once; the log line is what shows the broken order was handled.
    ASSERT_TRUE(pumpUntil([&] { return logged("RakNetServer:: malformed message 141 from client " + std::to_string(clientIds[0])); }));
    // Still the one command from the accepted order: the NaN target added none.
    EXPECT_EQ(1u, unit->getCommands().size());
}

} // namespace
