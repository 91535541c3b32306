#pragma once
// The receiving side of the message system: handles a message at once or keeps copies in a locked queue
// that its owner drains once per frame. Owned by whoever embeds it; it unregisters itself from every
// dispatcher still holding it when it is destroyed.
#include "core/GameMessage.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

class MessageDispatcher;

class MessageReceiver {
public:
    MessageReceiver();
    virtual ~MessageReceiver();
    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    // True when the message was consumed (a broadcast then ends).
    virtual bool handleMessage(GameMessage& message) = 0;
    // Takes ownership and appends to the queue; a null message is ignored.
    virtual void postMessage(std::unique_ptr<GameMessage> message);

    // Handles the messages waiting when it is called, oldest first; messages posted meanwhile (also by
    // the handlers) wait for the next call. The lock is never held while a handler runs.
    void processMessages();
    size_t getQueuedCount() const;

protected:
    std::list<std::unique_ptr<GameMessage>> queue;
    mutable std::mutex queueLock;

private:
    friend class MessageDispatcher;
    void attachDispatcher(MessageDispatcher* dispatcher);
    void detachDispatcher(MessageDispatcher* dispatcher);
    std::unique_ptr<GameMessage> takeOldest();

    // The dispatchers that hold this receiver, so that none keeps a dangling pointer to it.
    std::vector<MessageDispatcher*> dispatchers;
};
