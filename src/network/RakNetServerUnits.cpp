// The front end's match-state sends: each writes its message through UnitPayloads and hands it to the
// recipients its message has (the factions knowing the unit, one faction, every system or one client).
#include "network/RakNetServer.h"

#include <string>

#include "core/Logging.h"
#include "gamedata/Asteroid.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "network/GameMessageIds.h"
#include "network/RemoteClient.h"
#include "network/Server.h"
#include "network/UnitPayloads.h"
#include "ships/MoveUnitsMessage.h"
#include "transport/BitStream.h"

void RakNetServer::sendMoveUnits(const MoveUnitsMessage& order)
{
    const GameData* match = server ? server->getGameData() : nullptr;
    // The empty test has to come before front(), which needs at least one id.
    if (!match || order.unitIds.empty())
        return;
    // The receiving faction is read from the match's own copy of the first unit. The other units
    // are not compared with it, so a caller must pass an order whose units all belong to one
    // faction.
    const SpaceUnit* first = match->getSpaceUnit(order.unitIds.front());
    if (!first)
        return;
    BitStream stream;
    UnitPayloads::writeMoveUnits(stream, order);
    sendToFaction(first->factionID, stream);
}

void RakNetServer::onMoveUnits(BitStream& stream, RemoteClient* sender, const TransportPacket&)
{
    // Without a player there is no client id to act under, so the packet is dropped without a log
    // line.
    if (!sender)
        return;
    MoveUnitsMessage order = MoveUnitsMessage::createEmpty();
    // Returning on a failed read keeps a partly filled order from reaching the server.
    if (!UnitPayloads::readMoveUnits(stream, order)) {
        logMalformed(ID_MOVE_UNITS_MSG, sender);
        return;
    }
    // An order that reads correctly but lists no units is dropped quietly, since it is not
    // malformed. The client id comes from the connection's player, not from the message.
    if (!order.unitIds.empty())
        server->handleMoveUnits(order, sender->mClientId);
}

// The message is written once, so every faction that knows the unit gets the same content.
void RakNetServer::sendUnitRoute(const SpaceUnit& unit)
{
    BitStream stream;
    UnitPayloads::writeUnitRoute(stream, unit);
    sendToFactionsKnowing(stream, unit.id);
}

void RakNetServer::sendUnitState(const SpaceUnit& unit)
{
    BitStream stream;
    UnitPayloads::writeUnitState(stream, UnitPayloads::unitStateOf(unit));
    sendToFactionsKnowing(stream, unit.id);
}

// The completion is read at the call, so a change must be applied to the structure before this is
// sent.
void RakNetServer::sendStructureProgress(const SpaceUnit& structure)
{
    BitStream stream;
    UnitPayloads::writeStructureProgress(stream, structure.id, structure.getCompletion());
    sendToFactionsKnowing(stream, structure.id);
}

// Sends the hitpoints the unit holds at the call, not the difference from an earlier value.
void RakNetServer::sendHitpoints(const SpaceUnit& unit)
{
    BitStream stream;
    UnitPayloads::writeHitpoints(stream, unit.id, unit.hitpoints);
    sendToFactionsKnowing(stream, unit.id);
}

// The capacity is sent as the caller gives it; it is not compared with the unit in the match.
void RakNetServer::sendShield(int32_t unitId, int32_t capacity)
{
    BitStream stream;
    UnitPayloads::writeShield(stream, unitId, capacity);
    sendToFactionsKnowing(stream, unitId);
}

// Only the id is taken from the unit. Position and orientation are the caller's, and may differ
// from those the unit holds.
void RakNetServer::sendUnitDocking(const SpaceUnit& unit, const Ogre::Vector3& position,
                                   const Ogre::Quaternion& orientation)
{
    BitStream stream;
    UnitPayloads::writeUnitDocking(stream, unit.id, position, orientation);
    sendToFactionsKnowing(stream, unit.id);
}

