#pragma once
// The server's network front end as the server core sees it: receiving the waiting packets and the sends of
// the phase machine, the unit notifications and the victory decisions. The front end on the transport
// implements it; the server owns the one it is given.
#include <cstdint>

class BitStream;
class Faction;
class GameData;
class SpaceUnit;

class ServerNetwork {
public:
    virtual ~ServerNetwork() = default;

    // Receives and handles every waiting network message.
    virtual void receivePackets() = 0;
    // 139: the unit, to the clients of one faction.
    virtual void sendSpaceUnit(int32_t factionId, const SpaceUnit& unit) = 0;
    // 140: the unit id and the flag, to every connected system.
    virtual void sendRemoveSpaceUnit(int32_t unitId, bool destroyed) = 0;
    // 146: the seconds left in the round, to every connected system.
    virtual void sendRoundTimer(int32_t secondsLeft) = 0;
    // 178: a participant's ready state, to every connected system.
    virtual void sendReadyState(int32_t clientId, bool ready) = 0;
    // 201 and 202: the faction id, to the clients of every faction.
    virtual void sendFactionLost(int32_t factionId) = 0;
    virtual void sendFactionWon(int32_t factionId) = 0;

    // The set-up's sends; a front end without players may ignore them.
    // 190: the faction the server gave the client.
    virtual void sendClientInfo(int32_t /*clientId*/, int32_t /*factionId*/) {}
    // 136 and 135 to every connected system.
    virtual void sendGameCreationParametersToAll() {}
    virtual void sendClientListToAll() {}
    // 137 then 138, 170 and 171: the faction's first copy of the match, to its players.
    virtual void sendGameData(const GameData& /*match*/, int32_t /*factionId*/) {}
    virtual void sendFactionTechData(const Faction& /*faction*/) {}
    virtual void sendKnownStarsystems(const Faction& /*faction*/) {}
    // The answer to LAN discovery pings.
    virtual void setLanResponse(const BitStream& /*stream*/) {}
    // Every remote player gets a disconnect notice and is removed, with no computer taking over.
    virtual void dropRemoteClients() {}
};
