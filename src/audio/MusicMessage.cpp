/*
 * Builds the requests to the music manager. The constructors and the named factories set only what
 * a command needs; an intensity left at -1.0 tells the manager that none was given.
 */
#include "audio/MusicMessage.h"

MusicMessage::MusicMessage() : GameMessage(MSG_MUSIC), intensity(1.0f), eventKind(10) {}

// The flag of 1 sets this request apart from the form without a place, which leaves it at 0.
MusicMessage::MusicMessage(int32_t eventKind, const Ogre::Vector3& position)
    : GameMessage(MSG_MUSIC), position(position), flag(1), eventKind(eventKind)
{
}

MusicMessage::MusicMessage(int32_t eventKind) : GameMessage(MSG_MUSIC), eventKind(eventKind) {}

MusicMessage::MusicMessage(float intensity) : GameMessage(MSG_MUSIC), intensity(intensity) {}

MusicMessage::MusicMessage(int32_t themeId, float intensity, int32_t flag)
    : GameMessage(MSG_MUSIC), intensity(intensity), flag(flag), themeId(themeId)
{
}

MusicMessage MusicMessage::event(const std::string& name, bool flag)
{
    // The literal has to be a float: a plain -1 would choose the int32_t constructor and set
    // eventKind instead.
    MusicMessage message(-1.0f);
    message.name = name;
    message.flag = flag ? 1 : 0;
    return message;
}

MusicMessage MusicMessage::named(const std::string& name, float intensity)
{
    MusicMessage message(intensity);
    message.name = name;
    return message;
}

MusicMessage MusicMessage::flagged(bool flag)
{
    MusicMessage message(-1.0f);
    message.flag = flag ? 1 : 0;
    return message;
}

std::unique_ptr<GameMessage> MusicMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new MusicMessage(*this));
}
