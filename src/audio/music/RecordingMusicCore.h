#pragma once
// A music core for the tests: it writes each call down ("trigger 3 0.5"), answers with the theme types
// and results it is given, and becomes ready after a set number of questions (never when negative).
#include <map>
#include <string>
#include <vector>

#include "audio/music/MusicCore.h"

class RecordingMusicCore : public MusicCore {
public:
    bool isReadyToPlay() override;
    int setVolume(float volume) override;
    int triggerMusicTheme(int themeId, float intensity) override;
    int getTypeOfTheme(int themeId) override;
    int stopMusic(bool immediately) override;
    int returnToBaseTheme(bool immediately) override;
    int holdCurrentIntensity(bool hold) override;
    int cutSceneEnter(int themeId, float intensity) override;
    int cutSceneLeave(bool immediately, bool resetIntensity) override;
    bool cutSceneIsActive() override;
    int menuModeEnter(int themeId, float intensity) override;
    int menuModeLeave() override;
    int getCurrentSnippetId() override;

    // Every id given a type is known; a trigger of any other id fails.
    std::map<int, int> types;
    std::map<int, int> refusals;  // theme id -> the error a trigger answers
    int readyAfter = 0;
    int snippet = -1;
    bool cutScene = false;
    float volume = -1.0f;
    std::vector<std::string> calls;
};
