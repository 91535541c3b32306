/*
 * Sorts object messages by channel into virtual hooks. The hooks are empty here, so a subclass
 * overrides just the ones it needs, and handleMessage calls the general one before the one for the
 * channel.
 */
#include "core/InterObjectListener.h"

InterObjectListener::InterObjectListener() = default;

InterObjectListener::~InterObjectListener() = default;

bool InterObjectListener::handleMessage(GameMessage& message)
{
    onObjectEvent(message);
    switch (message.channel) {
    case 0: objectChannel0(message); break;
    case 1: objectChannel1(message); break;
    case 2: objectChannel2(message); break;
    case 3: objectChannel3(message); break;
    case 4: objectChannel4(message); break;
    case 5: objectChannel5(message); break;
    case 6: objectChannel6(message); break;
    case 7: objectChannel7(message); break;
    case 8: objectChannel8(message); break;
    case 9: objectChannel9(message); break;
    // Any other channel, such as 10 or -1, reaches onObjectEvent alone.
    default: break;
    }
    // The hooks return nothing, so they cannot consume a message; false lets the dispatcher offer
    // it to the next receiver.
    return false;
}

void InterObjectListener::onObjectEvent(GameMessage&) {}
void InterObjectListener::objectChannel0(GameMessage&) {}
void InterObjectListener::objectChannel1(GameMessage&) {}
void InterObjectListener::objectChannel2(GameMessage&) {}
void InterObjectListener::objectChannel3(GameMessage&) {}
void InterObjectListener::objectChannel4(GameMessage&) {}
void InterObjectListener::objectChannel8(GameMessage&) {}
void InterObjectListener::objectChannel7(GameMessage&) {}
void InterObjectListener::objectChannel5(GameMessage&) {}
void InterObjectListener::objectChannel6(GameMessage&) {}
void InterObjectListener::objectChannel9(GameMessage&) {}
