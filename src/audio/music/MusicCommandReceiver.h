#pragma once
// The music manager's published receiver: it hands each music request to the manager's operation of its
// channel (0 to 11) and never consumes it. Queued requests wait until the manager's update. Owned by the
// music manager.
#include "core/MessageReceiver.h"

class MusicManager;

class MusicCommandReceiver : public MessageReceiver {
public:
    explicit MusicCommandReceiver(MusicManager& manager) : manager(manager) {}
    bool handleMessage(GameMessage& message) override;

private:
    MusicManager& manager;
};
