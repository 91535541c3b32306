#pragma once
// A receiver embedded in the game-flow participants and the server: a message goes to the owner's
// consume operation first; one left unconsumed on channel 0 goes to the ready operation and counts as
// consumed. Owned by the object that embeds it.
#include "core/MessageReceiver.h"

class ForwardingReceiver : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override;

protected:
    // Whether the owner consumed the message; the base consumes nothing.
    virtual bool consumeMessage(GameMessage& message);
    // A participant is ready; the base does nothing.
    virtual void onReady(GameMessage& message);
};
