#include "audio/MusicMessage.h"

MusicMessage::MusicMessage(const std::string& name, bool flag, float intensity, int32_t themeId)
    : GameMessage(MSG_MUSIC), name(name), flag(flag), intensity(intensity), themeId(themeId)
{
}

std::unique_ptr<GameMessage> MusicMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new MusicMessage(*this));
}
