/*
 * Filters construction commands out of the game messages and passes each one on in two steps:
 * first to a hook that sees every command, then to the handler its channel selects, if there is
 * one. Both steps work on the same command object, and their results are ignored.
 */
#include "gamedata/NetworkCommandListener.h"

NetworkCommandListener::NetworkCommandListener() = default;

NetworkCommandListener::~NetworkCommandListener() = default;

bool NetworkCommandListener::handleMessage(GameMessage& message) {
    auto* command = dynamic_cast<NetworkCommand*>(&message);
    // The pointer form of dynamic_cast gives null for another message type instead of throwing.
    if (!command) {
        return false;
    }
    // The hook runs first and gets a mutable command, so a channel it changes decides which
    // handler follows.
    networkCommandHook(*command);
    callChannelHandler(*command);
    // Never consumed: the other receivers of the same source get the command too.
    return false;
}

void NetworkCommandListener::callChannelHandler(NetworkCommand& command) {
    // A command on channel 9 reaches the hook and then renamePlanet; one on channel 7 stops after
    // the hook.
    switch (command.channel) {
        case 1: startConstruction(command); break;
        case 4: abortConstruction(command); break;
        case 6: removeConstruction(command); break;
        case 9: renamePlanet(command); break;
        case 0: constructionEvent(command); break;
        case -1: unassignedConstructionEvent(command); break;
        case 2: constructionResult(command); break;
        case 8: structureProgress(command); break;
        default: break;  // 7 and the rest reach the hook only
    }
}

// These bodies do nothing, and as the dispatch drops their results, returning true would not
// consume the message.
bool NetworkCommandListener::startConstruction(NetworkCommand&) { return false; }
bool NetworkCommandListener::abortConstruction(NetworkCommand&) { return false; }
bool NetworkCommandListener::removeConstruction(NetworkCommand&) { return false; }
bool NetworkCommandListener::renamePlanet(NetworkCommand&) { return false; }
bool NetworkCommandListener::constructionEvent(NetworkCommand&) { return false; }
bool NetworkCommandListener::unassignedConstructionEvent(NetworkCommand&) { return false; }
bool NetworkCommandListener::constructionResult(NetworkCommand&) { return false; }
bool NetworkCommandListener::structureProgress(NetworkCommand&) { return false; }
bool NetworkCommandListener::networkCommandHook(NetworkCommand&) { return false; }
