/*
 * Tests drive a Server subclass whose outward calls end as short texts in vectors, so results are
 * compared as lists of strings instead of decoded packets. SetUp builds the match, server, network
 * and players in that order. A test then adds ships, calls a handler and reads the network's
 * sends, the server's placements, a player's heard list or a unit's command queue. Unqueued group
 * moves loop back: the placement override posts one order per ship into the server's own listener,
 * and those orders reach the same queues and the same list of sends.
 */
#pragma once
// The world of the command-handler tests: the ship world's hull and components, a server holding a match
// with factions 0, 1 and 2 (0 and 1 on team 5), players attached as clients 10 (faction 0), 11 (faction 0)
// and 12 (faction 1), a front end that records every send as a short text, recording services and a group
// placement that records its groups and posts one move order per ship, as the move planner does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/DiplomacyManager.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/TEchnologyManager.h"
#include "motion/ShipWorld.h"
#include "network/BattleRecord.h"
#include "network/Server.h"
#include "network/ServerNetwork.h"
#include "server/ServerTestSupport.h"
#include "ships/BulletDatas.h"
#include "ships/MoveUnitsMessage.h"
#include "transport/BitStream.h"

// Compares whole lines, so a log line with extra text before or after the expected one does not
// count as found.
inline bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Keeps the order of the ids and does not sort or drop duplicates: {20, 21} gives "20,21" and an
// empty list gives "". The comma depends on the text so far being empty, which is why the first id
// gets none.
inline std::string idList(const std::vector<int32_t>& ids)
{
    std::string text;
    for (int32_t id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Sends as text: "141 k<kind> q<queued> f<front> u<ids>", "140 u<unit> <destroyed>", "131 f<first id>",
// "152 f<faction> c<channel>", "182 f<faction>", "153 l<layout> f<faction> r<replaced>", "154 l<layout>
// f<faction>", "167" (the bytes are kept), "172 u<unit>", "173 u<unit>", "175 g<gate> f<faction> <locked>",
// "191 u<unit>", "192 u<unit> <capacity>".
class HandlerNetwork : public ServerNetwork {
public:
    void receivePackets() override {}
    void sendSpaceUnit(int32_t, const SpaceUnit&) override {}
    // A bool goes through to_string as an int, so the flag reads 1 or 0: a destroyed unit 22 gives
    // "140 u22 1".
    void sendRemoveSpaceUnit(int32_t unitId, bool destroyed) override
    {
        add("140 u" + std::to_string(unitId) + " " + std::to_string(destroyed));
    }
    void sendRoundTimer(int32_t) override {}
    void sendReadyState(int32_t, bool) override {}
    void sendFactionLost(int32_t) override {}
    void sendFactionWon(int32_t) override {}
    // One message makes one line however many units it names. An order for two ships reads
    // "u20,21", while two orders of one ship each give two lines, so tests can tell a group order
    // from placed single ones.
    void sendMoveUnits(const MoveUnitsMessage& order) override
    {
        add("141 k" + std::to_string(order.commandKind) + " q" + std::to_string(order.queued) + " f" +
            std::to_string(order.flag2) + " u" + idList(order.unitIds));
    }
    void sendNetworkCommand(const NetworkCommand& command) override
    {
        add("131 f" + std::to_string(command.firstId) + " o" + std::to_string(command.secondId));
    }
    void sendTechnologyEvent(const TechnologyMessage& event) override
    {
        add("152 f" + std::to_string(event.firstId) + " c" + std::to_string(event.channel));
    }
    void sendPlanetSlider(const PlanetSliderChangeMessage& event) override
    {
        add("182 f" + std::to_string(event.firstId));
    }
    void sendAddShipLayout(const SpaceshipLayout& layout, const std::string&, int32_t factionId,
                           const std::string& replacedId) override
    {
        add("153 l" + std::to_string(layout.id) + " f" + std::to_string(factionId) + " r" + replacedId);
    }
    void sendRemoveShipLayout(int32_t layoutId, int32_t factionId) override
    {
        add("154 l" + std::to_string(layoutId) + " f" + std::to_string(factionId));
    }
    // The text holds just the first byte as a decimal number, or "0" for an empty stream, where
    // there is no byte to read. The content itself has to be checked through broadcasts.
    void broadcast(const BitStream& stream) override
    {
        add(std::to_string(stream.getNumberOfBytesUsed() > 0 ? stream.getData()[0] : 0));
        // The bytes are copied because the stream belongs to the caller and may be gone once the
        // call returns.
        broadcasts.emplace_back(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
        // The byte count cannot tell how much of the last byte is in use, so the exact bit length
        // is kept at the same index as the bytes.
        broadcastBits.push_back(stream.getNumberOfBitsUsed());
    }
    void sendHitpoints(const SpaceUnit& unit) override { add("172 u" + std::to_string(unit.id)); }
    void sendUnitDocking(const SpaceUnit& unit, const Ogre::Vector3&, const Ogre::Quaternion&) override
    {
        add("173 u" + std::to_string(unit.id));
    }
    // The last flag is not part of the text, so two calls that differ in it alone look the same to
    // a test.
    void sendStargateLock(int32_t gateId, int32_t factionId, bool locked, bool) override
    {
        add("175 g" + std::to_string(gateId) + " f" + std::to_string(factionId) + " " + std::to_string(locked));
    }
    void sendAsteroidUpdate(const SpaceUnit& asteroid) override { add("191 u" + std::to_string(asteroid.id)); }
    void sendShield(int32_t unitId, int32_t capacity) override
    {
        add("192 u" + std::to_string(unitId) + " " + std::to_string(capacity));
    }

    // Hands over the lines and leaves the list empty, so a second call returns just what was sent
    // in between. The two broadcast lists are not emptied here and go on growing through the test.
    std::vector<std::string> take() { return std::exchange(sends, {}); }

    // One list for the different kinds of send, in call order, so comparing it also checks the
    // order between them.
    std::vector<std::string> sends;
    std::vector<std::vector<uint8_t>> broadcasts;
    std::vector<size_t> broadcastBits;

private:
    void add(const std::string& text) { sends.push_back(text); }
};

// A participant that records the chat lines, diplomacy and construction events the server hands it.
class ListeningPlayer : public SessionPlayer {
public:
    ListeningPlayer() : SessionPlayer(L"listener", 0) {}
    bool ChatListenerShow(TextMessage& message) override
    {
        heard.push_back("chat o" + std::to_string(message.secondId) + " from" + std::to_string(message.firstId));
        return false;
    }
    bool diplomacyHook(DiplomacyMessage& message) override
    {
        heard.push_back("diplomacy o" + std::to_string(message.secondId));
        return false;
    }
    bool networkCommandHook(NetworkCommand& command) override
    {
        heard.push_back("command o" + std::to_string(command.secondId));
        return false;
    }
    // Chat, diplomacy and commands share this list, so their relative order can be checked too.
    std::vector<std::string> heard;
};

// Each service records what reaches it: "<origin> f<first id> c<channel>".
class RecordingResearch : public TEchnologyManager {
public:
    // The base class is not called, so a message is noted here and has no effect on research.
    void technologyHook(TechnologyMessage& message) override
    {
        got.push_back(std::to_string(message.secondId) + " f" + std::to_string(message.firstId) + " c" +
                      std::to_string(message.channel));
    }
    std::vector<std::string> got;
};

class RecordingConstruction : public PlanetConstructionManager {
public:
    bool networkCommandHook(NetworkCommand& command) override
    {
        got.push_back(std::to_string(command.secondId) + " f" + std::to_string(command.firstId) + " c" +
                      std::to_string(command.channel));
        return true;
    }
    std::vector<std::string> got;
};

// The text ends after the first id; no channel is written for slider changes.
class RecordingEconomy : public EconomyManager {
public:
    void onSliderChange(PlanetSliderChangeMessage& message) override
    {
        got.push_back(std::to_string(message.secondId) + " f" + std::to_string(message.firstId));
    }
    std::vector<std::string> got;
};

class RecordingDiplomacy : public DiplomacyManager {
public:
    using DiplomacyManager::DiplomacyManager;
    // Here the number after f is party1, not a first id, and no channel follows.
    bool diplomacyHook(DiplomacyMessage& message) override
    {
        got.push_back(std::to_string(message.secondId) + " f" + std::to_string(message.party1));
        return false;
    }
    std::vector<std::string> got;
};

class HandlerServer : public Server {
public:
    HandlerServer() : Server(false, true) {}
    // This body runs before the destructor of Server, which therefore finds null pointers and
    // cannot delete objects that the test owns.
    ~HandlerServer() override
    {
        // The services belong to the test.
        mConstructionManager = nullptr;
        mResearchService = nullptr;
        mEconomyService = nullptr;
        mDiplomacyManager = nullptr;
    }
    // Has to run before addBattleOver, which passes mGameData on to the battle's physics.
    void attach(GameData* match)
    {
        mGameData = match;
        match->setObserver(this);
    }
    // SetUp does not call this, so a test that wants to see what reaches the services does so
    // itself. The pointers are stored as they are, and the four objects must stay alive for as
    // long as the server may use them.
    void useServices(RecordingConstruction* construction, RecordingResearch* research, RecordingEconomy* economy,
                     RecordingDiplomacy* diplomacy)
    {
        mConstructionManager = construction;
        mResearchService = research;
        mEconomyService = economy;
        mDiplomacyManager = diplomacy;
    }
    // The server's map owns the record.
    BattleRecord* addBattleOver(int32_t starsystemId)
    {
        auto* battle = new BattleRecord(1, starsystemId, std::set<int32_t>{0, 1}, false, 1000.0f, -1.0f, false);
        battle->state = BattleRecord::STATE_RUNNING;
        // The physics takes a pointer to the record that holds it, so the record has to exist
        // first.
        battle->physics = std::make_unique<BulletDatas>(mGameData, battle, nullptr);
        mBattles[battle->id] = battle;
        return battle;
    }

    // "<kind>: <ids of the group>" per planned group.
    std::vector<std::string> placements;

protected:
    // Notes the group before posting anything, then sends the orders in group order. Ships 20 and
    // 21 with kind 1 give the placement "1: 20,21" and then the sends "141 k1 q0 f0 u20" and "141
    // k1 q0 f0 u21".
    void placeMoveGroup(const std::vector<Spaceship*>& group, int32_t kind, const MoveUnitsMessage& order,
                        SpaceUnit*, int32_t senderId) override
    {
        std::vector<int32_t> ids;
        for (const Spaceship* ship : group)
            ids.push_back(ship->id);
        placements.push_back(std::to_string(kind) + ": " + idList(ids));
        for (const Spaceship* ship : group) {
            // Uses the kind passed in, not order.commandKind: a build order is placed with kind 1
            // and so posts moves. The posted order is unqueued and keeps just the target position;
            // a target unit is not carried over.
            MoveUnitsMessage posted = MoveUnitsMessage::createToPosition(senderId, false, ship->id, kind,
                                                                        order.targetPosition, -1, -1, false);
            // The listener applies and publishes the order at once, so the moves are already in
            // the queues when the handler goes on to append a build or repair behind them.
            static_cast<UnitCommandListener*>(this)->handleMessage(posted);
        }
    }
};

class HandlerWorld : public ShipWorld {
protected:
    static constexpr int32_t SYSTEM = 1;

    void SetUp() override
    {
        ShipWorld::SetUp();
        // Done here as well as in TearDown, so an instance left by another test cannot carry its
        // state into this one.
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        server = std::make_unique<HandlerServer>();
        match = makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 0, OCCUPIED, HUMAN}, {2, 0, OCCUPIED, HUMAN}});
        match->getFaction(0)->teamID = 5;
        match->getFaction(1)->teamID = 5;
        // A team of its own makes faction 2 the outsider beside the allied pair.
        match->getFaction(2)->teamID = 6;
        server->attach(match);
        network = new HandlerNetwork();
        server->setNetwork(network);
        for (auto& player : players)
            player = std::make_unique<ListeningPlayer>();
        // The order tests compare the complete list of sends without emptying it first, so neither
        // this setup nor addShip may leave a send behind.
        attachPlayer(*server, *players[0], 10, 0);
        attachPlayer(*server, *players[1], 11, 0);
        attachPlayer(*server, *players[2], 12, 1);
    }
    void TearDown() override
    {
        for (auto& player : players)
            player.reset();
        // The server observes the match, so it goes before ShipWorld takes its world down.
        server.reset();
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        ShipWorld::TearDown();
    }

    // A ship of the engine layout in the star system, taking every command kind; the match owns it.
    Spaceship* addShip(int32_t id, int32_t faction, const Ogre::Vector3& at = Ogre::Vector3::ZERO)
    {
        // The layout's address stays valid for the whole test, because engineLayout keeps the
        // object in plainLayout.
        auto* made = new Spaceship(id, SPACEUNIT_SPACESHIP, faction, SYSTEM, at, &engineLayout());
        // With every bit set, a refusal in a test comes from the order, the owner or the unit's
        // state and not from what the ship can do.
        made->commandMask = ~0u;
        match->addSpaceUnit(made, false);
        return made;
    }
    const SpaceshipLayout& engineLayout()
    {
        if (!plainLayout)
            plainLayout = std::make_unique<SpaceshipLayout>(layoutWith({engine}));
        return *plainLayout;
    }
    // The kinds of the unit's queued commands, first first.
    std::vector<int32_t> queueOf(int32_t unitId) const
    {
        std::vector<int32_t> kinds;
        // An id that is not in the match gives an empty list, just like an idle unit, so an
        // expected {} does not prove that the unit exists.
        if (const SpaceUnit* unit = match->getSpaceUnit(unitId))
            for (const UnitCommand& command : unit->getCommands())
                kinds.push_back(command.type);
        return kinds;
    }

    std::unique_ptr<HandlerServer> server;
    GameData* match = nullptr;
    HandlerNetwork* network = nullptr;
    // Index 0 is client 10, index 1 client 11 and index 2 client 12.
    std::unique_ptr<ListeningPlayer> players[3];
    std::unique_ptr<SpaceshipLayout> plainLayout;
};
