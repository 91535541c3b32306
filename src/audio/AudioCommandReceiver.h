#pragma once
// The audio system's receiver: runs the command of each audio-system request (volumes, listener, focus
// point, fades, unloading; ids 0 to 9, others ignored). Owned by the audio system, which drains its queue.
#include "core/MessageReceiver.h"

class AudioSystem;

class AudioCommandReceiver : public MessageReceiver {
public:
    explicit AudioCommandReceiver(AudioSystem& owner) : owner(owner) {}
    bool handleMessage(GameMessage& message) override;

private:
    AudioSystem& owner;
};
