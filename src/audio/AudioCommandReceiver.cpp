/*
 * Maps the channel of an audio-system message to one call on the owning AudioSystem, with the
 * message's fields as arguments. Which fields count depends on the channel: the volumes read only
 * the value, the fades also the flag, and the listener its position and vectors.
 */
#include "audio/AudioCommandReceiver.h"

#include "audio/AudioSystem.h"
#include "audio/AudioSystemMessage.h"

bool AudioCommandReceiver::handleMessage(GameMessage& message)
{
    auto* request = dynamic_cast<AudioSystemMessage*>(&message);
    // The cast checks the type before the channel is read, so a message of another class with an
    // equal channel number runs no command.
    if (!request)
        return false;
    switch (message.channel) {
    case AudioSystemMessage::SET_MASTER_VOLUME:
        owner.setMasterVolume(request->value);
        break;
    case AudioSystemMessage::SET_MUSIC_VOLUME:
        owner.setMusicVolume(request->value);
        break;
    case AudioSystemMessage::SET_SPEECH_VOLUME:
        owner.setSpeechVolume(request->value);
        break;
    case AudioSystemMessage::SET_SOUND_VOLUME:
        owner.setSoundVolume(request->value);
        break;
    case AudioSystemMessage::SET_LISTENER:
        owner.setListener(request->position, request->lookDirection, request->velocity, request->up);
        break;
    case AudioSystemMessage::SET_FOCUS_POINT:
        owner.setFocusPoint(request->position);
        break;
    case AudioSystemMessage::FADE_SOUND:
        owner.fadeSound(request->value, request->flag);
        break;
    case AudioSystemMessage::FADE_MUSIC:
        owner.fadeMusic(request->value, request->flag);
        break;
    case AudioSystemMessage::FADE_SPEECH:
        owner.fadeSpeech(request->value, request->flag);
        break;
    case AudioSystemMessage::UNLOAD_SOUNDS:
        owner.unloadSounds(request->flag);
        break;
    default:
        break;
    }
    // The result is false after a command has run too, so it does not tell whether the message was
    // used.
    return false;
}
