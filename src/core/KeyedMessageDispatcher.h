#pragma once
// A dispatcher that can also address one receiver per key (a client or faction number chosen by the
// owner). Owned by the session players, the server and the battle screens; it owns no receiver.
#include "core/MessageDispatcher.h"

#include <cstdint>
#include <map>

class KeyedMessageDispatcher : public MessageDispatcher {
public:
    KeyedMessageDispatcher();
    ~KeyedMessageDispatcher() override;

    using MessageDispatcher::addReceiver;
    // Puts the receiver (a null one too) under the key, replacing the key's earlier entry; a non-null
    // receiver not yet registered is appended with direct delivery.
    void addReceiver(MessageReceiver* receiver, int32_t key);
    // Drops the receiver's first key entry (lowest key), then unregisters it.
    void removeReceiver(MessageReceiver* receiver);
    // Delivers to the key's receiver; an unknown key or a null entry does nothing and reports false.
    bool sendToKey(GameMessage& message, int32_t channel, int32_t key);

protected:
    bool referencesReceiver(const MessageReceiver* receiver) const override;
    void forgetReceiver(MessageReceiver* receiver) override;

private:
    std::map<int32_t, MessageReceiver*> keyedReceivers;  // ordered, so "first" is the same on every run
};
