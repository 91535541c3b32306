#pragma once
// The server's network front end as the server core sees it: receiving the waiting packets and the sends of
// the phase machine, the unit notifications and the victory decisions. The front end on the transport
// implements it; the server owns the one it is given.
#include <cstdint>
#include <string>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreVector.h>

class BitStream;
class Faction;
class LayoutStatistics;
class FactionStatistics;
class GameData;
class MoveUnitsMessage;
class NetworkCommand;
class PlanetSliderChangeMessage;
class SpaceUnit;
class SpaceshipLayout;
class TechnologyMessage;

// One entry of 189: the unit, the unit through which the faction sees it (-1 for none), seen or lost.
struct UnitVisibilityRecord {
    int32_t unitId = -1;
    int32_t observerId = -1;
    bool visible = false;
};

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

    // The match-state sends of the movement, the round end and the command handlers. "Knowing" means the
    // factions whose known-unit table marks the unit.
    // 141: the order, to the players of the faction that owns its first unit.
    virtual void sendMoveUnits(const MoveUnitsMessage& /*order*/) {}
    // 142 and 143: the unit's route and its state, to the factions knowing it.
    virtual void sendUnitRoute(const SpaceUnit& /*unit*/) {}
    virtual void sendUnitState(const SpaceUnit& /*unit*/) {}
    // 145: the arrived and the moving units, to one faction (units it does not know are skipped).
    virtual void sendUnitPositions(int32_t /*factionId*/, const std::vector<const SpaceUnit*>& /*arrived*/,
                                   const std::vector<const SpaceUnit*>& /*moving*/) {}
    // 132: a deep-space structure's construction progress, to the factions knowing it.
    virtual void sendStructureProgress(const SpaceUnit& /*structure*/) {}
    // 172: the unit's hit points; 192: its shield capacity; to the factions knowing it.
    virtual void sendHitpoints(const SpaceUnit& /*unit*/) {}
    virtual void sendShield(int32_t /*unitId*/, int32_t /*capacity*/) {}
    // 173: the unit placed at a docking position, to the factions knowing it.
    virtual void sendUnitDocking(const SpaceUnit& /*unit*/, const Ogre::Vector3& /*position*/,
                                 const Ogre::Quaternion& /*orientation*/) {}
    // 175: a stargate's lock for a faction, to every connected system.
    virtual void sendStargateLock(int32_t /*stargateId*/, int32_t /*factionId*/, bool /*locked*/, bool /*second*/) {}
    // 188: the faction's settlement list, to its players.
    virtual void sendSettlementStatus(const Faction& /*faction*/) {}
    // 189: the faction's visibility records, to its players.
    virtual void sendUnitVisibility(int32_t /*factionId*/, const std::vector<UnitVisibilityRecord>& /*records*/) {}
    // 191: an asteroid's resources, to the factions knowing it.
    virtual void sendAsteroidUpdate(const SpaceUnit& /*asteroid*/) {}
    // 193: every planet of the match, to every connected system; 194: the faction's research and economy,
    // to its players.
    virtual void sendRoundEndPlanets(const GameData& /*match*/) {}
    virtual void sendRoundEndFaction(const Faction& /*faction*/) {}
    // 196 to the factions knowing the ship; 197 to every connected system.
    virtual void sendWarpStart(int32_t /*unitId*/) {}
    virtual void sendWarpEnd(int32_t /*unitId*/) {}
    // 198, 199, 200: to one participant's client.
    virtual void sendStatistics(int32_t /*clientId*/, const FactionStatistics& /*record*/) {}
    virtual void sendFactionStatistics(int32_t /*clientId*/, const LayoutStatistics& /*statistics*/) {}
    virtual void sendStatisticsReport(int32_t /*clientId*/, int32_t /*firstKey*/, int32_t /*secondKey*/,
                                      const FactionStatistics& /*record*/) {}

    // The command handlers' sends.
    // 131: a construction command, to the faction in its first id (a planet's new name: the factions knowing
    // the planet).
    virtual void sendNetworkCommand(const NetworkCommand& /*command*/) {}
    // 152 and 182: to the players of the faction in the event's first id.
    virtual void sendTechnologyEvent(const TechnologyMessage& /*event*/) {}
    virtual void sendPlanetSlider(const PlanetSliderChangeMessage& /*event*/) {}
    // 153 and 154: a faction's stored or removed layout, to its players.
    virtual void sendAddShipLayout(const SpaceshipLayout& /*layout*/, const std::string& /*category*/,
                                   int32_t /*factionId*/, const std::string& /*replacedId*/) {}
    virtual void sendRemoveShipLayout(int32_t /*layoutId*/, int32_t /*factionId*/) {}
    // A finished message (the 167 of a kill), to every connected system.
    virtual void broadcast(const BitStream& /*stream*/) {}
};
