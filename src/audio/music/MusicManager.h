#pragma once
// Decides which theme the music core plays and how intensely: an intensity that game events push up and
// time wears down, the race's themes, an event mode, a menu mode and a cut-scene mode, all from
// "media/audio/music/music_config.xml". Created and owned by the audio system; main thread only.
#include <cstdint>
#include <map>
#include <string>

#include <OgreVector.h>

#include "audio/music/MusicCommandReceiver.h"
#include "core/HighResTimer.h"

class MusicCore;

class MusicManager {
public:
    enum Mode { BASE_MODE = 0, EVENT_MODE = 1 };
    static const char* const kConfigPath;

    // Publishes the receiver, reads the configuration and starts both clocks. The core may be null (no
    // music): its calls are then left out and the bookkeeping goes on.
    MusicManager(MusicCore* core, const Ogre::Vector3& listenerPosition, float updateIntervalMs,
                 const std::string& configPath = kConfigPath);
    ~MusicManager();
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // The sound-track path of the configuration; empty (and logged) when the file cannot be read or the
    // path is absolute or climbs out with "..".
    static std::string readPsaiPath(const std::string& configPath = kConfigPath);

    void loadConfig(const std::string& path);
    void update();
    MusicCommandReceiver& getReceiver() { return receiver; }

    // The operations of the music requests' channels.
    void addIntensity(int32_t kind, bool positional, const Ogre::Vector3& position);
    void enterCutScene(int32_t themeId, float intensity, bool immediately);
    void leaveCutScene(bool immediately);
    void triggerEvent(const std::string& name, float intensity);
    void triggerShockEvent(float probability);
    void triggerDramaticEvent(float probability);
    void triggerHighlightEvent(float probability);
    void returnToRaceTheme(bool toBaseMode);
    void setRaceTheme(const std::string& race);
    void triggerTheme(int32_t themeId, float intensity, bool hold);
    void setMenuMode(bool enter, const std::string& themeName);

    // The factor an added intensity is scaled by at the current intensity.
    float intensityModifier() const;

    int getMode() const { return mode; }
    float getIntensity() const { return intensity; }
    bool isInCutScene() const { return cutScene; }
    bool isTriggerPending() const { return triggerPending; }
    const std::string& getRace() const { return race; }
    const std::string& getEventThemeName() const { return eventThemeName; }
    int32_t getEventThemeId() const { return eventThemeId; }
    const std::string& getBaseThemeName() const { return baseThemeName; }
    int32_t getBaseThemeId() const { return baseThemeId; }
    int32_t getRaceThemeId() const { return raceThemeId; }
    const std::string& getRaceThemeName() const { return raceThemeName; }
    const std::map<float, float>& getCurve() const { return curve; }
    float getSpatialMinRange() const { return spatialMinRange; }
    float getSpatialMaxRange() const { return spatialMaxRange; }
    float getIntensityLossRate() const { return intensityLossRate; }
    float getThreshold() const { return threshold; }
    int32_t getMainMenuTheme() const { return mainMenuTheme; }
    // The theme id of a name for a race; -1 when either is unknown.
    int32_t themeOf(const std::string& race, const std::string& theme) const;
    float eventIntensity(int32_t kind) const;

private:
    // The named theme of the current race by probability, at the current intensity.
    void triggerByChance(const char* themeName, float probability);
    // The core's trigger; success when there is no core.
    bool trigger(int32_t themeId, float value);
    int themeType(int32_t themeId);
    void clearRememberedThemes();

    MusicCommandReceiver receiver;
    int mode = BASE_MODE;
    std::map<float, float> curve;
    std::string race;
    std::string eventThemeName;
    int32_t eventThemeId = -1;
    std::string baseThemeName;
    int32_t baseThemeId = -1;
    int32_t raceThemeId = -1;
    std::string raceThemeName;
    std::map<std::string, std::map<std::string, int32_t>> raceThemes;
    std::map<int32_t, float> eventIntensities;
    MusicCore* core;
    bool triggerPending = false;
    float threshold = 0.0f;
    const Ogre::Vector3& listenerPosition;
    bool cutScene = false;
    float spatialMinRange = 400.0f;
    float spatialMaxRange = 22500.0f;
    float intensityLossRate = 0.0005f;
    HighResTimer lossClock;
    HighResTimer updateClock;
    float updateIntervalMs;
    int32_t mainMenuTheme = -1;
    float intensity = 1.0f;
};
