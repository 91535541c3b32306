// The computer opponent as a participant: which messages each event it hears makes it send (its battle
// handshake), and its battle tactics in battle_main — every armed own unit of a running battle ordered at
// the nearest unit of a faction at war in the same star system, through the server's checked order handler.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "ai/AIClient.h"
#include "core/MessageReceiver.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/GamePhase.h"
#include "ships/MoveUnitsMessage.h"

namespace {

// Records what reaches the server's order handler, then lets the server check and apply it.
class OrderRecordingServer : public TestServer {
public:
    using TestServer::TestServer;
    void handleMoveUnits(const MoveUnitsMessage& order, int clientId) override
    {
        std::string text = "c" + std::to_string(clientId) + " k" + std::to_string(order.commandKind) + " q" +
                           std::to_string(order.queued) + " u";
        for (int32_t id : order.unitIds)
            text += std::to_string(id);
        text += " t" + std::to_string(order.targetId);
        orders.push_back(text);
        TestServer::handleMoveUnits(order, clientId);
    }
    std::vector<std::string> takeOrders() { return std::exchange(orders, {}); }
    std::vector<std::string> orders;
};

// What the opponent sends: "battle ch<channel> c<client> o<origin> f<faction> b<battle>" and "ready c<client>".
class Heard : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override
    {
        if (auto* value = dynamic_cast<ValueMessage*>(&message))
            texts.push_back("battle ch" + std::to_string(message.channel) + " c" + std::to_string(value->firstId) +
                            " o" + std::to_string(value->secondId) + " f" + std::to_string(value->value1) + " b" +
                            std::to_string(value->value2));
        else if (message.typeId == MSG_PLAYER_READY)
            texts.push_back("ready c" + std::to_string(message.firstId));
        return false;
    }
    std::vector<std::string> take() { return std::exchange(texts, {}); }
    std::vector<std::string> texts;
};

const int CLIENT = 4;
const int OWN = 1;
const int ENEMY = 2;
const int ALLY = 3;
const int TRUCE = 4;
const int NEUTRAL = 5;

class AIClientBattleTest : public ServerCoreTest {
protected:
    AIClientBattleTest()
        : server(makeMatch({{OWN, 0, OCCUPIED, AI_HARD},
                            {ENEMY, 0, OCCUPIED, AI_HARD},
                            {ALLY, 0, OCCUPIED, AI_HARD},
                            {TRUCE, 0, OCCUPIED, AI_HARD},
                            {NEUTRAL, 0, OCCUPIED, AI_HARD}}),
                 true)
    {
        server.setClock(new TestClock());
        // Ahead of the server, which takes the ready it hears.
        opponent.battleSource.addReceiver(&heard, -2);
        opponent.gameFlowSource.addReceiver(&heard, false);
        attachPlayer(server, opponent, CLIENT, OWN);
        match()->setDiplomacyStatus(OWN, ENEMY, 4);
        match()->setDiplomacyStatus(OWN, ALLY, 2);
        match()->setDiplomacyStatus(OWN, TRUCE, 3);
        match()->setDiplomacyStatus(OWN, NEUTRAL, 1);
    }
    ~AIClientBattleTest() override
    {
        opponent.battleSource.removeReceiver(&heard);
        opponent.gameFlowSource.removeReceiver(&heard);
    }

    GameData* match() { return server.getGameData(); }
    SpaceUnit* unit(int32_t id, int32_t type, int32_t faction, int32_t system, float x, bool attacks = true)
    {
        auto* made = new SpaceUnit(id, type, faction, system, LOCATION_STARSYSTEM, Ogre::Vector3(x, 0.0f, 0.0f));
        made->commandMask = attacks ? (1u << UNITCOMMAND_ATTACK) | (1u << UNITCOMMAND_MOVE) : 0u;
        match()->addSpaceUnit(made, false);
        return made;
    }
    // A battle the opponent was told of and set up, running.
    BattleRecord* runningBattle(int32_t system, const std::set<int32_t>& factions)
    {
        BattleRecord* battle = server.addBattle(system, factions);
        tell(0, battle->id);
        tell(4, battle->id);
        battle->state = BattleRecord::STATE_RUNNING;
        return battle;
    }
    void tell(int channel, int battleId)
    {
        ValueMessage event(MSG_BATTLE_VALUE, -1, 3, -1, battleId);
        server.battleSource.sendToKey(event, channel, CLIENT);
    }

    OrderRecordingServer server;
    AIClient opponent{L"AIClient 1"};
    Heard heard;
};

