/*
 * Turns a message's channel number into a call of one virtual handler, so a derived class
 * overrides just the channels it needs. The default handlers do nothing and return false. Their
 * results are not passed on: handleMessage answers false whatever a handler returns, so an
 * override that returns true changes nothing for the caller.
 */
#include "core/SceneEventListener.h"

SceneEventListener::SceneEventListener() = default;

SceneEventListener::~SceneEventListener() = default;

bool SceneEventListener::handleMessage(GameMessage& message) {
    switch (message.channel) {
        case 0: sceneEventChannel0(message); break;
        case 1: sceneEventChannel1(message); break;
        case 2: sceneEventChannel2(message); break;
        case 3: sceneEventChannel3(message); break;
        case 4: sceneEventChannel4(message); break;
        case 5: sceneEventChannel5(message); break;
        case 6: sceneEventChannel6(message); break;
        case 7: sceneEventChannel7(message); break;
        case 8: sceneEventChannel8(message); break;
        case 9: sceneEventChannel9(message); break;
        case 10: sceneEventChannel10(message); break;
        case 11: sceneEventChannel11(message); break;
        case 12: sceneEventChannel12(message); break;
        case 13: sceneEventChannel13(message); break;
        // A channel outside 0 to 13 reaches no handler and gets the same answer.
        default: break;
    }
    return false;
}

// The definitions keep the declaration order of the class, which is not numeric. The switch calls
// by name, so channel 5 reaches sceneEventChannel5 although that one stands third here.
bool SceneEventListener::sceneEventChannel0(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel1(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel5(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel6(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel9(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel2(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel4(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel3(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel10(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel11(GameMessage&) { return false; }
bool SceneEventListener::sceneEventUnrouted(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel12(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel8(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel7(GameMessage&) { return false; }
bool SceneEventListener::sceneEventChannel13(GameMessage&) { return false; }
