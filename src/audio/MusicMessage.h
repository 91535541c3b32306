#pragma once
// A request to the music manager: a theme, event or mode name, an intensity and a flag whose meaning the
// channel gives (theme selection, menu mode, cut-scene music). Sent on the application's music dispatcher.
#include <string>

#include <OgreVector.h>

#include "core/GameMessage.h"

class MusicMessage : public GameMessage {
public:
    MusicMessage(const std::string& name, bool flag, float intensity = 0.0f, int32_t themeId = -1);
    // A music impact of a kind 0..10 (sent with command 0), turned into intensity by the music manager.
    explicit MusicMessage(int32_t impactKind);
    // An amount sent with the highlight (7), dramatic (6) or shock (5) command.
    explicit MusicMessage(float amount);
    std::unique_ptr<GameMessage> clone() const override;

    std::string name;
    bool flag;
    float intensity;
    int32_t themeId;
    int32_t impactKind = -1;
    // Where the event happens (battle music of a weapon).
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};