TEST_F(AIClientBattleTest, EachEventItHearsMakesItSendWhatTheHandshakeNeeds)
{
    const struct {
        int channel;
        std::vector<std::string> sent;
    } cases[] = {
        {0, {"battle ch2 c4 o5 f1 b12"}}, // new battle: announced
        {1, {"ready c4"}},                 // no more battles
        {4, {"battle ch3 c4 o5 f1 b12"}}, // initialisation: ready
        {5, {"battle ch3 c4 o5 f1 b12"}}, // start: ready
        {7, {}},                           // pause: nothing
        {8, {}},                           // resume: nothing
        {6, {"ready c4"}},                 // end: ready, the battle forgotten
    };
    heard.take();
    for (const auto& c : cases) {
        tell(c.channel, 12);
        EXPECT_EQ(c.sent, heard.take()) << "channel " << c.channel;
        if (c.channel == 0)
            EXPECT_EQ(1u, opponent.getBattles().count(12));
        if (c.channel == 4)
            EXPECT_EQ(1u, opponent.unitCommandSource.getReceiverCount()) << "battle orders reach the server";
    }
    EXPECT_TRUE(opponent.getBattles().empty());
    EXPECT_EQ(0u, opponent.unitCommandSource.getReceiverCount());

    // Every phase is answered at once.
    server.setPhase(PHASE_STRATEGY_MAIN, true);
    EXPECT_EQ((std::vector<std::string>{"ready c4"}), heard.take());
}

TEST_F(AIClientBattleTest, ArmedUnitsAttackTheNearestEnemyOfTheirOwnBattleOnly)
{
    unit(10, SPACEUNIT_SPACESHIP, OWN, 5, 0.0f);
    unit(11, SPACEUNIT_STRUCTURE, OWN, 5, 100.0f);
    unit(12, SPACEUNIT_SPACESHIP, OWN, 5, 0.0f, false);      // cannot attack
    unit(13, SPACEUNIT_PLANET, OWN, 5, 0.0f);                 // not a fighting kind
    unit(20, SPACEUNIT_SPACESHIP, ENEMY, 5, 10.0f);
    unit(21, SPACEUNIT_SPACESHIP, ENEMY, 5, -10.0f);          // as near to 10 as 20: the lower id wins
    unit(23, SPACEUNIT_SPACESHIP, ENEMY, 5, 0.5f)->destroyed = true;
    unit(30, SPACEUNIT_SPACESHIP, ALLY, 5, 1.0f);
    unit(40, SPACEUNIT_SPACESHIP, TRUCE, 5, 1.0f);
    unit(50, SPACEUNIT_SPACESHIP, NEUTRAL, 5, 1.0f);
    unit(60, SPACEUNIT_SPACESHIP, -1, 5, 1.0f);
    unit(14, SPACEUNIT_DEEPSPACESTRUCTURE, OWN, 6, 0.0f);
    unit(22, SPACEUNIT_SPACESHIP, ENEMY, 6, 500.0f);
    unit(15, SPACEUNIT_SPACESHIP, OWN, 7, 0.0f);              // a battle without any enemy
    runningBattle(5, {OWN, ENEMY, ALLY, TRUCE});
    runningBattle(6, {OWN, ENEMY});
    runningBattle(7, {OWN, ALLY});

    opponent.update(0.1f);
    EXPECT_TRUE(server.takeOrders().empty()) << "only in battle_main";
    server.setPhase(PHASE_BATTLE_MAIN, true);
    opponent.update(0.1f);
    EXPECT_EQ((std::vector<std::string>{"c4 k4 q0 u10 t20", "c4 k4 q0 u11 t20", "c4 k4 q0 u14 t22"}),
              server.takeOrders());
    // The server's checks let the order through to the unit.
    const auto& queue = match()->getSpaceUnit(10)->getCommands();
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(UNITCOMMAND_ATTACK, queue.front().type);
    EXPECT_EQ(20, queue.front().targetID);
    // Units holding the very order get it no more: it was forwarded and logged again on every update.
    opponent.update(0.1f);
    EXPECT_TRUE(server.takeOrders().empty());
    // A unit whose order went (its target lost, an idle step) is ordered again; so is one whose nearest
    // enemy changed.
    match()->getSpaceUnit(10)->clearCommands();
    match()->getSpaceUnit(20)->destroyed = true;
    match()->getSpaceUnit(11)->setCommand(UNITCOMMAND_IDLE, -1, Ogre::Vector3::ZERO, -1);
    opponent.update(0.1f);
    EXPECT_EQ((std::vector<std::string>{"c4 k4 q0 u10 t21", "c4 k4 q0 u11 t21"}), server.takeOrders());
}

TEST_F(AIClientBattleTest, OnlyRunningBattlesAreFoughtAndADeletedBattleIsForgotten)
{
    unit(10, SPACEUNIT_SPACESHIP, OWN, 5, 0.0f);
    unit(20, SPACEUNIT_SPACESHIP, ENEMY, 5, 10.0f);
    BattleRecord* battle = runningBattle(5, {OWN, ENEMY});
    server.setPhase(PHASE_BATTLE_MAIN, true);
    battle->state = BattleRecord::STATE_INITIALISED;
    opponent.update(0.1f);
    EXPECT_TRUE(server.takeOrders().empty());
    battle->state = BattleRecord::STATE_RUNNING;
    opponent.update(0.1f);
    EXPECT_EQ(1u, server.takeOrders().size());

    server.clearBattles();
    opponent.update(0.1f);
    EXPECT_TRUE(server.takeOrders().empty());
    EXPECT_TRUE(opponent.getBattles().empty());
    EXPECT_FALSE(opponent.isHoldingReady());
}

