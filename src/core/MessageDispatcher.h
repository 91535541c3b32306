#pragma once
// The sending side of the message system: broadcasts a message on a channel to its receivers, in
// registration order, directly or as a copy into their queues. Owned by the object that sends; it never
// owns or deletes its receivers.
#include "core/GameMessage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class MessageReceiver;

class MessageDispatcher {
public:
    MessageDispatcher();
    virtual ~MessageDispatcher();
    MessageDispatcher(const MessageDispatcher&) = delete;
    MessageDispatcher& operator=(const MessageDispatcher&) = delete;

    // A null receiver is ignored; one already registered keeps its first delivery flag.
    void addReceiver(MessageReceiver* receiver, bool queued);
    void removeReceiver(MessageReceiver* receiver);
    void clearReceivers();

    // Stamps the channel, then delivers to each receiver until a direct one reports the message handled.
    // Receivers removed meanwhile are skipped; receivers added meanwhile wait for the next broadcast.
    bool broadcast(GameMessage& message, int32_t channel);
    // Delivers to one registered receiver; an unregistered one leaves the message untouched.
    bool sendTo(GameMessage& message, int32_t channel, MessageReceiver* receiver);

    bool hasReceiver(const MessageReceiver* receiver) const;
    size_t getReceiverCount() const;

protected:
    // True while this dispatcher holds a pointer to the receiver anywhere.
    virtual bool referencesReceiver(const MessageReceiver* receiver) const;
    // Drops every pointer to a receiver that is being destroyed.
    virtual void forgetReceiver(MessageReceiver* receiver);
    // Delivers as broadcast does, but leaves the message's channel as it was built and passes over the
    // receivers for which skip (when given) answers true. The input dispatchers build on it.
    bool deliver(GameMessage& message, const std::function<bool(const MessageReceiver*)>& skip);
    void attachTo(MessageReceiver* receiver);
    void detachFrom(MessageReceiver* receiver);
    void releaseIfUnreferenced(MessageReceiver* receiver);

private:
    friend class MessageReceiver;
    class BroadcastScope;

    void eraseFromSequence(MessageReceiver* receiver);
    void deliverQueued(const GameMessage& message, MessageReceiver& receiver);

    std::vector<MessageReceiver*> receivers;  // registration order; null marks a removal mid-broadcast
    std::unordered_map<MessageReceiver*, bool> queuedFlags;
    int broadcastDepth = 0;
    bool hasRemovedSlots = false;
};

// Broadcasts the message on the dispatcher; the screens' and opponents' way to send commands.
bool dispatchGameMessage(GameMessage& message, MessageDispatcher& dispatcher, int32_t channel = 1);
