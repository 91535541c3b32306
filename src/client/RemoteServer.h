#pragma once
// The client's proxy of the server: the same server interface as the hosting process's Server, so the client,
// its screens and its controllers talk to it as to a local server. Its listeners turn their events into game
// messages for the real server; its update is the client's packet handler, which applies the server's
// messages to the client's copy of the match and tells the local client. Owned by the local client.
//
// The file split follows the handler blocks: RemoteServer.cpp (the proxy: connect, the listener sends, the
// cached ready, the round timer), RemoteServerPackets.cpp (the update loop, the transport notices, the
// connection, lobby and phase messages), RemoteServerUnits.cpp (the match data), RemoteServerEvents.cpp
// (events for the client's listeners, ship layouts, savegames), RemoteServerBattles.cpp (the battle feed).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/HighResTimer.h"
#include "core/MessageDispatcher.h"
#include "network/LobbyPayloads.h"
#include "network/ServerBase.h"
#include "transport/BitStream.h"
#include "transport/TransportPacket.h"

class BattleRecord;
class Client;
class GameData;
class Scene;
class SessionPlayer;
class SpaceUnit;
class TransportPeer;

class RemoteServer : public ServerBase {
public:
    // How a block's handler took a message: not its id, applied, or stopped by a failed read.
    enum class PacketResult { NotHandled, Handled, Malformed };

    // Connection-state channels reported on the connection-state source.
    static constexpr int CONNECTION_LOST = 3;
    static constexpr int CONNECTION_ENDED_BY_SERVER = 4;
    static constexpr int CONNECTION_REFUSED = 5;
    static constexpr int CONNECTION_KICKED = 6;
    static constexpr int CONNECTION_DOWNLOAD_PROGRESS = 7;
    static constexpr int CONNECTION_GAMEDATA_RECEIVED = 8;
    static constexpr int CONNECTION_INVALID_PASSWORD = 9;
    // Refusal reasons (channel 5 values).
    static constexpr int REFUSED_BANNED = 0;
    static constexpr int REFUSED_INCOMPATIBLE = 1;
    static constexpr int REFUSED_ATTEMPT_FAILED = 2;
    static constexpr int REFUSED_NO_FREE_SLOT = 3;

    // Bounds of what one message may make the client hold.
    static constexpr size_t MAX_BULLETS_PER_BATTLE = 20000;
    static constexpr size_t MAX_BEAMS_PER_BATTLE = 20000;

    // The local client whose copy of the match this is; not owned (the client owns this proxy).
    explicit RemoteServer(Client* localClient = nullptr);
    // Deletes every battle record and the client's match, shuts the peer down, then the base.
    ~RemoteServer() override;

    // ---- proxy (RemoteServer.cpp) ----
    // False, and no peer, for an empty host, port 0 or no address; otherwise one connection, 15 000 ms
    // time-out, 12 attempts 500 ms apart; true when the attempt started.
    virtual bool connect(const std::string& host, uint16_t port, const std::string& password);
    // 129 with the event's first id, or cached (the last wins) until the connection is accepted.
    void gameFlowClientReady(GameMessage& readyEvent);
    // 183; remembers the name. Refuses (false, nothing sent) names with "..", a leading "\" or "/", or ":".
    bool requestSaveGame(const std::string& fileName);
    // 184 with the file's blob; false, nothing sent, when the file cannot be read.
    bool uploadSaveGame(const std::string& fileName);
    void sendSelfDestruct(int32_t unitId);
    void sendAddShipLayout(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                           const std::string& replacedId);
    void sendRemoveShipLayout(int32_t layoutId, int32_t factionId);

    // The server interface.
    void removeClient(int clientId) override;
    int addClient(SessionPlayer* player) override;  // refuses: -1
    int getRoundTimeLeft() override;
    void advanceFactionCounters() override;
    void onShipLayoutAdded(SpaceshipLayout* layout, const std::string& category, int32_t factionId,
                           const std::string& replacedId) override;
    void onShipLayoutRemoved(int32_t layoutId, int32_t factionId) override;

