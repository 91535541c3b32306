#include "audio/MusicMessage.h"

MusicMessage::MusicMessage(const std::string& name, bool flag, float intensity, int32_t themeId)
    : GameMessage(MSG_MUSIC), name(name), flag(flag), intensity(intensity), themeId(themeId)
{
}

MusicMessage::MusicMessage(int32_t impactKind)
    : GameMessage(MSG_MUSIC), flag(false), intensity(0.0f), themeId(-1), impactKind(impactKind)
{
}

MusicMessage::MusicMessage(float amount) : GameMessage(MSG_MUSIC), flag(false), intensity(amount), themeId(-1) {}

std::unique_ptr<GameMessage> MusicMessage::clone() const
{
    return std::unique_ptr<GameMessage>(new MusicMessage(*this));
}
