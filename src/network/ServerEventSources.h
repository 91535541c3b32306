#pragma once
// The eleven event sources through which the server side tells its attached participants what happened, in
// the order they are built and connected. Part of the server interface, which owns them.
#include "core/EventSource.h"
#include "core/KeyedMessageDispatcher.h"
#include "core/MessageDispatcher.h"
#include "gamedata/ChannelSubscriptions.h"
#include "network/ClientNotificationSource.h"
#include "network/GameEventSource.h"

class ServerEventSources {
public:
    // Phase messages (type 208) on the channel of the new phase.
    MessageDispatcher phaseSource;
    // Nothing is sent here; participants are added and removed by client id.
    ClientNotificationSource clientNotificationSource;
    ChannelSubscriptions leaveGameSource;
    // Lobby events on channels 0 to 2.
    GameEventSource lobbySource;
    EventSource technologySource;
    EventSource planetSliderSource;
    // Battle events, to one participant by client id or to all.
    KeyedMessageDispatcher battleSource;
    EventSource constructionSource;
    // Sighting messages (type 221) on channel 1.
    MessageDispatcher sightingSource;
    EventSource diplomacySource;
    EventSource chatSource;
};
