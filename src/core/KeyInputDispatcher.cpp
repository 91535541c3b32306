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
