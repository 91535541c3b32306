/*
 * Turns a message's channel number into a call of one virtual handler, unless the filter consumes
 * it first. The default handlers return false, so a subclass overrides just the events it wants
 * and the others travel on to later receivers.
 */
#include "core/MouseEventListener.h"

MouseEventListener::MouseEventListener() = default;

MouseEventListener::~MouseEventListener() = default;

bool MouseEventListener::handleMessage(GameMessage& message) {
    // The filter also sees channels that have no handler below.
    if (filterMouseEvent(message)) {
        return true;
    }
    switch (message.channel) {
        case 1: return mouseMove(message);
        case 2: return mouseDown(message);
        case 3: return mouseUp(message);
        case 4: return mouseDrag(message);
        case 5: return mouseDoubleClick(message);
        default: return false;
    }
}

bool MouseEventListener::mouseDown(GameMessage&) { return false; }
bool MouseEventListener::mouseUp(GameMessage&) { return false; }
bool MouseEventListener::mouseDoubleClick(GameMessage&) { return false; }
bool MouseEventListener::mouseMove(GameMessage&) { return false; }
bool MouseEventListener::mouseDrag(GameMessage&) { return false; }
bool MouseEventListener::filterMouseEvent(GameMessage&) { return false; }
