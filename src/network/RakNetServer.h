#pragma once
// The server's network front end: the game connections on a reliable-UDP peer (and, for LAN games, a second
// peer that answers discovery pings), the receive loop that turns each player's messages into calls on the
// server's listeners with the sender's identity taken from its connection, and the send helpers and message
// writers. Owned by the Server, which creates it when it starts networking; it creates, removes and deletes
// the RemoteClient of each connection.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "network/ServerNetwork.h"
#include "ships/BattleOutlet.h"
#include "transport/TransportPacket.h"

class BitStream;
class DiplomacyMessage;
class Faction;
class FactionDefinition;
class GameCreationParameters;
class GameData;
class NetworkCommand;
class PlanetSliderChangeMessage;
class PlayerProfile;
class RemoteClient;
class Server;
class SpaceshipLayout;
class TechnologyMessage;
class TransportPeer;

class RakNetServer : public ServerNetwork, public BattleOutlet {
public:
    static constexpr uint16_t DEFAULT_PORT = 43210;
    static constexpr uint16_t LOWEST_PORT = 1025;
    static constexpr size_t MULTIPLAYER_CONNECTIONS = 8;
    static constexpr size_t SINGLE_PLAYER_CONNECTIONS = 1;
    static constexpr uint32_t TIMEOUT_MS = 15000;
    static constexpr uint32_t SHUTDOWN_BLOCK_MS = 500;
    // The chat channel of the server's own lines.
    static constexpr int32_t SYSTEM_CHAT_CHANNEL = 3;
    // The per-user temporary savegame, as the savegame writer names it.
    static const char* const TEMP_SAVEGAME_NAME;

    explicit RakNetServer(Server* server);
    // Removes and deletes every remaining remote player, then shuts both peers down.
    ~RakNetServer() override;
    RakNetServer(const RakNetServer&) = delete;
    RakNetServer& operator=(const RakNetServer&) = delete;

    // Starts the peers: 0, or 5 when the port is in use in multiplayer, or the transport's start result.
    // The profile gives the port of a multiplayer game (null: 43210).
    int start(bool enableLanAnswering, const std::string* password, const PlayerProfile* profile);

    // The server interface's sends.
    void receivePackets() override;
    void sendSpaceUnit(int32_t factionId, const SpaceUnit& unit) override;
    void sendRemoveSpaceUnit(int32_t unitId, bool destroyed) override;
    void sendRoundTimer(int32_t secondsLeft) override;
    void sendReadyState(int32_t clientId, bool ready) override;
    void sendFactionLost(int32_t factionId) override;
    void sendFactionWon(int32_t factionId) override;
    void sendClientInfo(int32_t clientId, int32_t factionId) override;
    void sendGameCreationParametersToAll() override;
    void sendClientListToAll() override;
    void sendGameData(const GameData& match, int32_t factionId) override;
    void sendFactionTechData(const Faction& faction) override;
    void sendKnownStarsystems(const Faction& faction) override;
    void setLanResponse(const BitStream& stream) override;
    void dropRemoteClients() override;

    // ---- match-state sends (RakNetServerUnits.cpp) ----
    // 141 to the faction of the order's first unit; nothing for an order without units or whose first unit is
    // not in the match.
    void sendMoveUnits(const MoveUnitsMessage& order) override;
    // To the factions knowing the unit: 142, 143, 132, 172, 192, 173, 191, 196.
    void sendUnitRoute(const SpaceUnit& unit) override;
    void sendUnitState(const SpaceUnit& unit) override;
    void sendStructureProgress(const SpaceUnit& structure) override;
    void sendHitpoints(const SpaceUnit& unit) override;
    void sendShield(int32_t unitId, int32_t capacity) override;
    void sendUnitDocking(const SpaceUnit& unit, const Ogre::Vector3& position,
                         const Ogre::Quaternion& orientation) override;
    // A unit that is not an asteroid is refused with a log line.
    void sendAsteroidUpdate(const SpaceUnit& asteroid) override;
    void sendWarpStart(int32_t unitId) override;
    // To one faction: 145 (only the units it knows; nothing for a faction the match lacks), 188, 189, 194.
    void sendUnitPositions(int32_t factionId, const std::vector<const SpaceUnit*>& arrived,
                           const std::vector<const SpaceUnit*>& moving) override;
    void sendSettlementStatus(const Faction& faction) override;
    void sendUnitVisibility(int32_t factionId, const std::vector<UnitVisibilityRecord>& records) override;
    void sendRoundEndFaction(const Faction& faction) override;
    // To every connected system: 175, 193, 197.
    void sendStargateLock(int32_t stargateId, int32_t factionId, bool locked, bool second) override;
    void sendRoundEndPlanets(const GameData& match) override;
    void sendWarpEnd(int32_t unitId) override;
    // To one participant's client: 198, 199, 200.
    void sendStatistics(int32_t clientId, const FactionStatistics& record) override;
    void sendFactionStatistics(int32_t clientId, const LayoutStatistics& statistics) override;
    void sendStatisticsReport(int32_t clientId, int32_t firstKey, int32_t secondKey,
                              const FactionStatistics& record) override;

private:
    // 141 from a player: a whole order that lists units goes to the server with the sender's client id.
    void onMoveUnits(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);

public:
    // ---- end of match-state sends ----

