#pragma once
// Test helpers of the server's battles: a server whose battle steps tests call directly (battles planned by the
// test instead of found by the movement), a front end that also takes the battle physics' messages, and
// participants that record every battle event and may answer inside the server's call.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/BattleListener.h"
#include "core/ValueMessage.h"
#include "network/BattleRecord.h"
#include "network/Server.h"
#include "network/SessionPlayer.h"
#include "server/ServerTestSupport.h"
#include "core/xml/TempProfile.h"
#include "network/GamePhase.h"
#include "ships/BattleOutlet.h"
#include "ships/BulletDatas.h"

const int ORIGIN_IN_PROCESS = 2;
const int ORIGIN_SERVER = 3;
const int ORIGIN_NETWORK = 5;

// One battle event as a participant got it.
struct BattleEvent {
    int channel;
    int client;
    int origin;
    int faction;
    int battle;

    bool operator==(const BattleEvent& other) const
    {
        return channel == other.channel && client == other.client && origin == other.origin &&
               faction == other.faction && battle == other.battle;
    }
};

inline std::ostream& operator<<(std::ostream& out, const BattleEvent& event)
{
    return out << "{ch" << event.channel << " c" << event.client << " o" << event.origin << " f" << event.faction
               << " b" << event.battle << "}";
}

// An event the server makes for a battle: client -1 and faction -1 unless given.
inline BattleEvent fromServer(int channel, int battle, int client = -1, int faction = -1)
{
    return {channel, client, ORIGIN_SERVER, faction, battle};
}

// The battle map's owner with its battle steps open to the tests. detectBattles creates the planned battles.
class BattleServer : public Server {
public:
    using Server::Server;

    void detectBattles() override
    {
        for (const auto& plan : planned)
            addBattle(plan.first, plan.second);
    }
    void endBattle(BattleRecord& battle) override
    {
        ended.push_back(battle.id);
        Server::endBattle(battle);
    }
    void sendStatistics() override { ++statisticsSent; }

    void beginBattlePhase() { startBattlePhase(); }
    void tickBattles(float seconds = 0.1f) { runBattles(seconds); }
    BattleRecord* add(int starsystemId, const std::set<int32_t>& factions) { return addBattle(starsystemId, factions); }
    BattleRecord* battle(int battleId) const { return findBattle(battleId); }
    void forcePhase(int phase) { mPhase = phase; }
    // A request as the receive loop hands it over: the sender's client and faction, the battle from the body.
    void fromNetwork(int clientId, int factionId, int battleId, int channel)
    {
        ValueMessage event(MSG_BATTLE_VALUE, clientId, ORIGIN_NETWORK, factionId, battleId);
        event.channel = channel;
        static_cast<BattleListener*>(this)->handleMessage(event);
    }
    std::vector<int> battleIds() const
    {
        std::vector<int> ids;
        for (const auto& entry : getBattles())
            ids.push_back(entry.first);
        return ids;
    }
    std::vector<int> membershipsOf(int clientId) const
    {
        const auto found = getBattleMemberships().find(clientId);
        return found == getBattleMemberships().end() ? std::vector<int>() : found->second;
    }

    std::vector<std::pair<int, std::set<int32_t>>> planned;
    std::vector<int> ended;
    int statisticsSent = 0;
};

// The recording front end that also takes what the battle physics sends.
class BattleNetwork : public RecordingNetwork, public BattleOutlet {
public:
    void sendToClient(int, const BitStream&) override { ++physicsMessages; }
    void broadcast(const BitStream&) override { ++physicsMessages; }

    int physicsMessages = 0;
};

// A participant that records every battle event and, when given an answer, runs it inside the server's send.
class BattlePlayer : public SessionPlayer {
public:
    using Answer = std::function<void(BattlePlayer&, const BattleEvent&)>;

    explicit BattlePlayer(int isAI = 0) : SessionPlayer(L"battle player", isAI) {}

    bool BattleListenerNewBattle(ValueMessage& message) override { return record(message); }
    bool BattleListenerNoMoreBattles(ValueMessage& message) override { return record(message); }
    bool BattleListenerReadyToRumble(ValueMessage& message) override { return record(message); }
    bool BattleListenerSetParticipantFlag(ValueMessage& message) override { return record(message); }
    bool BattleListenerInitBattle(ValueMessage& message) override { return record(message); }
    bool BattleListenerStartBattle(ValueMessage& message) override { return record(message); }
    bool BattleListenerPauseBattle(ValueMessage& message) override { return record(message); }
    bool BattleListenerResumeBattle(ValueMessage& message) override { return record(message); }
    bool BattleListenerEndBattle(ValueMessage& message) override { return record(message); }
    bool BattleListenerFactionRetreated(ValueMessage& message) override { return record(message); }

