#pragma once
// The observer list and the event sources of one participant, in the order they are built: through them the
// participant's requests reach the server it is attached to. Part of the participant, which owns them.
#include <vector>

#include "core/EventSource.h"
#include "core/KeyedMessageDispatcher.h"
#include "gamedata/ChannelSubscriptions.h"
#include "network/ClientNotificationSource.h"
#include "network/GameEventSource.h"

class SessionObserver;

class PlayerEventSources {
public:
    // Told when a battle is paused or resumed; not owned.
    std::vector<SessionObserver*> observers;
    // Nothing is sent through this pair yet.
    ClientNotificationSource clientNotificationSource;
    // The participant's "ready" (type 206) on channel 0.
    EventSource gameFlowSource;
    ChannelSubscriptions leaveGameSource;
    GameEventSource lobbySource;
    KeyedMessageDispatcher battleSource;
    EventSource constructionSource;
    EventSource technologySource;
    EventSource planetSliderSource;
    EventSource diplomacySource;
    EventSource chatSource;
};
