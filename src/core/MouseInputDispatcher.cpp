/*
 * Runs each mouse event through the exclusive, priority, registered and post listeners, on top of
 * the base class's delivery loop. A listener stays attached as long as one of these places or the
 * removal queue still holds it, so its destruction clears them all.
 */
#include "core/MouseInputDispatcher.h"

MouseInputDispatcher::MouseInputDispatcher() = default;

MouseInputDispatcher::~MouseInputDispatcher()
{
    for (ListenerList* list :
         {&exclusiveMouseListeners, &priorityMouseListeners, &postMouseListeners, &pendingMouseRemovals}) {
        for (MessageReceiver* listener : list->entries())
            detachFrom(listener);
    }
}

void MouseInputDispatcher::attachIfNew(MessageReceiver* listener, bool added)
{
    if (added)
        attachTo(listener);
}

void MouseInputDispatcher::addListener(MessageReceiver* listener, bool priority)
{
    attachIfNew(listener, (priority ? priorityMouseListeners : postMouseListeners).appendOnce(listener));
}

void MouseInputDispatcher::queueRemoval(MessageReceiver* listener)
{
    if (!listener)
        return;
    // The queue holds a pointer too, so the listener is attached; if it is destroyed before the
    // next dispatch, forgetReceiver takes it out.
    pendingMouseRemovals.append(listener);
    attachTo(listener);
}

void MouseInputDispatcher::addExclusiveListener(MessageReceiver* listener)
{
    attachIfNew(listener, exclusiveMouseListeners.appendOnce(listener));
}

void MouseInputDispatcher::removeExclusiveListener(MessageReceiver* listener)
{
    exclusiveMouseListeners.removeAll(listener);
    releaseIfUnreferenced(listener);
}

bool MouseInputDispatcher::dispatch(GameMessage& message)
{
    applyPendingRemovals();
    // A control holding the mouse gets every event alone.
    if (!exclusiveMouseListeners.empty()) {
        exclusiveMouseListeners.offerToAll(message);
        return true;
    }
    bool handled = priorityMouseListeners.offerToAll(message);
    if (!handled) {
        // Passes over a registered receiver only when it is in both lists; one that is in a single
        // list is still offered the message here.
        handled = deliver(message, [this](const MessageReceiver* r) {
            return priorityMouseListeners.contains(r) && postMouseListeners.contains(r);
        });
    }
    // Applied again so that a listener whose removal was queued during the steps above is not
    // asked as a post listener.
    applyPendingRemovals();
    // The post listeners stand left of the "||" so that they are asked even when the event was
    // already handled.
    return postMouseListeners.offerToAll(message) || handled;
}

bool MouseInputDispatcher::referencesReceiver(const MessageReceiver* receiver) const
{
    return MessageDispatcher::referencesReceiver(receiver) || exclusiveMouseListeners.contains(receiver) ||
           priorityMouseListeners.contains(receiver) || postMouseListeners.contains(receiver) ||
           pendingMouseRemovals.contains(receiver);
}

void MouseInputDispatcher::forgetReceiver(MessageReceiver* receiver)
{
    // The own lists are emptied before the base class detaches the receiver, so no pointer
    // outlives the link.
    for (ListenerList* list :
         {&exclusiveMouseListeners, &priorityMouseListeners, &postMouseListeners, &pendingMouseRemovals})
        list->removeAll(receiver);
    MessageDispatcher::forgetReceiver(receiver);
}

void MouseInputDispatcher::applyPendingRemovals()
{
    const std::vector<MessageReceiver*> removals = pendingMouseRemovals.entries();
    // Cleared before the loop, because referencesReceiver also looks in this queue and would keep
    // every listener attached.
    pendingMouseRemovals.clear();
    for (MessageReceiver* listener : removals) {
        priorityMouseListeners.removeFirst(listener);
        postMouseListeners.removeFirst(listener);
        releaseIfUnreferenced(listener);
    }
}
