#pragma once
// The per-client notification source of the participants and the server: three plain lists and lists by key
// (a client id), the three-list member of the channel-subscription family. Owned by its holder; the
// listeners are only referred to.
#include "core/KeyedListenerLists.h"

class ClientNotificationListener;
class GameMessage;

class ClientNotificationSource : public KeyedListenerLists<ClientNotificationListener> {
public:
    using ListenerList = List;

    // Appends to the key's list, creating it; a listener is held once per key.
    void add(ClientNotificationListener* listener, int key);
    // Removes one occurrence: the first list, the third, the second, then the first key list holding it.
    void removeEverywhere(ClientNotificationListener* listener);
    // Calls the hook with the kind, then the kind's handler (0 to 3), for every listener of the target's
    // lists, on a copy taken first.
    void dispatch(int target, GameMessage& message, int kind);

    ListenerList thirdList;

private:
    static void notify(ClientNotificationListener& listener, GameMessage& message, int kind);
};
