/*
 * Gives the fleet spawner access to one server by passing its calls on, and lets spawned units
 * join battles already under way.
 */
#include "network/ServerFleetSpawnServices.h"

#include "gamedata/SpaceUnit.h"
#include "network/Server.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"

ServerFleetSpawnServices::~ServerFleetSpawnServices()
{
    // Uninstalls only itself; if another object has been installed since, that one stays.
    if (FleetSpawnServices::get() == this)
        FleetSpawnServices::install(nullptr);
}

GameData* ServerFleetSpawnServices::getServerGameData() { return server.getGameData(); }

int32_t ServerFleetSpawnServices::getClientOfFaction(int32_t factionId) { return server.getClientOfFaction(factionId); }

void ServerFleetSpawnServices::addToRunningBattles(SpaceUnit* unit) { addUnitToRunningBattles(server, unit); }

void addUnitToRunningBattles(Server& server, SpaceUnit* unit)
{
    if (!unit)
        return;
    for (const auto& entry : server.getBattles()) {
        BattleRecord* battle = entry.second;
        // Paused and starting battles count too; just ended ones are left out. The unit's location
        // must be set before the call, since it selects the battles.
        if (battle && battle->physics && battle->state != BattleRecord::STATE_ENDED &&
            battle->starsystemId == unit->locationID)
            battle->physics->addUnit(unit);
    }
}

void ServerFleetSpawnServices::moveUnits(const MoveUnitsMessage& order, int32_t factionId)
{
    server.handleFactionMoveUnits(order, factionId);
}
