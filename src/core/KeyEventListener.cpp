/*
 * Sorts key messages by channel into hooks that answer false until a subclass overrides them; a
 * true from the filter hook ends handling before the channel hook is called.
 */
#include "core/KeyEventListener.h"

KeyEventListener::KeyEventListener() = default;

KeyEventListener::~KeyEventListener() = default;

bool KeyEventListener::handleMessage(GameMessage& message) {
    if (filterKeyEvent(message)) {
        return true;
    }
    switch (message.channel) {
        case 1: return keyDown(message);
        case 2: return keyUp(message);
        case 3: return keyStroke(message);
        // A channel outside 1 to 3 stays unconsumed.
        default: return false;
    }
}

bool KeyEventListener::keyDown(GameMessage&) { return false; }
bool KeyEventListener::keyUp(GameMessage&) { return false; }
bool KeyEventListener::keyStroke(GameMessage&) { return false; }
bool KeyEventListener::filterKeyEvent(GameMessage&) { return false; }
