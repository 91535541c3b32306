/*
 * Routes a message by its channel to one of two hooks that do nothing until overridden, and
 * returns false whichever branch ran.
 */
#include "core/ChannelReceiver.h"

ChannelReceiver::ChannelReceiver() = default;

ChannelReceiver::~ChannelReceiver() = default;

bool ChannelReceiver::handleMessage(GameMessage& message)
{
    if (message.channel == 1)
        onChannel1(message);
    else if (message.channel == 2)
        onChannel2(message);
    return false;
}

void ChannelReceiver::onChannel1(GameMessage&) {}
void ChannelReceiver::onChannel2(GameMessage&) {}
