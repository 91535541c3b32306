/*
 * Gives the server's virtual hooks do-nothing defaults, so a derived class overrides just the
 * events it handles.
 */
#include "network/ServerBase.h"

#include "gamedata/GameData.h"

ServerBase::ServerBase() = default;

// Deletes none of the objects behind the raw pointer members.
ServerBase::~ServerBase() = default;

void ServerBase::spaceUnitAdded(SpaceUnit*) {}

void ServerBase::spaceUnitRemoved(int32_t, bool) {}

void ServerBase::killUnit(int32_t) {}

int ServerBase::addClient(SessionPlayer*) { return -1; }

int ServerBase::getRoundTimeLeft() { return 0; }

void ServerBase::advanceFactionCounters() {}

void ServerBase::onShipLayoutAdded(SpaceshipLayout*, const std::string&, int32_t, const std::string&) {}

void ServerBase::onShipLayoutRemoved(int32_t, int32_t) {}

void ServerBase::notifyFactionLost(int32_t) {}

void ServerBase::notifyFactionWon(int32_t) {}

GameCreationParameters* ServerBase::getGameCreationParameters() const
{
    // A null from the game data is returned as is, without falling back to the lobby's parameters.
    return mGameData ? mGameData->getCreationParameters() : mGameCreationParameters;
}
