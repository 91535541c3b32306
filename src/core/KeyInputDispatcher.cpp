#include "core/KeyInputDispatcher.h"

KeyInputDispatcher::KeyInputDispatcher() = default;

KeyInputDispatcher::~KeyInputDispatcher()
{
    for (MessageReceiver* listener : priorityKeyListeners.entries())
        detachFrom(listener);
    for (MessageReceiver* listener : pendingKeyRemovals.entries())
        detachFrom(listener);
}

void KeyInputDispatcher::addPriorityListener(MessageReceiver* listener)
{
    // A removal queued before this call is undone: the listener asked to stay. Otherwise a listener that
    // leaves and comes back between two dispatches (a tutorial page closed and the next one opened) would
    // be dropped by the next dispatch and miss its keys.
    pendingKeyRemovals.removeAll(listener);
    if (priorityKeyListeners.appendOnce(listener))
        attachTo(listener);
}

void KeyInputDispatcher::queueRemoval(MessageReceiver* listener)
{
    if (!listener)
        return;
    pendingKeyRemovals.append(listener);
    attachTo(listener);
}

bool KeyInputDispatcher::dispatch(GameMessage& message)
{
    applyPendingRemovals();
    if (priorityKeyListeners.offerToAll(message))
        return true;
    return deliver(message, [this](const MessageReceiver* r) { return priorityKeyListeners.contains(r); });
}

bool KeyInputDispatcher::isPriorityListener(const MessageReceiver* listener) const
{
    return priorityKeyListeners.contains(listener);
}

bool KeyInputDispatcher::referencesReceiver(const MessageReceiver* receiver) const
{
    return MessageDispatcher::referencesReceiver(receiver) || priorityKeyListeners.contains(receiver) ||
           pendingKeyRemovals.contains(receiver);
}

void KeyInputDispatcher::forgetReceiver(MessageReceiver* receiver)
{
    priorityKeyListeners.removeAll(receiver);
    pendingKeyRemovals.removeAll(receiver);
    MessageDispatcher::forgetReceiver(receiver);
}

void KeyInputDispatcher::applyPendingRemovals()
{
    const std::vector<MessageReceiver*> removals = pendingKeyRemovals.entries();
    pendingKeyRemovals.clear();
    for (MessageReceiver* listener : removals) {
        priorityKeyListeners.removeFirst(listener);
        releaseIfUnreferenced(listener);
    }
}
