#pragma once
// Test helpers of the server core: a network front end that records what the server sends, a clock the test
// sets, participants that record the phases they are told (and answer ready when asked to), hand-built
// matches, and the wiring that registers a participant without the server's join code.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/AISystem.h"
#include "core/PhaseMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/SpaceUnit.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/ComputerOpponentLink.h"
#include "network/Server.h"
#include "network/ServerClock.h"
#include "network/ServerNetwork.h"
#include "network/SessionPlayer.h"
#include "network/VictoryMonitor.h"
#include "statistics/StatisticsManager.h"

// Every send as a short text: "139 f<faction> u<unit>", "140 u<unit> <destroyed>", "146 <seconds>",
// "178 c<client>", "201 f<faction>", "202 f<faction>".
class RecordingNetwork : public ServerNetwork {
public:
    void receivePackets() override { ++receives; }
    void sendSpaceUnit(int32_t factionId, const SpaceUnit& unit) override
    {
        sends.push_back("139 f" + std::to_string(factionId) + " u" + std::to_string(unit.id));
    }
    void sendRemoveSpaceUnit(int32_t unitId, bool destroyed) override
    {
        sends.push_back("140 u" + std::to_string(unitId) + " " + std::to_string(destroyed));
    }
    void sendRoundTimer(int32_t secondsLeft) override { sends.push_back("146 " + std::to_string(secondsLeft)); }
    void sendReadyState(int32_t clientId, bool) override { sends.push_back("178 c" + std::to_string(clientId)); }
    void sendFactionLost(int32_t factionId) override { sends.push_back("201 f" + std::to_string(factionId)); }
    void sendFactionWon(int32_t factionId) override { sends.push_back("202 f" + std::to_string(factionId)); }

    std::vector<std::string> takeSends() { return std::exchange(sends, {}); }

    int receives = 0;
    std::vector<std::string> sends;
};

class TestClock : public ServerClock {
public:
    double getMicroseconds() override { return microseconds; }
    int64_t getSeconds() override { return seconds; }
    void advance(double byMicroseconds, int64_t bySeconds)
    {
        microseconds += byMicroseconds;
        seconds += bySeconds;
    }

    double microseconds = 0.0;
    int64_t seconds = 1000;
};

// A participant that records each phase message (phase, round) and, when it answers, broadcasts a real ready
// message on its game-flow source.
class RecordingPlayer : public SessionPlayer {
public:
    explicit RecordingPlayer(bool answers = true, int isAI = 0) : SessionPlayer(L"player", isAI), answers(answers) {}

    bool phaseHook(PhaseMessage& message) override
    {
        phases.emplace_back(message.channel, message.value);
        if (answers)
            sayReady();
        return false;
    }
    void sayReady()
    {
        PlayerReadyMessage ready(mClientId);
        gameFlowSource.broadcast(ready, 0);
    }
    bool BattleListenerInitBattle(ValueMessage&) override
    {
        ++battleEvents;
        return false;
    }
    void onNotification3(GameMessage&) override { ++leaveMessages; }
    void onLobbyEvent(GameMessage&) override { ++lobbyEvents; }

    std::vector<int> phaseList() const
    {
        std::vector<int> list;
        for (const auto& entry : phases)
            list.push_back(entry.first);
        return list;
    }

    bool answers;
    std::vector<std::pair<int, int>> phases;
    int battleEvents = 0;
    int leaveMessages = 0;
    int lobbyEvents = 0;
};

// A server whose empty phase work can be watched: the tick times the battles get, a match made at the start
// of the game, and direct access to the victory monitor.
class TestServer : public Server {
public:
    using Server::Server;

    void startGame() override
    {
        if (!mGameData && makeMatch)
            attach(makeMatch());
    }
    void runBattles(float tickSeconds) override { ticks.push_back(tickSeconds); }
    bool BattleListenerSetParticipantFlag(ValueMessage&) override
    {
        ++battleRequests;
        return false;
    }
    void onNotification3(GameMessage&) override { ++leaveMessages; }

    void attach(GameData* match)
    {
        mGameData = match;
        match->setObserver(this);
    }
    void installMonitor(VictoryMonitor* monitor) { mVictoryMonitor = monitor; }
    using Server::addBattle;
    void runFinishInit() { finishInit(); }

    GameData* (*makeMatch)() = nullptr;
    std::vector<float> ticks;
    int battleRequests = 0;
    int leaveMessages = 0;
};

// A match with one faction per (id, race, slot status), no galaxy; the caller owns it.
struct FactionSpec {
    int id;
    int race;
    int slotStatus;
    int playerType;
};

inline GameData* makeMatch(const std::vector<FactionSpec>& factions, int roundLength = 0, int condition = 0)
{
    auto* parameters = new GameCreationParameters();
    parameters->clearFactionDefinitions();
    parameters->gameSettings.tacticalTurnLength = roundLength;
    parameters->gameSettings.winningCondition = condition;
    auto* match = new GameData("Server");
    match->initWithoutStream(parameters, nullptr);
    match->setGalaxy(new GalaxyData());
    for (const FactionSpec& spec : factions) {
        FactionDefinition definition;
        definition.id = spec.id;
        definition.name = L"faction " + std::to_wstring(spec.id);
        definition.race = spec.race;
        definition.slotStatus = spec.slotStatus;
        definition.playerType = spec.playerType;
        match->addFaction(new Faction(definition, match));
    }
    return match;
}

// Registers and attaches a participant the way the server's join code will: id, faction, both channel groups.
inline void attachPlayer(Server& server, SessionPlayer& player, int clientId, int factionId)
{
    player.mServer = &server;
    player.mClientId = clientId;
    player.mFactionId = factionId;
    server.registerPlayer(&player, factionId);
    player.connectLobbyChannels();
    player.connectGameChannels();
}

// A fresh mission manager per test (no mission: a free game), and no statistics records left behind.
class ServerCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }
    void TearDown() override
    {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }

    static void startMission(const std::string& id, int initPhase)
    {
        auto* mission = new Mission();
        mission->id = id;
        mission->initPhase = initPhase;
        MissionManager::getSingleton()->setMission(mission);
    }
};

// The same, with the computer opponents' server link installed (their system itself not started).
class ServerWithOpponentLinkTest : public ServerCoreTest {
protected:
    void SetUp() override
    {
        ServerCoreTest::SetUp();
        AISystem::installServerLink();
        AISystem::destroy();
    }
    void TearDown() override
    {
        AISystem::destroy();
        ComputerOpponentLink::install(nullptr);
        ServerCoreTest::TearDown();
    }
};

// The lobby's slot table of a server that has no match yet.
inline void setLobbySlots(Server& server, const std::vector<FactionSpec>& slots)
{
    GameCreationParameters* parameters = server.getGameCreationParameters();
    parameters->clearFactionDefinitions();
    for (const FactionSpec& spec : slots) {
        auto definition = parameters->addFactionDefinition(spec.id, spec.id, L"slot", spec.race, 0, 0, -1,
                                                           Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
        definition->slotStatus = spec.slotStatus;
        definition->playerType = spec.playerType;
    }
}

const int CLOSED = 0;
const int OPEN = 1;
const int OCCUPIED = 2;
const int HUMAN = 0;
const int AI_HARD = 1;
