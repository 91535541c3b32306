/*
 * Passes what missions ask for on to one server, keeping only a reference to it, so the server
 * must outlive this object.
 */
#include "network/ServerMissionServices.h"

#include "gamedata/DeepSpaceConstructionTracker.h"
#include "network/Server.h"
#include "network/ServerFleetSpawnServices.h"

// The server keeps ownership; callers must not delete the source.
MessageDispatcher* ServerMissionServices::getUnitVisibilitySource() { return &server.getUnitVisibilitySource(); }

MessageDispatcher* ServerMissionServices::getStructureProgressSource() { return &server.getStructureTracker(); }

bool ServerMissionServices::orderConstruction(NetworkCommand& order, int32_t factionId)
{
    // False means the server has no construction manager, not that the order was turned down.
    return server.handleMissionConstruction(order, factionId);
}

void ServerMissionServices::moveUnitsForFaction(const MoveUnitsMessage& order, int32_t factionId)
{
    // Runs without a client as sender, so stargate locks do not stop it.
    server.handleFactionMoveUnits(order, factionId);
}

void ServerMissionServices::killUnit(int32_t unitId) { server.killUnit(unitId); }

void ServerMissionServices::pauseAllBattles(bool pause) { server.pauseAllBattles(pause); }

void ServerMissionServices::sendLockStargateForFaction(int32_t stargateId, int32_t factionId, bool locked,
                                                      bool visible)
{
    server.sendLockStargateForFaction(stargateId, factionId, locked, visible);
}

void ServerMissionServices::addToRunningBattles(SpaceUnit* unit) { addUnitToRunningBattles(server, unit); }
