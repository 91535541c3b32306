#pragma once
// A request to the music manager: a theme, event or mode name, an intensity and a flag whose meaning the
// channel gives (theme selection, menu mode, cut-scene music). Sent on the application's music dispatcher.
#include <string>

#include "core/GameMessage.h"

class MusicMessage : public GameMessage {
public:
    MusicMessage(const std::string& name, bool flag, float intensity = 0.0f, int32_t themeId = -1);
    std::unique_ptr<GameMessage> clone() const override;

    std::string name;
    bool flag;
    float intensity;
    int32_t themeId;
};
