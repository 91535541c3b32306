/*
 * Adds a map from key to receiver on top of the base dispatcher's registered receivers. One
 * receiver may stand under several keys, so a replaced or removed one is released only after its
 * entry is gone. The two overrides extend the base's reference check and its forgetting to the
 * keyed entries.
 */
#include "core/KeyedMessageDispatcher.h"

KeyedMessageDispatcher::KeyedMessageDispatcher() = default;

KeyedMessageDispatcher::~KeyedMessageDispatcher() {
    // Receivers held only under a key are unknown to the base destructor.
    for (const auto& entry : keyedReceivers) {
        if (entry.second) {
            detachFrom(entry.second);
        }
    }
}

void KeyedMessageDispatcher::addReceiver(MessageReceiver* receiver, int32_t key) {
    // A new key gets a null slot here, so previous is null in that case.
    MessageReceiver*& slot = keyedReceivers[key];
    MessageReceiver* previous = slot;
    // Written before the release below, so the old receiver no longer counts as referenced through
    // this key.
    slot = receiver;
    if (receiver) {
        // A receiver that is already registered is only attached, not added to the registered ones
        // again.
        if (hasReceiver(receiver)) {
            attachTo(receiver);
        } else {
            MessageDispatcher::addReceiver(receiver, false);
        }
    }
    if (previous != receiver) {
        releaseIfUnreferenced(previous);
    }
}

void KeyedMessageDispatcher::removeReceiver(MessageReceiver* receiver) {
    // With the receiver under keys 2 and 5, this loop erases the entry under 2 and leaves the one
    // under 5.
    for (auto it = keyedReceivers.begin(); it != keyedReceivers.end(); ++it) {
        if (it->second == receiver) {
            keyedReceivers.erase(it);
            break;
        }
    }
    MessageDispatcher::removeReceiver(receiver);
    releaseIfUnreferenced(receiver);
}

bool KeyedMessageDispatcher::sendToKey(GameMessage& message, int32_t channel, int32_t key) {
    auto it = keyedReceivers.find(key);
    if (it == keyedReceivers.end() || !it->second) {
        return false;
    }
    return sendTo(message, channel, it->second);
}

bool KeyedMessageDispatcher::referencesReceiver(const MessageReceiver* receiver) const {
    if (MessageDispatcher::referencesReceiver(receiver)) {
        return true;
    }
    for (const auto& entry : keyedReceivers) {
        if (entry.second == receiver) {
            return true;
        }
    }
    return false;
}

void KeyedMessageDispatcher::forgetReceiver(MessageReceiver* receiver) {
    // Unlike removeReceiver this drops the receiver from every key; erase returns the next valid
    // iterator, so the loop only advances by itself when nothing was erased.
    for (auto it = keyedReceivers.begin(); it != keyedReceivers.end();) {
        if (it->second == receiver) {
            it = keyedReceivers.erase(it);
        } else {
            ++it;
        }
    }
    MessageDispatcher::forgetReceiver(receiver);
}
