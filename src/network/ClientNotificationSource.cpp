/*
 * Sends a notification to the listeners collected for a target; each gets the general hook first
 * and then the handler of the kind.
 */
#include "network/ClientNotificationSource.h"

#include "network/ClientNotificationListener.h"

void ClientNotificationSource::add(ClientNotificationListener* listener, int key)
{
    addToKey(listener, key);
}

void ClientNotificationSource::removeEverywhere(ClientNotificationListener* listener)
{
    // The chain stops at the first list that gave up an entry, so a listener held in two lists
    // needs two calls.
    if (removeFirst(firstList, listener) || removeFirst(thirdList, listener) || removeFirst(secondList, listener))
        return;
    removeFromKeyLists(listener);
}

void ClientNotificationSource::dispatch(int target, GameMessage& message, int kind)
{
    for (ClientNotificationListener* listener : collectTarget(target))
        if (listener)
            notify(*listener, message, kind);
}

void ClientNotificationSource::notify(ClientNotificationListener& listener, GameMessage& message, int kind)
{
    listener.onClientNotificationHook(message, kind);
    switch (kind) {
    case 0: listener.onClientNotification0(message); break;
    case 1: listener.onClientNotification1(message); break;
    case 2: listener.onClientNotification2(message); break;
    case 3: listener.onClientNotification3(message); break;
    // A kind outside 0 to 3 has reached the hook alone.
    default: break;
    }
}
