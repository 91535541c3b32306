#include "network/ServerMissionServices.h"

#include "network/Server.h"

MessageDispatcher* ServerMissionServices::getUnitVisibilitySource() { return &server.getUnitVisibilitySource(); }
