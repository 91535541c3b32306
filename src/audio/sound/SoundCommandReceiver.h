#pragma once
// The sound manager's receiver of SoundMessage: runs the sound command of the message's channel, at once
// or from the queue the manager drains at its update.
#include "core/MessageReceiver.h"

class SoundManager;

class SoundCommandReceiver : public MessageReceiver {
public:
    explicit SoundCommandReceiver(SoundManager& owner) : owner(owner) {}
    bool handleMessage(GameMessage& message) override;

private:
    SoundManager& owner;
};