    // The listeners: what the client, its screens and controllers send to the server.
    void onNotification3(GameMessage& message) override;  // leave game
    void onReady(GameMessage& message) override;          // game-flow ready
    void onLobbyEvent(GameMessage& message) override;
    void technologyHook(TechnologyMessage& message) override;
    void onSliderChange(PlanetSliderChangeMessage& message) override;
    bool BattleListenerReadyToRumble(ValueMessage& message) override;
    bool BattleListenerSetParticipantFlag(ValueMessage& message) override;  // factionReady: 160
    bool BattleListenerPauseBattle(ValueMessage& message) override;
    bool BattleListenerResumeBattle(ValueMessage& message) override;
    bool networkCommandHook(NetworkCommand& command) override;
    void onUnitCommand(GameMessage& message) override;
    bool diplomacyHook(DiplomacyMessage& message) override;
    bool ChatListenerRoute(TextMessage& message) override;

    // Sends to the server (high priority, reliable ordered, channel 0); false when not connected. With a
    // send observer set (tests), the stream goes to it instead and counts as sent.
    bool sendToServer(const BitStream& stream);
    void setSendObserver(std::function<void(const BitStream&)> observer) { sendObserver = std::move(observer); }
    // Puts a match in place of the current one (138 builds it; tests hand one in); owned unless said.
    void setGameData(GameData* data, bool owned = true);
    // ---- end proxy ----

    // ---- packet handler (RemoteServerPackets.cpp) ----
    // Drains the peer and hands every packet to handlePacket; nothing without a peer.
    void update(float dt) override;
    // One packet: the log line, then the first block that takes its id; a malformed message is logged
    // "Client(RemoteServer):: malformed message <id>". Public so tests can feed packets without a network.
    void handlePacket(const TransportPacket& packet);
    // Transport notices (16–30) and the connection, lobby and phase messages (130, 134, 135, 136, 168, 178,
    // 180, 181, 190, 201, 202).
    PacketResult handleConnectionMessage(uint8_t id, BitStream& in, const TransportPacket& packet);

private:
    PacketResult handleLobbyMessage(uint8_t id, BitStream& in);
    PacketResult onPhase(BitStream& in);
    PacketResult onClientId(BitStream& in);
    PacketResult onClientList(BitStream& in);
    PacketResult onReadyState(BitStream& in);
    // One entry of 135: the local client itself, or a new record of listedPlayers; registered either way.
    void enterListedPlayer(const LobbyPayloads::PlayerEntry& entry, int index);
    // 134's step: a ready cached before the connection goes again, with the id the server gave.
    void resendCachedReady(int32_t clientId);

public:
    // ---- end packet handler ----

    // ---- match data (RemoteServerUnits.cpp) ----
    // 132, 137–143, 145, 146, 170–175, 188, 189, 191–194, 196–200.
    PacketResult handleMatchMessage(uint8_t id, BitStream& in);
    // Units the server took out of the client's view (140 without destruction, 189): out of the match, yet
    // kept alive while a scene, battle or group may still point at them; freed with the next match.
    size_t getRemovedUnitCount() const { return removedUnits.size(); }

protected:
    // Owns the removed units (RemoteServerUnits.cpp deletes them).
    struct RemovedUnits {
        RemovedUnits() = default;
        RemovedUnits(const RemovedUnits&) = delete;
        RemovedUnits& operator=(const RemovedUnits&) = delete;
        ~RemovedUnits();
        void clear();
        size_t size() const { return units.size(); }
        std::vector<SpaceUnit*> units;
    };
    // Takes the unit out of the match into removedUnits.
    void keepRemovedUnit(int32_t unitId);
    // The messages that touch the proxy's own fields: 138, 140, 146, 189.
    PacketResult handleGameData(BitStream& in);
    PacketResult handleRemoveSpaceUnit(BitStream& in);
    PacketResult handleRoundTimer(BitStream& in);
    PacketResult handleUnitVisibility(BitStream& in);
    RemovedUnits removedUnits;

public:
    // ---- end match data ----

