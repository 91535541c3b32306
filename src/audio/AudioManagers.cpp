#include "audio/AudioManagers.h"

#include <atomic>

namespace {

MessageReceiver* musicReceiver = nullptr;

} // namespace

MessageReceiver* getMusicManagerReceiver() { return musicReceiver; }
void publishMusicManagerReceiver(MessageReceiver* receiver) { musicReceiver = receiver; }
MessageReceiver* getSoundManagerReceiver() { return nullptr; }
MessageReceiver* getComplexSoundManagerReceiver() { return nullptr; }
MessageReceiver* getSpeechManagerReceiver() { return nullptr; }

int nextEmitterNumber()
{
    static std::atomic<int> counter{0};
    return ++counter;
}
