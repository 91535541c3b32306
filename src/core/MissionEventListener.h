#pragma once
// Receives mission events: the hook sees every message, then channel 1 (the server's pair notifications)
// or channel 0 reach their handlers. Implemented by mission goals; a broadcast always goes on past it.
#include "core/MessageReceiver.h"

class MissionEventListener : public MessageReceiver {
public:
    MissionEventListener();
    ~MissionEventListener() override;

    bool handleMessage(GameMessage& message) override;

    virtual bool missionEventHook(GameMessage& message);      // every message, first
    virtual bool missionEventChannel1(GameMessage& message);
    virtual bool missionEventChannel0(GameMessage& message);
};
