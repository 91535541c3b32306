/*
 * Stores posted messages under a lock and hands them to handleMessage when processMessages is
 * called. It also remembers the dispatchers holding it, so its destructor can make each one drop
 * its pointer; that list is not locked.
 */
#include "core/MessageReceiver.h"

#include "core/MessageDispatcher.h"

#include <algorithm>

MessageReceiver::MessageReceiver() = default;

MessageReceiver::~MessageReceiver() {
    std::vector<MessageDispatcher*> holders;
    // Swapped out first, because forgetReceiver calls back into detachDispatcher, which would
    // otherwise erase from the vector being looped over.
    holders.swap(dispatchers);
    for (MessageDispatcher* dispatcher : holders) {
        dispatcher->forgetReceiver(this);
    }
}

void MessageReceiver::postMessage(std::unique_ptr<GameMessage> message) {
    if (!message) {
        return;
    }
    std::lock_guard<std::mutex> lock(queueLock);
    queue.push_back(std::move(message));
}

void MessageReceiver::processMessages() {
    size_t waiting = getQueuedCount();
    for (size_t i = 0; i < waiting; ++i) {
        // Taken out under the lock but handled outside it: the mutex is not recursive, so a
        // handler posting to its own receiver would otherwise lock it twice.
        std::unique_ptr<GameMessage> message = takeOldest();
        if (!message) {
            return;  // a handler emptied the queue itself
        }
        handleMessage(*message);
    }
}

size_t MessageReceiver::getQueuedCount() const {
    std::lock_guard<std::mutex> lock(queueLock);
    return queue.size();
}

std::unique_ptr<GameMessage> MessageReceiver::takeOldest() {
    std::lock_guard<std::mutex> lock(queueLock);
    if (queue.empty()) {
        return nullptr;
    }
    std::unique_ptr<GameMessage> message = std::move(queue.front());
    queue.pop_front();
    return message;
}

void MessageReceiver::attachDispatcher(MessageDispatcher* dispatcher) {
    if (std::find(dispatchers.begin(), dispatchers.end(), dispatcher) == dispatchers.end()) {
        dispatchers.push_back(dispatcher);
    }
}

void MessageReceiver::detachDispatcher(MessageDispatcher* dispatcher) {
    dispatchers.erase(std::remove(dispatchers.begin(), dispatchers.end(), dispatcher), dispatchers.end());
}
