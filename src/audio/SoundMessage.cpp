/*
 * Builds the requests to the sound manager. The overloads differ in the types and order of their
 * arguments, and each leaves the fields it doesn't take at the class defaults, such as -1 for an
 * id and 1.0 for the value.
 */
#include "audio/SoundMessage.h"

SoundMessage::SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t category)
    : GameMessage(MSG_SOUND), soundBank(soundBank), cue(cue), objectId(objectId), category(category)
{
}

SoundMessage::SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t category,
                           const Ogre::Vector3& position, const Ogre::Vector3& velocity, float value)
    : GameMessage(MSG_SOUND), soundBank(soundBank), cue(cue), position(position), velocity(velocity),
      objectId(objectId), value(value), category(category)
{
}

SoundMessage::SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, int32_t instanceId,
                           int32_t category, const Ogre::Vector3& position)
    : GameMessage(MSG_SOUND), soundBank(soundBank), cue(cue), position(position), objectId(objectId),
      instanceId(instanceId), category(category)
{
}

// The id comes first here and second in the next overload; that order alone decides whether an
// instance or an object is addressed.
SoundMessage::SoundMessage(int32_t instanceId, const Ogre::Vector3& position, const Ogre::Vector3& velocity)
    : GameMessage(MSG_SOUND), position(position), velocity(velocity), instanceId(instanceId)
{
}

SoundMessage::SoundMessage(const Ogre::Vector3& position, int32_t objectId, const Ogre::Vector3& velocity)
    : GameMessage(MSG_SOUND), position(position), velocity(velocity), objectId(objectId)
{
}

// Differs from the category form only in the last argument's type: an int32_t sets the category, a
// float sets the value.
SoundMessage::SoundMessage(int32_t objectId, const std::string& soundBank, const std::string& cue, float value)
    : GameMessage(MSG_SOUND), soundBank(soundBank), cue(cue), objectId(objectId), value(value)
{
}

// One id fills both fields, so the request matches sounds filed under either.
SoundMessage::SoundMessage(int32_t objectId, float value)
    : GameMessage(MSG_SOUND), objectId(objectId), instanceId(objectId), value(value)
{
}

SoundMessage::SoundMessage(int32_t mode) : GameMessage(MSG_SOUND), mode(mode) {}

SoundMessage::SoundMessage(const std::string& soundBank) : GameMessage(MSG_SOUND), soundBank(soundBank) {}

std::unique_ptr<GameMessage> SoundMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new SoundMessage(*this));
}
