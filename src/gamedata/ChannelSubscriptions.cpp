/*
 * Adds, removes and notifies listeners on top of the shared keyed lists. Only dispatch calls a
 * listener; the other methods just handle pointers.
 */
#include "gamedata/ChannelSubscriptions.h"

#include "gamedata/SubscriptionListener.h"

void ChannelSubscriptions::add(SubscriptionListener* listener, int key)
{
    addToKey(listener, key);
}

void ChannelSubscriptions::removeEverywhere(SubscriptionListener* listener)
{
    // The || stops at the first hit, so one call undoes one subscription.
    if (removeFirst(firstList, listener) || removeFirst(secondList, listener))
        return;
    removeFromKeyLists(listener);
}

void ChannelSubscriptions::dispatch(int target, GameMessage& message)
{
    for (SubscriptionListener* listener : collectTarget(target))
        if (listener)
            listener->onNotification3(message);
}
