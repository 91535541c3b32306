#pragma once
// Test helpers of the server's network front end: a server that records what reaches its listeners, scripted
// loopback clients speaking the game protocol through the transport peer, and a fixture that runs both with
// the per-user folder and the logs in a temporary folder. Every wait polls the peers in a short bounded loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/AISystem.h"
#include "core/DiplomacyMessage.h"
#include "core/PlayerProfile.h"
#include "core/TextMessage.h"
#include "core/xml/TempProfile.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/TechnologyMessage.h"
#include "missions/MissionManager.h"
#include "network/RefusalLog.h"
#include "network/BattleRecord.h"
#include "network/ComputerOpponentLink.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GamePhase.h"
#include "network/RakNetServer.h"
#include "network/RemoteClient.h"
#include "network/Server.h"
#include "statistics/StatisticsManager.h"
#include "support/FreeUdpPort.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

const int CLOSED = 0;
const int OPEN = 1;
const int OCCUPIED = 2;
const int HUMAN = 0;
const int AI_HARD = 1;

// A match with one faction per (id, race, slot status, player type) and an empty galaxy; the caller owns it.
inline GameData* makeMatch(const std::vector<std::vector<int>>& factions)
{
    auto* parameters = new GameCreationParameters();
    parameters->clearFactionDefinitions();
    auto* match = new GameData("Server");
    match->initWithoutStream(parameters, nullptr);
    match->setGalaxy(new GalaxyData());
    for (const std::vector<int>& spec : factions) {
        FactionDefinition definition;
        definition.id = spec[0];
        definition.name = L"faction " + std::to_wstring(spec[0]);
        definition.race = spec[1];
        definition.slotStatus = spec[2];
        definition.playerType = spec[3];
        match->addFaction(new Faction(definition, match));
    }
    return match;
}

// A server whose listeners record what the front end hands them (events with their ids, chat lines, layout
// requests), with direct access to its match and phase for the tests.
class RecordingServer : public Server {
public:
    using Server::Server;

    bool ChatListenerRoute(TextMessage& message) override
    {
        chat.push_back(message.text);
        return false;
    }
    void technologyHook(TechnologyMessage& message) override { technologies.push_back({message.firstId, message.channel}); }
    bool diplomacyHook(DiplomacyMessage& message) override
    {
        diplomacy.push_back({message.firstId, message.party1});
        return false;
    }
    void onSliderChange(PlanetSliderChangeMessage& message) override { sliders.push_back({message.firstId, message.channel}); }
    void onShipLayoutAdded(SpaceshipLayout*, const std::string&, int32_t factionId, const std::string&) override
    {
        layouts.push_back(factionId);
    }
    void onShipLayoutRemoved(int32_t, int32_t factionId) override { layouts.push_back(factionId); }
    void handleSelfDestruct(int32_t unitId, int clientId) override { selfDestructs.push_back({unitId, clientId}); }
    bool BattleListenerFactionRetreated(ValueMessage& message) override
    {
        retreats.push_back({message.firstId, message.value1, message.secondId});
        return false;
    }
    void addBattle(int id, BattleRecord* battle) { mBattles[id] = battle; }

    void attach(GameData* match)
    {
        mGameData = match;
        match->setObserver(this);
    }
    void forcePhase(int phase) { mPhase = phase; }
    void runStartGame() { startGame(); }
    void runInitServices() { initServices(); }
    void runSendInitialGameData() { sendInitialGameData(); }
    RakNetServer* frontEnd() const { return dynamic_cast<RakNetServer*>(mNetwork); }

    std::vector<std::wstring> chat;
    std::vector<std::pair<int, int>> technologies;
    std::vector<std::pair<int, int>> diplomacy;
    std::vector<std::pair<int, int>> sliders;
    std::vector<int> layouts;
    std::vector<std::pair<int, int>> selfDestructs;
    std::vector<std::vector<int>> retreats;
};

// One player's process as far as the protocol goes: a transport peer connected to the server, the packets
// it got, and small writers for what it sends.
class ScriptedClient {
public:
    ScriptedClient() { peer.start(0, 1); }

