/*
 * Keeps the audio managers' receivers in file-local pointers, so that senders reach them without
 * knowing the manager classes. The getters return whatever was published last, so a caller has to
 * expect null.
 */
#include "audio/AudioManagers.h"

#include <atomic>

namespace {

MessageReceiver* musicReceiver = nullptr;
MessageReceiver* soundReceiver = nullptr;
MessageReceiver* complexSoundReceiver = nullptr;
MessageReceiver* speechReceiver = nullptr;

} // namespace

MessageReceiver* getMusicManagerReceiver() { return musicReceiver; }
void publishMusicManagerReceiver(MessageReceiver* receiver) { musicReceiver = receiver; }
MessageReceiver* getSoundManagerReceiver() { return soundReceiver; }
MessageReceiver* getComplexSoundManagerReceiver() { return complexSoundReceiver; }
void publishSoundManagerReceivers(MessageReceiver* sound, MessageReceiver* complex)
{
    soundReceiver = sound;
    complexSoundReceiver = complex;
}
MessageReceiver* getSpeechManagerReceiver() { return speechReceiver; }
void publishSpeechManagerReceiver(MessageReceiver* receiver) { speechReceiver = receiver; }

// The increment comes before the return, so the first number is 1; the atomic keeps two threads
// from drawing the same one.
int nextEmitterNumber()
{
    static std::atomic<int> counter{0};
    return ++counter;
}
