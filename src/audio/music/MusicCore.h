#pragma once
// The adaptive-music engine the music manager steers: themes by id, each of a type, played at an intensity,
// with a hold, a cut-scene mode and a menu mode. A result of 0 means success. Owned by the audio system.
class MusicCore {
public:
    // Theme types: 1 a base theme; 3 and 4 event themes (played once, then the base theme returns).
    enum ThemeType { THEME_NONE = 0, THEME_BASE = 1, THEME_HIGHLIGHT = 3, THEME_SHOCK = 4 };
    enum Result { OK = 0, UNKNOWN_THEME = 1, NOT_ACTIVE = 2 };

    virtual ~MusicCore() = default;
    virtual bool isReadyToPlay() = 0;
    virtual int setVolume(float volume) = 0;
    virtual int triggerMusicTheme(int themeId, float intensity) = 0;
    virtual int getTypeOfTheme(int themeId) = 0;
    virtual int stopMusic(bool immediately) = 0;
    virtual int returnToBaseTheme(bool immediately) = 0;
    virtual int holdCurrentIntensity(bool hold) = 0;
    virtual int cutSceneEnter(int themeId, float intensity) = 0;
    virtual int cutSceneLeave(bool immediately, bool resetIntensity) = 0;
    virtual bool cutSceneIsActive() = 0;
    virtual int menuModeEnter(int themeId, float intensity) = 0;
    virtual int menuModeLeave() = 0;
    // The id of the theme that plays; -1 when none does.
    virtual int getCurrentSnippetId() = 0;
    // The core's own time step (fades, the end of an event theme), run in every audio tick.
    virtual void update() {}
};
