/*
 * Passes each message to the general handler and then to at most one channel handler; a subclass
 * overrides the ones it needs.
 */
#include "network/LobbyListener.h"

LobbyListener::LobbyListener() = default;

LobbyListener::~LobbyListener() = default;

bool LobbyListener::handleMessage(GameMessage& message)
{
    onLobbyEvent(message);
    // Read after onLobbyEvent, so an override that changes the channel changes the routing.
    switch (message.channel) {
    case 0: onGameCreationParametersChanged(message); break;
    case 1: onFactionDefinitionChanged(message); break;
    case 2: onClientInfoChanged(message); break;
    default: break;
    }
    return false;
}

void LobbyListener::onGameCreationParametersChanged(GameMessage&) {}

void LobbyListener::onFactionDefinitionChanged(GameMessage&) {}

void LobbyListener::onClientInfoChanged(GameMessage&) {}

void LobbyListener::onLobbyEvent(GameMessage&) {}