    // ---- events, layouts, savegames (RemoteServerEvents.cpp) ----
    // 131, 152, 153, 154, 176, 179, 182, 184, 185, 186, 187.
    PacketResult handleEventMessage(uint8_t id, BitStream& in);
    // ---- end events ----

    // ---- battle feed (RemoteServerBattles.cpp) ----
    // 155–165, 167, 177, 195.
    PacketResult handleBattleMessage(uint8_t id, BitStream& in);
    // The record of a battle the client knows, or null.
    BattleRecord* findBattle(int32_t battleId) const;
    // The battle running in the star system, -1 when there is none (the scene change asks).
    int getBattleId(int starsystem) const;
    // A battle whose id is the local client's current battle and whose record exists.
    bool isCurrentBattle(int32_t battleId) const;
    int32_t getCurrentBattleId() const { return currentBattleId; }
    // Enters a record (owned) under its id with a projectile registry: the 155 handler's step. A record
    // for an id already held is deleted, the first kept.
    void adoptBattle(BattleRecord* record);

private:
    PacketResult handleBattleLifeCycle(uint8_t id, BitStream& in);
    PacketResult handleBattleStep(uint8_t id, BitStream& in);
    PacketResult onNewBattle(BitStream& in);
    PacketResult onBattleValue(BitStream& in);
    PacketResult onUnitSync(BitStream& in);
    PacketResult onBulletFired(BitStream& in);
    PacketResult onRocketLaunch(BitStream& in);
    PacketResult onBeam(BitStream& in);
    PacketResult onBulletHits(BitStream& in);
    PacketResult onWeaponCharge(BitStream& in);
    // A life-cycle event (first id -1, origin 3, first value -1, second value the battle) to the local
    // client's battle listener, by its channel.
    void tellBattleListener(int32_t channel, int32_t battleId);
    void deliverToBattleListener(ValueMessage& event);

public:
    // ---- end battle feed ----

    // What the client and the handlers share.
    // The payload readers open a message's frame themselves; handlePacket has already taken the id byte, so a
    // handler steps back over it (nothing when the byte before is not that id).
    static void rewindToFrame(BitStream& in, uint8_t id);
    Client* getLocalClient() const { return localClient; }
    void setLocalClient(Client* client) { localClient = client; }
    // The current scene of the application, or null.
    Scene* getCurrentScene() const;
    // Tells the connection-state source (a PlayerReadyMessage on the channel, value as given).
    void reportConnectionState(int channel, float value = 0.0f);
    bool isConnected() const { return connected; }
    bool isDownloading() const { return downloading; }
    bool hasCachedReady() const { return cachedReady != nullptr; }
    const std::string& getPendingSaveGame() const { return pendingSaveGame; }
    TransportPeer* getPeer() const { return peer.get(); }
    // Packets handed to handlePacket since construction: a frame that leaves it unchanged got nothing.
    uint64_t getPacketsHandled() const { return packetsHandled; }

    // Where the proxy reports connection states; the client's game-flow listener is registered here.
    EventSource connectionStateSource;

protected:
    // Own creation parameters, multiplayer set; the match's once 138 built it.
    std::unique_ptr<GameCreationParameters> ownParameters;
    // The plain participant records 135 made; deleted on the next 135 and with the proxy.
    std::vector<std::unique_ptr<SessionPlayer>> listedPlayers;

    Client* localClient = nullptr;
    std::unique_ptr<TransportPeer> peer;
    ConnectionId serverConnection = UNASSIGNED_CONNECTION_ID;
    bool connected = false;
    std::unique_ptr<BitStream> cachedReady;
    int32_t currentBattleId = -1;
    std::string pendingSaveGame;
    bool downloading = false;
    HighResTimer roundTimer;
    int32_t roundTime = 0;
    std::function<void(const BitStream&)> sendObserver;
    bool ownsGameData = true;

private:
    void forgetAliasMatch();

    uint64_t packetsHandled = 0;
};
