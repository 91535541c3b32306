/*
 * Turns ship events into calls on the server's network front end, handing over just the unit's id
 * and, for shields, the capacity. The front end is held by reference, so it must outlive this
 * object.
 */
#include "network/NetworkSpaceshipSender.h"

#include "gamedata/SpaceUnit.h"
#include "network/ServerNetwork.h"

NetworkSpaceshipSender::NetworkSpaceshipSender(ServerNetwork& network) : network(network) {}

NetworkSpaceshipSender::~NetworkSpaceshipSender()
{
    // Another server's sender installed since stays.
    if (SpaceshipMessageSender::getInstance() == this)
        SpaceshipMessageSender::setInstance(nullptr);
}

void NetworkSpaceshipSender::install() { SpaceshipMessageSender::setInstance(this); }

void NetworkSpaceshipSender::sendWarpStart(const SpaceUnit& unit) { network.sendWarpStart(unit.id); }

void NetworkSpaceshipSender::sendWarpEnd(const SpaceUnit& unit) { network.sendWarpEnd(unit.id); }

void NetworkSpaceshipSender::sendShieldUpdate(const SpaceUnit& unit, int32_t capacity)
{
    network.sendShield(unit.id, capacity);
}
