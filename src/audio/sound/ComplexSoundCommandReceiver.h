#pragma once
// The sound manager's receiver of ComplexSoundMessage; its senders deliver directly (its queue is never
// drained).
#include "core/MessageReceiver.h"

class SoundManager;

class ComplexSoundCommandReceiver : public MessageReceiver {
public:
    explicit ComplexSoundCommandReceiver(SoundManager& owner) : owner(owner) {}
    bool handleMessage(GameMessage& message) override;

private:
    SoundManager& owner;
};
