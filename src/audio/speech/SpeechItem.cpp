/*
 * Holds the state of one speech message from queueing to release. start copies the request and
 * begins the wait; releaseSounds gives up the sounds and their sources; reset clears the item for
 * reuse. start does not touch files, persona, signal or gain, so a used item needs reset first.
 */
#include "audio/speech/SpeechItem.h"

#include <algorithm>
#include <cmath>

#include "audio/SpeechMessage.h"
#include "audio/device/ISound.h"
#include "audio/device/ISoundEngine.h"

void SpeechItem::start(const SpeechMessage& message, SpeechKind queuedKind, uint64_t order)
{
    objectId = message.objectId;
    kind = queuedKind;
    priority = message.priority;
    timeoutMs = static_cast<uint32_t>(message.timeoutMs);
    // Normal messages play at 0.7, which leaves room for those sent at full volume.
    volumeFactor = message.fullVolume ? 1.0f : 0.7f;
    sender = message.sender;
    receiver = message.receiver;
    content = message.content;
    object = message.object;
    // A pan outside the stereo range is held at its edge.
    pan = std::isfinite(message.pan) ? std::min(1.0f, std::max(-1.0f, message.pan)) : 0.0f;
    contentOnly = message.contentOnly;
    started = false;
    finished = false;
    soundIndex = 0;
    sequence = order;
    waitClock.start();
}

void SpeechItem::releaseSounds()
{
    for (auto& sound : sounds) {
        if (!sound)
            continue;
        sound->stop();
        ISoundSource* source = sound->getSoundSource();
        // The name is copied before the sound is let go, because the source is removed by name
        // only after this reference has been dropped.
        const std::string name = source ? source->getName() : std::string();
        sound.reset();
        if (!name.empty())
            engine.removeSoundSource(name);
    }
    sounds.clear();
}

void SpeechItem::reset()
{
    releaseSounds();
    files.clear();
    names.clear();
    fading = started = stopped = finished = contentOnly = false;
    gain = 1.0f;
    waitClock.stop();
    sender.clear();
    receiver.clear();
    content.clear();
    object.clear();
    personaName.clear();
    signal.clear();
    signalMode = -1;
    persona = nullptr;
    effects = nullptr;
    soundIndex = 0;
    pan = 0.0f;
}