    // A request to the server on this participant's own battle source, as a participant in this process
    // makes it.
    void request(int channel, int battleId)
    {
        ValueMessage event(MSG_BATTLE_VALUE, mClientId, ORIGIN_IN_PROCESS, mFactionId, battleId);
        battleSource.sendToKey(event, channel, -1);
    }
    std::vector<BattleEvent> onChannel(int channel) const
    {
        std::vector<BattleEvent> found;
        for (const BattleEvent& event : events)
            if (event.channel == channel)
                found.push_back(event);
        return found;
    }
    std::vector<int> channels() const
    {
        std::vector<int> found;
        for (const BattleEvent& event : events)
            found.push_back(event.channel);
        return found;
    }
    std::vector<BattleEvent> take() { return std::exchange(events, {}); }

    std::vector<BattleEvent> events;
    Answer answer;

private:
    bool record(const ValueMessage& message)
    {
        const BattleEvent event{message.channel, message.firstId, message.secondId, message.value1, message.value2};
        events.push_back(event);
        if (answer)
            answer(*this, event);
        return false;
    }
};

inline bool logged(const std::string& line)
{
    const auto lines = TempProfile::logLines("logNetwork.txt");
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline bool contains(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Factions 0 to 3, one participant each: `first` (client 0, faction 0) and `bystander` (client 1, faction 1)
// are in this process, `remote` (client 2, faction 2) sends its requests through the receive loop, and
// `computer` (client 3, faction 3) is a computer player. The planned battle is between factions 0 and 2.
class BattleServerTest : public ServerCoreTest {
protected:
    static constexpr int SYSTEM = 1;

    void SetUp() override
    {
        ServerCoreTest::SetUp();
        server = std::make_unique<BattleServer>(
            makeMatch({{0, 0, OCCUPIED, HUMAN}, {1, 1, OCCUPIED, HUMAN}, {2, 2, OCCUPIED, HUMAN},
                       {3, 0, OCCUPIED, AI_HARD}}),
            true);
        network = new BattleNetwork();
        server->setNetwork(network);
        attachPlayer(*server, first, 0, 0);
        attachPlayer(*server, bystander, 1, 1);
        attachPlayer(*server, remote, 2, 2);
        attachPlayer(*server, computer, 3, 3);
    }
    void TearDown() override
    {
        for (BattlePlayer* player : {&first, &bystander, &remote, &computer})
            player->answer = nullptr;
        ServerCoreTest::TearDown();
    }

    // One battle of factions 0 and 2 found by the battle phase; every participant's log emptied.
    int openBattle(const std::set<int32_t>& factions = {0, 2})
    {
        server->planned = {{SYSTEM, factions}};
        const std::vector<int> before = server->battleIds();
        server->beginBattlePhase();
        clearEvents();
        for (int id : server->battleIds())
            if (!contains(before, id))
                return id;
        ADD_FAILURE() << "no battle opened";
        return -1;
    }
    void announce(int battleId)
    {
        first.request(2, battleId);
        server->fromNetwork(2, 2, battleId, 2);
    }
    void reportReady(int battleId)
    {
        first.request(3, battleId);
        server->fromNetwork(2, 2, battleId, 3);
    }
    // Through initialisation and the paused start; the phase is battle_main.
    int pausedBattle()
    {
        const int id = openBattle();
        announce(id);
        server->tickBattles();
        reportReady(id);
        server->tickBattles();
        server->forcePhase(PHASE_BATTLE_MAIN);
        clearEvents();
        return id;
    }
    int runningBattle()
    {
        const int id = pausedBattle();
        server->fromNetwork(2, 2, id, 8);
        clearEvents();
        return id;
    }
    void clearEvents()
    {
        for (BattlePlayer* player : {&first, &bystander, &remote, &computer})
            player->take();
    }
    BattleRecord& record(int battleId)
    {
        BattleRecord* battle = server->battle(battleId);
        EXPECT_NE(battle, nullptr);
        static BattleRecord none;
        return battle ? *battle : none;
    }

    TempProfile profile{true};
    std::unique_ptr<BattleServer> server;
    BattleNetwork* network = nullptr;
    BattlePlayer first;
    BattlePlayer bystander;
    BattlePlayer remote;
    BattlePlayer computer{AI_HARD};
};

