#pragma once
// The listeners subscribed to a participant's leave-game source: two plain lists and lists by key (a client
// id). Kept by the participants and the server; the listeners are only referred to.
#include "core/KeyedListenerLists.h"

class GameMessage;
class SubscriptionListener;

class ChannelSubscriptions : public KeyedListenerLists<SubscriptionListener> {
public:
    using ReceiverList = List;

    // Appends to the key's list, creating it; a listener is held once per key, since a second copy would
    // outlive removeEverywhere and dangle.
    void add(SubscriptionListener* listener, int key);
    // Removes one occurrence: from the first list, else the second, else the first key list holding it.
    void removeEverywhere(SubscriptionListener* listener);
    // Calls the fourth notification of every listener of the target's lists, on a copy taken first, so a
    // listener may unsubscribe while it is called. Other targets reach nobody.
    void dispatch(int target, GameMessage& message);
};