    bool connect(uint16_t port) { return peer.connect("127.0.0.1", port, std::string(), 12, 200); }
    void poll()
    {
        TransportPacket packet;
        while (peer.receive(packet)) {
            if (!packet.data.empty() && packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
                serverConnection = packet.connection;
            got.push_back(std::move(packet));
        }
    }
    void send(const BitStream& stream) { peer.send(stream, server()); }
    void sendInit(const std::wstring& name, int64_t token = 0)
    {
        BitStream stream;
        ConnectionPayloads::writeClientInit(stream, name, token);
        send(stream);
    }
    // The connection to the server (the first accepted one).
    ConnectionId server() const { return serverConnection; }
    std::vector<uint8_t> ids() const
    {
        std::vector<uint8_t> result;
        for (const TransportPacket& packet : got)
            if (!packet.data.empty())
                result.push_back(packet.data[0]);
        return result;
    }
    int count(uint8_t id) const
    {
        const std::vector<uint8_t> all = ids();
        return static_cast<int>(std::count(all.begin(), all.end(), id));
    }
    bool has(uint8_t id) const { return count(id) > 0; }
    // The last packet of that id as a stream at its start (empty when none came).
    BitStream last(uint8_t id) const
    {
        for (auto it = got.rbegin(); it != got.rend(); ++it)
            if (!it->data.empty() && it->data[0] == id)
                return BitStream(it->data.data(), it->data.size());
        return BitStream();
    }
    void forget() { got.clear(); }

    TransportPeer peer;
    std::vector<TransportPacket> got;
    ConnectionId serverConnection = UNASSIGNED_CONNECTION_ID;
};

// A multiplayer (or single-player) server on a free port with its front end started, scripted clients, and
// the pump that moves packets both ways.
class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        AISystem::installServerLink();
        AISystem::destroy();
    }
    void TearDown() override
    {
        clients.clear();
        // The server's shutdown waits for its notices to be answered: let it see the clients go first.
        TransportPeer* peer = server && server->frontEnd() ? server->frontEnd()->getPeer() : nullptr;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (peer && peer->connectionCount() > 0 && std::chrono::steady_clock::now() < end) {
            server->frontEnd()->receivePackets();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server.reset();
        AISystem::destroy();
        ComputerOpponentLink::install(nullptr);
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }

    // Starts a server on a free port; slots as (id, status, type).
    int startServer(bool multiplayer, const std::vector<std::vector<int>>& slots = {{0, OPEN, HUMAN}, {1, OPEN, HUMAN}})
    {
        server = std::make_unique<RecordingServer>(multiplayer, true);
        // Each line a peer causes reads the clock an interval after the one before: these tests read every line.
        server->getRefusalLog().setClock([this] { return refusalClock += RefusalLog::INTERVAL; });
        setSlots(slots);
        profileRecord.serverPort = freeUdpPort();
        server->setPlayerProfile(&profileRecord);
        const int result = server->start(nullptr);
        return result;
    }
    void setSlots(const std::vector<std::vector<int>>& slots)
    {
        GameCreationParameters* parameters = server->getGameCreationParameters();
        parameters->clearFactionDefinitions();
        for (const std::vector<int>& slot : slots) {
            auto definition = parameters->addFactionDefinition(slot[0], slot[0], L"slot", 0, 0, 0, -1,
                                                               Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
            definition->slotStatus = slot[1];
            definition->playerType = slot[2];
        }
    }
    uint16_t port() const { return server->frontEnd()->getBoundPort(); }

    // Pumps the server and every client until the condition holds or two seconds pass.
    bool pumpUntil(const std::function<bool()>& done, int milliseconds = 2000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            server->frontEnd()->receivePackets();
            for (auto& client : clients)
                client->poll();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // A short settle that lets late packets arrive, for the checks that something did not happen.
    void settle() { pumpUntil([] { return false; }, 60); }
    // Runs the server's frames; the client is ready in the lobby (a loaded match's too) and answers each phase it is told.
    bool playUntil(ScriptedClient& client, int phase)
    {
        BitStream lobbyReady;
        GameFlowPayloads::writeGameflowReady(lobbyReady, 0);
        client.send(lobbyReady);
        size_t answered = 0;
        return pumpUntil([&] {
            server->update(0.1f);
            for (; answered < client.got.size(); ++answered) {
                const TransportPacket& packet = client.got[answered];
                if (packet.data.empty() || packet.data[0] != ID_PHASE_MSG)
                    continue;
                BitStream ready;
                GameFlowPayloads::writeGameflowReady(ready, 0);
                client.send(ready);
            }
            return server->getPhase() == phase;
        }, 5000);
    }

    ScriptedClient& connectClient()
    {
        clients.push_back(std::make_unique<ScriptedClient>());
        ScriptedClient& client = *clients.back();
        EXPECT_TRUE(client.connect(port()));
        EXPECT_TRUE(pumpUntil([&] { return client.server() != UNASSIGNED_CONNECTION_ID; }));
        return client;
    }
    // Connects and joins; waits for the server's answer (134 or 181).
    ScriptedClient& join(const std::wstring& name, bool withToken = false)
    {
        ScriptedClient& client = connectClient();
        client.sendInit(name, withToken ? server->getHostToken() : 0);
        EXPECT_TRUE(pumpUntil([&] { return client.has(ID_CLIENT_ID_MSG) || client.has(ID_SERVER_FULL_MSG); }));
        return client;
    }
    ConnectionPayloads::ClientIdInfo idOf(const ScriptedClient& client) const
    {
        ConnectionPayloads::ClientIdInfo info;
        BitStream stream = client.last(ID_CLIENT_ID_MSG);
        ConnectionPayloads::readClientId(stream, info);
        return info;
    }
    static bool logged(const std::string& line)
    {
        const std::vector<std::string> lines = TempProfile::logLines("logNetwork.txt");
        for (const std::string& entry : lines)
            if (entry.find(line) != std::string::npos)
                return true;
        return false;
    }

    TempProfile profile{true};
    PlayerProfile profileRecord;
    std::unique_ptr<RecordingServer> server;
    double refusalClock = 0.0;
    std::vector<std::unique_ptr<ScriptedClient>> clients;
};
