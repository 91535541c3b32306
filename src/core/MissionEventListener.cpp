/*
 * Passes each message to the hook and then, for channel 1 or 0, to that channel's handler.
 */
#include "core/MissionEventListener.h"

MissionEventListener::MissionEventListener() = default;

MissionEventListener::~MissionEventListener() = default;

bool MissionEventListener::handleMessage(GameMessage& message) {
    // The hook's result is dropped, so returning true there does not keep the message from the
    // channel handler.
    missionEventHook(message);
    if (message.channel == 1) {
        missionEventChannel1(message);
    } else if (message.channel == 0) {
        missionEventChannel0(message);
    }
    return false;
}

bool MissionEventListener::missionEventHook(GameMessage&) { return false; }
bool MissionEventListener::missionEventChannel1(GameMessage&) { return false; }
bool MissionEventListener::missionEventChannel0(GameMessage&) { return false; }
