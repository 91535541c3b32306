/*
 * Hands complex sound requests to the sound manager; other message types and channels pass with no
 * effect, and the answer is false either way.
 */
#include "audio/sound/ComplexSoundCommandReceiver.h"

#include "audio/ComplexSoundMessage.h"
#include "audio/sound/SoundManager.h"

bool ComplexSoundCommandReceiver::handleMessage(GameMessage& message)
{
    auto* request = dynamic_cast<ComplexSoundMessage*>(&message);
    if (!request)
        return false;
    switch (message.channel) {
    case ComplexSoundMessage::PLAY:
    // Both free plays run alike; the flag says whether the cue is attached.
    case ComplexSoundMessage::PLAY_MOVING: owner.playComplexCue(*request, false); break;
    case ComplexSoundMessage::PLAY_ATTACHED: owner.playComplexCue(*request, true); break;
    case ComplexSoundMessage::UPDATE: owner.updateComplexCue(*request); break;
    default: break;
    }
    return false;
}