// A battle without humans: the side reports itself done at once when none of its units can reach a hostile
// one (nothing armed, or only fixed units with every hostile out of their range); a side that can still
// close in waits for the full time, so that battles of unarmed ships end at once and armed ones are fought.
TEST_F(AIClientBattleTest, ASideThatCannotReachAHostileUnitIsDoneAtOnce)
{
    const auto ship = [this](int32_t id, int32_t faction, int32_t system, float x, uint32_t commands) {
        unit(id, SPACEUNIT_SPACESHIP, faction, system, x)->commandMask = commands;
    };
    const uint32_t ATTACKS = 1u << UNITCOMMAND_ATTACK;
    const uint32_t MOVES = 1u << UNITCOMMAND_MOVE;
    struct Case {
        const char* what;
        int32_t system;
        bool done;
    };
    ship(10, OWN, 5, 0.0f, MOVES);                    // unarmed colony ship against an armed enemy
    ship(20, ENEMY, 5, 50.0f, ATTACKS | MOVES);
    ship(11, OWN, 6, 0.0f, ATTACKS);                  // armed but fixed; the enemy far out of range
    ship(21, ENEMY, 6, 100000.0f, MOVES);
    ship(12, OWN, 7, 0.0f, ATTACKS | MOVES);          // armed and moving: closes in
    ship(22, ENEMY, 7, 100000.0f, MOVES);
    ship(13, OWN, 8, 0.0f, ATTACKS | MOVES);          // nothing hostile left
    ship(33, ALLY, 8, 10.0f, MOVES);
    const std::vector<Case> cases = {{"unarmed", 5, true},
                                     {"fixed, out of range", 6, true},
                                     {"can close in", 7, false},
                                     {"no hostile", 8, true}};
    std::map<int32_t, int> battleOf;
    for (const Case& each : cases)
        battleOf[each.system] = runningBattle(each.system, {OWN, each.system == 8 ? ALLY : ENEMY})->id;
    server.setPhase(PHASE_BATTLE_MAIN, true);
    heard.take();
    opponent.update(0.1f);
    const std::vector<std::string> sent = heard.take();
    for (const Case& each : cases) {
        const std::string done = "battle ch3 c4 o5 f1 b" + std::to_string(battleOf[each.system]);
        EXPECT_EQ(each.done, std::find(sent.begin(), sent.end(), done) != sent.end()) << each.what;
    }
    EXPECT_TRUE(opponent.isHoldingReady()) << "the armed side's battle still runs";
}

// At strategy_main the battles are over: an own ship whose queue holds only a battle's attacks and idle
// orders is stopped, so that it does not stand on that order for the rest of the match; a ship with a move
// in its queue, and a foreign ship, keep their orders.
TEST_F(AIClientBattleTest, StrategyClearsTheBattlesLeftoverOrdersFromOwnShips)
{
    const uint32_t ALL = (1u << UNITCOMMAND_ATTACK) | (1u << UNITCOMMAND_MOVE) | (1u << UNITCOMMAND_IDLE);
    const auto ship = [&](int32_t id, int32_t faction) {
        SpaceUnit* made = unit(id, SPACEUNIT_SPACESHIP, faction, 5, 0.0f);
        made->commandMask = ALL;
        match()->getFaction(faction)->registerSpaceUnit(made);
        return made;
    };
    ship(10, OWN)->addCommand(UNITCOMMAND_ATTACK, 20, Ogre::Vector3::ZERO, -1, false);
    ship(11, OWN)->addCommand(UNITCOMMAND_IDLE, -1, Ogre::Vector3::ZERO, -1, false);
    SpaceUnit* moving = ship(12, OWN);
    moving->addCommand(UNITCOMMAND_ATTACK, 20, Ogre::Vector3::ZERO, -1, false);
    moving->addCommand(UNITCOMMAND_MOVE, -1, Ogre::Vector3(5, 0, 0), -1, false);
    ship(20, ENEMY)->addCommand(UNITCOMMAND_ATTACK, 10, Ogre::Vector3::ZERO, -1, false);
    server.setPhase(PHASE_STRATEGY_MAIN, true);
    EXPECT_EQ((std::vector<std::string>{"c4 k0 q0 u1011 t-1"}), server.takeOrders());
    EXPECT_TRUE(match()->getSpaceUnit(10)->getCommands().empty());
    EXPECT_TRUE(match()->getSpaceUnit(11)->getCommands().empty());
    EXPECT_EQ(2u, match()->getSpaceUnit(12)->getCommands().size());
    EXPECT_EQ(1u, match()->getSpaceUnit(20)->getCommands().size());
}

} // namespace
