/*
 * Turns a sound message into one call on the sound manager, picked by the message's channel.
 */
#include "audio/sound/SoundCommandReceiver.h"

#include "audio/SoundMessage.h"
#include "audio/sound/SoundManager.h"

bool SoundCommandReceiver::handleMessage(GameMessage& message)
{
    // Other message types are left alone. The same false is returned after a command has run, so
    // the result does not tell whether anything was done.
    auto* request = dynamic_cast<SoundMessage*>(&message);
    if (!request)
        return false;
    switch (message.channel) {
    // The flag marks a moving cue; it is the only difference between these two channels.
    case SoundMessage::PLAY_CUE: owner.playCue(*request, false); break;
    case SoundMessage::PLAY_MOVING_CUE: owner.playCue(*request, true); break;
    case SoundMessage::PLAY_ATTACHED_CUE: owner.playAttachedCue(*request); break;
    case SoundMessage::STOP_CUE: owner.stopCue(*request); break;
    case SoundMessage::STOP_SOUNDBANK: owner.stopSoundbank(*request); break;
    case SoundMessage::MOVE_INSTANCE: owner.moveInstance(*request); break;
    case SoundMessage::RELEASE_INSTANCE: owner.releaseInstance(*request); break;
    case SoundMessage::MOVE_OBJECT_SOUNDS: owner.moveObjectSounds(*request); break;
    case SoundMessage::SELECT_SOUNDBANK: owner.selectSoundbank(request->soundBank); break;
    case SoundMessage::SET_INTERPOLATION: owner.setInterpolation(request->mode); break;
    case SoundMessage::TRIGGER_CUE: owner.triggerCue(*request); break;
    case SoundMessage::STOP_OBJECT_SOUNDS: owner.stopObjectSounds(*request); break;
    default: break;
    }
    return false;
}