void RakNetServer::sendAsteroidUpdate(const SpaceUnit& asteroid)
{
    // The pointer form of the cast yields null for another kind of unit, where the reference form
    // would throw.
    const auto* rock = dynamic_cast<const Asteroid*>(&asteroid);
    if (!rock) {
        logNetwork("RakNetServer:: no asteroid update for unit " + std::to_string(asteroid.id) +
                   ", which is not an asteroid");
        return;
    }
    BitStream stream;
    UnitPayloads::writeAsteroidUpdate(stream, *rock);
    sendToFactionsKnowing(stream, rock->id);
}

void RakNetServer::sendWarpStart(int32_t unitId)
{
    BitStream stream;
    UnitPayloads::writeWarpStart(stream, unitId);
    sendToFactionsKnowing(stream, unitId);
}

void RakNetServer::sendUnitPositions(int32_t factionId, const std::vector<const SpaceUnit*>& arrived,
                                     const std::vector<const SpaceUnit*>& moving)
{
    const GameData* match = server ? server->getGameData() : nullptr;
    const Faction* faction = match ? match->getFaction(factionId) : nullptr;
    // The writer picks the units by what this faction knows, so it needs the faction itself and
    // not just the id. Each faction therefore needs its own call. The message still goes out when
    // both lists are empty.
    if (!faction)
        return;
    BitStream stream;
    UnitPayloads::writeUnitPositionsFor(stream, *faction, arrived, moving);
    sendToFaction(factionId, stream);
}

void RakNetServer::sendSettlementStatus(const Faction& faction)
{
    BitStream stream;
    UnitPayloads::writeSettlementStatus(stream, faction.id, faction.settlements);
    sendToFaction(faction.id, stream);
}

// The faction id is both written into the message and used to choose the recipients. Unlike
// sendUnitPositions, this does not look the faction up in the match first.
void RakNetServer::sendUnitVisibility(int32_t factionId, const std::vector<UnitVisibilityRecord>& records)
{
    BitStream stream;
    UnitPayloads::writeUnitVisibility(stream, factionId, records);
    sendToFaction(factionId, stream);
}

void RakNetServer::sendRoundEndFaction(const Faction& faction)
{
    BitStream stream;
    UnitPayloads::writeRoundEndFaction(stream, faction);
    sendToFaction(faction.id, stream);
}

void RakNetServer::sendStargateLock(int32_t stargateId, int32_t factionId, bool locked, bool second)
{
    BitStream stream;
    // The braces fill the record by position, so the values must keep the order of its fields.
    // Swapping the two flags would still compile.
    UnitPayloads::writeStargateLock(stream, {stargateId, factionId, locked, second});
    broadcast(stream);
}

void RakNetServer::sendRoundEndPlanets(const GameData& match)
{
    BitStream stream;
    // When the writer reports failure, nothing is broadcast, because the stream may be incomplete.
    // The log line is then the only trace, and no client gets planets from this call.
    if (!UnitPayloads::writeRoundEndPlanets(stream, match)) {
        logNetwork("RakNetServer:: the round's planets are too large to send");
        return;
    }
    broadcast(stream);
}

// This does not depend on who knows the unit, unlike sendWarpStart, so a client can receive the id
// of a unit its faction does not know.
void RakNetServer::sendWarpEnd(int32_t unitId)
{
    BitStream stream;
    UnitPayloads::writeWarpEnd(stream, unitId);
    broadcast(stream);
}

void RakNetServer::sendStatistics(int32_t clientId, const FactionStatistics& record)
{
    BitStream stream;
    UnitPayloads::writeStatistics(stream, record);
    sendToClient(clientId, stream);
}

void RakNetServer::sendFactionStatistics(int32_t clientId, const LayoutStatistics& statistics)
{
    BitStream stream;
    UnitPayloads::writeFactionStatistics(stream, statistics);
    sendToClient(clientId, stream);
}

void RakNetServer::sendStatisticsReport(int32_t clientId, int32_t firstKey, int32_t secondKey,
                                        const FactionStatistics& record)
{
    BitStream stream;
    // Both keys are plain integers passed on in the order given, so a caller that swaps them gets
    // no compile error.
    UnitPayloads::writeStatisticsReport(stream, firstKey, secondKey, record);
    sendToClient(clientId, stream);
}
