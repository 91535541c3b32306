#pragma once
// Receives lobby events: every one reaches onLobbyEvent first, then channel 0 (game creation parameters),
// 1 (a player slot) or 2 (a participant's client information) picks its handler. Empty here; the client's
// server proxy turns the events into network messages. A broadcast always goes on past it.
#include "core/MessageReceiver.h"

class LobbyListener : public MessageReceiver {
public:
    LobbyListener();
    ~LobbyListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual void onGameCreationParametersChanged(GameMessage& message);  // channel 0
    virtual void onFactionDefinitionChanged(GameMessage& message);       // channel 1
    virtual void onClientInfoChanged(GameMessage& message);              // channel 2
    virtual void onLobbyEvent(GameMessage& message);                     // every event, first
};
