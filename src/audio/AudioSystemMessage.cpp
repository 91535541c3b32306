/*
 * Builds the requests to the audio system, one constructor per group of commands. Each fills just
 * the fields its group needs and leaves the rest at the defaults in the class; clone() copies all
 * of them.
 */
#include "audio/AudioSystemMessage.h"

// There is no look direction among the parameters, so it stays ZERO.
AudioSystemMessage::AudioSystemMessage(float value, const Ogre::Vector3& position, const Ogre::Vector3& velocity,
                                       const Ogre::Vector3& up)
    : GameMessage(MSG_AUDIO_SYSTEM), value(value), position(position), velocity(velocity), up(up)
{
}

AudioSystemMessage::AudioSystemMessage(const Ogre::Vector3& position, const Ogre::Vector3& lookDirection,
                                       const Ogre::Vector3& velocity, const Ogre::Vector3& up)
    : GameMessage(MSG_AUDIO_SYSTEM), position(position), lookDirection(lookDirection), velocity(velocity), up(up)
{
}

AudioSystemMessage::AudioSystemMessage(const Ogre::Vector3& position)
    : GameMessage(MSG_AUDIO_SYSTEM), position(position)
{
}

AudioSystemMessage::AudioSystemMessage(float value, bool flag) : GameMessage(MSG_AUDIO_SYSTEM), value(value), flag(flag)
{
}

std::unique_ptr<GameMessage> AudioSystemMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new AudioSystemMessage(*this));
}