    // Send helpers: reliable and ordered, never to a computer player.
    void sendToAddress(const BitStream& stream, ConnectionId target);
    // To the player the server knows under the client id, when it has an address of its own.
    void sendToClient(int clientId, const BitStream& stream) override;
    void broadcast(const BitStream& stream) override;
    void sendToFaction(int32_t factionId, const BitStream& stream);
    void sendToAllFactions(const BitStream& stream);
    void sendToFactionsKnowing(const BitStream& stream, int32_t unitId);

    // Writers. 136: flag 0 to the target only, flag 1 to all but the target (none: all).
    void sendGameCreationParameters(bool toAllButTarget, ConnectionId target);
    // 135 to all but the excluded connection (none: all).
    void sendClientList(ConnectionId excluded);
    void sendNetworkCommand(const NetworkCommand& command) override;
    void sendTechnologyEvent(const TechnologyMessage& event) override;
    void sendPlanetSlider(const PlanetSliderChangeMessage& event) override;
    // 153 and 154: a faction's stored or removed layout, to its players.
    void sendAddShipLayout(const SpaceshipLayout& layout, const std::string& category, int32_t factionId,
                           const std::string& replacedId) override;
    void sendRemoveShipLayout(int32_t layoutId, int32_t factionId) override;
    void sendFactionFlag(int32_t factionId, bool flag);

    // One packet through the receive loop's handling; the loop and tests feed packets here.
    void handlePacket(const TransportPacket& packet);

    RemoteClient* findPlayer(ConnectionId connection) const;
    size_t getPlayerCount() const { return players.size(); }
    uint16_t getBoundPort() const { return boundPort; }
    // The address other machines reach this server at, "a.b.c.d".
    const std::string& getServerAddress() const { return serverAddress; }
    TransportPeer* getPeer() const { return peer.get(); }
    TransportPeer* getLanPeer() const { return lanPeer.get(); }
    // The temporary savegame file as this machine opens it.
    static std::string tempSaveGamePosixPath();

private:
    using Handler = void (RakNetServer::*)(BitStream&, RemoteClient*, const TransportPacket&);

    int startMainPeer(uint16_t port, size_t maxConnections, bool multiplayer);
    void startLanPeer(size_t maxConnections);
    void chooseServerAddress();
    void shutdownPeers();
    static std::string firstOutsideAddress(const std::vector<std::string>& addresses);

    bool isHost(const RemoteClient* player) const;
    int32_t factionOf(const RemoteClient& player) const;
    bool inLobbyPhase() const;
    void logMalformed(uint8_t id, const RemoteClient* sender) const;
    // A line about what the sender sent and the server refused, through the server's refusal log: one line
    // of a kind from one client per interval, with the count of those left out.
    void logRefusal(const RemoteClient* sender, const std::string& kind, const std::string& line) const;
    // Counts the sender's chat line against its allowance; false when the allowance is spent.
    bool chatAllowed(const RemoteClient& sender);
    void passChatLine(const std::wstring& text);
    void removePlayer(ConnectionId connection, bool allowTakeover);
    void removeAsOnDisconnect(ConnectionId connection);
    // What the others are told once a player is gone: the lobby tables, and its leaving when it had joined.
    void announceRemoval(bool joined, const std::wstring& name);
    void kickPlayer(RemoteClient& player);
    bool battleAccepts(int32_t battleId, int32_t factionId) const;

    void onDisconnect(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onReady(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onNetworkCommand(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onClientInit(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onGameCreationParameters(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onSelfDestruct(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onTechnology(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onAddShipLayout(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onRemoveShipLayout(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onBattleReady(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onFactionBase(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onGuild(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onBattleMessage(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onChat(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onPlanetSlider(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onSavegameRequest(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onSavegameUpload(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onFactionFlag(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);
    void onClientInfo(BitStream& stream, RemoteClient* sender, const TransportPacket& packet);

    bool acceptDefinition(const FactionDefinition& sent, int32_t factionId) const;
    void applyGameCreationParameters(GameCreationParameters& incoming, GameCreationParameters& current);
    void sendLoadResult(ConnectionId target, bool success);

    Server* server;
    std::unique_ptr<TransportPeer> peer;
    std::unique_ptr<TransportPeer> lanPeer;
    // Keyed by the transport's connection id, which no two connections share.
    std::map<ConnectionId, RemoteClient*> players;
    // Each savegame request writes and compresses the whole match on the main thread: one per player per
    // SAVEGAME_REQUEST_INTERVAL. Client id -> when its last one was answered (server clock, microseconds).
    static constexpr double SAVEGAME_REQUEST_INTERVAL = 10.0e6;
    std::map<int32_t, double> savegameRequestTimes;
    // Every chat line is relayed to every other player: a player gets CHAT_LINES_PER_INTERVAL lines per
    // CHAT_INTERVAL (server clock, microseconds), far above typing speed; the rest are dropped.
    static constexpr int CHAT_LINES_PER_INTERVAL = 10;
    static constexpr double CHAT_INTERVAL = 10.0e6;
    struct ChatAllowance {
        double start = 0.0;
        int lines = 0;
    };
    std::map<int32_t, ChatAllowance> chatAllowances;
    uint16_t boundPort = 0;
    std::string serverAddress = "127.0.0.1";
};
