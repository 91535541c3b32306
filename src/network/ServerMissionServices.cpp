#include "network/ServerMissionServices.h"

#include "gamedata/DeepSpaceConstructionTracker.h"
#include "network/Server.h"

MessageDispatcher* ServerMissionServices::getUnitVisibilitySource() { return &server.getUnitVisibilitySource(); }

MessageDispatcher* ServerMissionServices::getStructureProgressSource() { return &server.getStructureTracker(); }

bool ServerMissionServices::orderConstruction(NetworkCommand& order, int32_t factionId)
{
    return server.handleMissionConstruction(order, factionId);
}
