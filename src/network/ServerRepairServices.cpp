/*
 * Answers each repair-service call by asking the server at that moment for its match or its
 * network front end, so neither pointer is kept here; without a front end an update is dropped.
 */
#include "network/ServerRepairServices.h"

#include "network/ServerBase.h"
#include "network/ServerNetwork.h"

ServerRepairServices::~ServerRepairServices()
{
    // Clears the slot only while this object is the installed one, so another object installed
    // since then stays in place.
    if (RepairServices::get() == this)
        RepairServices::install(nullptr);
}

GameData* ServerRepairServices::getServerGameData() { return server.getGameData(); }

void ServerRepairServices::sendHitpointUpdate(const SpaceUnit& unit)
{
    if (ServerNetwork* network = server.getNetwork())
        network->sendHitpoints(unit);
}

void ServerRepairServices::sendDockingUpdate(const SpaceUnit& unit, const Ogre::Vector3& position,
                                             const Ogre::Quaternion& orientation)
{
    if (ServerNetwork* network = server.getNetwork())
        network->sendUnitDocking(unit, position, orientation);
}
