/*
 * Keeps the same receivers in two structures: a vector that gives the delivery order and a map
 * that decides membership and whether delivery is direct or by queued copy. Each registration is
 * mirrored in the receiver, which calls forgetReceiver on its holders when it is destroyed first.
 * Handlers may add or remove receivers, or broadcast again, while deliver is looping: slots are
 * blanked until the outermost loop ends. Neither structure has a lock.
 */
#include "core/MessageDispatcher.h"

#include "core/Logging.h"
#include "core/MessageReceiver.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_set>

namespace {

// One line per kind is enough to find the missing clone; a busy channel would flood the log otherwise.
void reportUncopyable(int32_t typeId) {
    // Shared by all dispatchers, so a type is reported once per process; the lock is released
    // before the log line is written.
    static std::mutex reportedLock;
    static std::unordered_set<int32_t> reported;
    {
        std::lock_guard<std::mutex> lock(reportedLock);
        if (!reported.insert(typeId).second) {
            return;
        }
    }
    writeLog("MessageDispatcher: message type " + std::to_string(typeId) +
                 " has no copy for a queued receiver; not queued",
             "log.txt");
}

}  // namespace

// While a broadcast runs, removals only blank their slot so that the running loop stays valid; the
// outermost broadcast closes the gaps when it ends.
class MessageDispatcher::BroadcastScope {
public:
    // The depth counts nested broadcasts: a handler that broadcasts on the same dispatcher raises
    // it to 2, and the inner end brings it back to 1, so the outer loop's indexes stay valid.
    explicit BroadcastScope(MessageDispatcher& dispatcher) : dispatcher(dispatcher) { ++dispatcher.broadcastDepth; }
    ~BroadcastScope() {
        if (--dispatcher.broadcastDepth == 0 && dispatcher.hasRemovedSlots) {
            auto& list = dispatcher.receivers;
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
            dispatcher.hasRemovedSlots = false;
        }
    }
    BroadcastScope(const BroadcastScope&) = delete;
    BroadcastScope& operator=(const BroadcastScope&) = delete;

private:
    MessageDispatcher& dispatcher;
};

MessageDispatcher::MessageDispatcher() = default;

// The lists of a derived class are already gone here, so a subclass holding receivers of its own
// has to detach them in its own destructor.
MessageDispatcher::~MessageDispatcher() {
    for (const auto& entry : queuedFlags) {
        detachFrom(entry.first);
    }
}

void MessageDispatcher::addReceiver(MessageReceiver* receiver, bool queued) {
    if (!receiver || queuedFlags.count(receiver) != 0) {
        return;
    }
    queuedFlags.emplace(receiver, queued);
    receivers.push_back(receiver);
    attachTo(receiver);
}

void MessageDispatcher::removeReceiver(MessageReceiver* receiver) {
    auto it = queuedFlags.find(receiver);
    if (it == queuedFlags.end()) {
        return;
    }
    // The map entry goes first, because releaseIfUnreferenced looks it up; with the entry still
    // present the receiver would stay attached.
    queuedFlags.erase(it);
    eraseFromSequence(receiver);
    releaseIfUnreferenced(receiver);
}

void MessageDispatcher::clearReceivers() {
    // The pointers are copied out because the map must be empty before the release check below can
    // find a receiver unreferenced.
    std::vector<MessageReceiver*> former;
    former.reserve(queuedFlags.size());
    for (const auto& entry : queuedFlags) {
        former.push_back(entry.first);
    }
    queuedFlags.clear();
    if (broadcastDepth > 0) {
        std::fill(receivers.begin(), receivers.end(), nullptr);
        hasRemovedSlots = true;
    } else {
        receivers.clear();
    }
    for (MessageReceiver* receiver : former) {
        releaseIfUnreferenced(receiver);
    }
}

bool MessageDispatcher::broadcast(GameMessage& message, int32_t channel) {
    message.channel = channel;
    return deliver(message, nullptr);
}

bool MessageDispatcher::deliver(GameMessage& message, const std::function<bool(const MessageReceiver*)>& skip) {
    BroadcastScope scope(*this);
    // Only the receivers registered at the start take part; later ones are appended past this count.
    const size_t count = receivers.size();
    // Walks by index, since a handler that adds a receiver may reallocate the vector; it cannot
    // shrink below count while the scope is open.
    for (size_t i = 0; i < count; ++i) {
        MessageReceiver* receiver = receivers[i];
        if (!receiver || (skip && skip(receiver))) {
            continue;
        }
        auto flag = queuedFlags.find(receiver);
        if (flag == queuedFlags.end()) {
            continue;
        }
        // The map iterator is not touched once a handler has run, as the handler may have erased
        // that entry. A queued receiver cannot end the broadcast.
        if (flag->second) {
            deliverQueued(message, *receiver);
        } else if (receiver->handleMessage(message)) {
            return true;
        }
    }
    return false;
}

bool MessageDispatcher::sendTo(GameMessage& message, int32_t channel, MessageReceiver* receiver) {
    auto it = queuedFlags.find(receiver);
    if (it == queuedFlags.end()) {
        return false;
    }
    message.channel = channel;
    // A queued copy is handled later, so its result is unknown here and the answer is false, the
    // same as for an unregistered receiver.
    if (it->second) {
        deliverQueued(message, *receiver);
        return false;
    }
    return receiver->handleMessage(message);
}

bool MessageDispatcher::hasReceiver(const MessageReceiver* receiver) const {
    return queuedFlags.count(const_cast<MessageReceiver*>(receiver)) != 0;
}

size_t MessageDispatcher::getReceiverCount() const {
    return queuedFlags.size();
}

bool MessageDispatcher::referencesReceiver(const MessageReceiver* receiver) const {
    return hasReceiver(receiver);
}

// Reached from the receiver's base destructor, when its derived part no longer exists, so
// handleMessage and postMessage must not be called on it here.
void MessageDispatcher::forgetReceiver(MessageReceiver* receiver) {
    if (queuedFlags.erase(receiver) != 0) {
        eraseFromSequence(receiver);
    }
    detachFrom(receiver);
}

void MessageDispatcher::attachTo(MessageReceiver* receiver) {
    receiver->attachDispatcher(this);
}

void MessageDispatcher::detachFrom(MessageReceiver* receiver) {
    receiver->detachDispatcher(this);
}

// The check is virtual so that a subclass's lists count too: a receiver removed here but still in
// a mouse list stays attached.
void MessageDispatcher::releaseIfUnreferenced(MessageReceiver* receiver) {
    if (receiver && !referencesReceiver(receiver)) {
        detachFrom(receiver);
    }
}

void MessageDispatcher::eraseFromSequence(MessageReceiver* receiver) {
    auto it = std::find(receivers.begin(), receivers.end(), receiver);
    if (it == receivers.end()) {
        return;
    }
    if (broadcastDepth > 0) {
        *it = nullptr;
        hasRemovedSlots = true;
    } else {
        receivers.erase(it);
    }
}

void MessageDispatcher::deliverQueued(const GameMessage& message, MessageReceiver& receiver) {
    // Cloned at its turn in the sequence, so the copy carries the stamped channel and whatever
    // earlier direct receivers changed in the message.
    std::unique_ptr<GameMessage> copy = message.clone();
    if (!copy) {
        reportUncopyable(message.typeId);
        return;
    }
    receiver.postMessage(std::move(copy));
}

bool dispatchGameMessage(GameMessage& message, MessageDispatcher& dispatcher, int32_t channel) {
    return dispatcher.broadcast(message, channel);
}
