#include "audio/AudioManagers.h"

#include <atomic>

MessageReceiver* getMusicManagerReceiver() { return nullptr; }
MessageReceiver* getSoundManagerReceiver() { return nullptr; }
MessageReceiver* getComplexSoundManagerReceiver() { return nullptr; }
MessageReceiver* getSpeechManagerReceiver() { return nullptr; }

int nextEmitterNumber()
{
    static std::atomic<int> counter{0};
    return ++counter;
}
