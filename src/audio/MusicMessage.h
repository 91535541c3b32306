#pragma once
// A request to the music manager: an event kind (at a place or not), a theme or race name, a theme id, an
// intensity and a flag whose meaning the command (the channel) gives. Built on the sender's stack.
#include <string>

#include <OgreVector.h>

#include "core/GameMessage.h"

class MusicMessage : public GameMessage {
public:
    enum Command : int32_t {
        ADD_INTENSITY = 0,
        UNUSED = 1,
        ENTER_CUT_SCENE = 2,
        LEAVE_CUT_SCENE = 3,
        TRIGGER_EVENT = 4,
        TRIGGER_SHOCK_EVENT = 5,
        TRIGGER_DRAMATIC_EVENT = 6,
        TRIGGER_HIGHLIGHT_EVENT = 7,
        RETURN_TO_RACE_THEME = 8,
        SET_RACE_THEME = 9,
        TRIGGER_THEME = 10,
        SET_MENU_MODE = 11
    };

    // The full event (kind 10) at intensity 1.0.
    MusicMessage();
    // An event of a kind at a place (a positional request).
    MusicMessage(int32_t eventKind, const Ogre::Vector3& position);
    // An event of a kind, not positional.
    explicit MusicMessage(int32_t eventKind);
    // An intensity (a probability for the shock, dramatic and highlight commands).
    explicit MusicMessage(float intensity);
    // A theme by id with an intensity and a flag (the cut-scene and trigger-by-id commands).
    MusicMessage(int32_t themeId, float intensity, int32_t flag);

    // A name with a flag (menu mode, race selection).
    static MusicMessage event(const std::string& name, bool flag);
    // A name with an intensity (an event theme by name).
    static MusicMessage named(const std::string& name, float intensity);
    // A flag alone (leave the cut scene, return to the race theme).
    static MusicMessage flagged(bool flag);

    std::unique_ptr<GameMessage> clone() const override;

    // -1.0: no intensity given (the manager keeps its own).
    float intensity = -1.0f;
    std::string name;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    int32_t flag = 0;
    int32_t themeId = -1;
    int32_t eventKind = 0;
};
