#pragma once
// Our adaptive-music core on the sound device: it reads a sound-track description (per theme id a type and
// a low- and an optional high-intensity Ogg Vorbis loop), cross-fades to each triggered theme in about a
// second and mixes the high loop in by the intensity. An event theme plays once, then the last base theme
// returns. Owned by the audio system; main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/music/MusicCore.h"
#include "core/HighResTimer.h"

class ISound;
class ISoundEngine;

class OggMusicCore : public MusicCore {
public:
    // None (and one logAudio.txt line) when the description cannot be read.
    static std::unique_ptr<OggMusicCore> create(const std::shared_ptr<ISoundEngine>& engine,
                                                const std::string& descriptionPath);
    // A file name the description may use: relative and without "..".
    static bool isSafeFileName(const std::string& name);

    ~OggMusicCore() override;

    bool isReadyToPlay() override { return true; }
    int setVolume(float volume) override;
    int triggerMusicTheme(int themeId, float intensity) override;
    int getTypeOfTheme(int themeId) override;
    int stopMusic(bool immediately) override;
    int returnToBaseTheme(bool immediately) override;
    int holdCurrentIntensity(bool hold) override;
    int cutSceneEnter(int themeId, float intensity) override;
    int cutSceneLeave(bool immediately, bool resetIntensity) override;
    bool cutSceneIsActive() override { return cutScene; }
    int menuModeEnter(int themeId, float intensity) override;
    int menuModeLeave() override;
    int getCurrentSnippetId() override;
    void update() override;

    size_t getThemeCount() const { return themes.size(); }
    float getIntensity() const { return intensity; }

private:
    struct Theme {
        int type = THEME_NONE;
        std::string low;   // empty: the layer is silent
        std::string high;
    };
    struct Voice {
        int themeId = -1;
        std::shared_ptr<ISound> low;
        std::shared_ptr<ISound> high;
        float fade = 0.0f;
        float target = 1.0f;
        bool once = false;
    };

    explicit OggMusicCore(const std::shared_ptr<ISoundEngine>& engine) : engine(engine), clock(true) {}
    bool load(const std::string& descriptionPath);
    void start(int themeId, bool immediately);
    void fadeOutAll(bool immediately);
    Voice* current();
    void applyGains(Voice& voice);
    void setIntensity(float value);

    std::shared_ptr<ISoundEngine> engine;
    std::map<int, Theme> themes;
    std::vector<Voice> voices;
    float volume = 1.0f;
    float intensity = 1.0f;
    bool held = false;
    int baseTheme = -1;
    bool cutScene = false;
    bool menuMode = false;
    int savedTheme = -1;
    float savedIntensity = 1.0f;
    HighResTimer clock;
};
