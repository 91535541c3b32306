#pragma once
// The server's stand-in for one player connected over the network: a participant like any other, whose
// listeners turn the server's phase, battle, guild and diplomacy and chat events into game messages for
// its player. Created on the player's first message and deleted by the network front end, after the
// server has removed it.
#include <cstdint>

#include "network/GameEventSource.h"
#include "network/SessionPlayer.h"
#include "transport/TransportPacket.h"

class BitStream;
class RakNetServer;

class RemoteClient : public SessionPlayer {
public:
    // The scene-change request a retreat asks for: the galaxy map, star system 0.
    static constexpr int32_t GALAXY_MAP_SCENE = 1;

    // The sender's connection and address are taken from the packet that introduced the player.
    RemoteClient(const TransportPacket& packet, ServerBase* server, RakNetServer* network, const std::wstring& name);
    // Leaves the connection open; the front end closes it.
    ~RemoteClient() override;

    bool phaseHook(PhaseMessage& message) override;
    // 130 with the round and the phase, unless the phase is the one last forwarded.
    void forwardPhase(PhaseMessage& message);

    bool BattleListenerNewBattle(ValueMessage& message) override;
    bool BattleListenerNoMoreBattles(ValueMessage& message) override;
    bool BattleListenerInitBattle(ValueMessage& message) override;
    bool BattleListenerStartBattle(ValueMessage& message) override;
    bool BattleListenerPauseBattle(ValueMessage& message) override;
    bool BattleListenerResumeBattle(ValueMessage& message) override;
    bool BattleListenerEndBattle(ValueMessage& message) override;
    bool BattleListenerFactionRetreated(ValueMessage& message) override;
    bool diplomacyHook(DiplomacyMessage& message) override;
    bool ChatListenerRoute(TextMessage& message) override;

    ConnectionId getConnection() const { return connection; }
    const SystemAddress& getAddress() const { return address; }
    // Scene-change requests of retreats (channel 0).
    GameEventSource eventSource;
    // Cleared when the server had no slot for the player.
    bool mJoined = true;

private:
    void send(const BitStream& stream);
    void sendBattleValue(const ValueMessage& message);

    ConnectionId connection;
    SystemAddress address;
    RakNetServer* network;
};
