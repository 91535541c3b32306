#include "gamedata/ForwardingReceiver.h"

bool ForwardingReceiver::handleMessage(GameMessage& message)
{
    if (consumeMessage(message))
        return true;
    // Ready messages are broadcast on channel 0; their type is 206, so the channel tells them apart.
    if (message.channel != 0)
        return false;
    onReady(message);
    return true;
}

bool ForwardingReceiver::consumeMessage(GameMessage&) { return false; }

void ForwardingReceiver::onReady(GameMessage&) {}
