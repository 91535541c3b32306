#pragma once
// A cut scene as the cut-scene editor lays it out: a name, camera time lines in creation order, a counter
// for naming new ones and the length in seconds of scene time. Kept in memory only (no file, no playback);
// owned by the editor. Its per-frame step does nothing.
#include <string>
#include <vector>

#include "scene/ToggleableEffect.h"

class CutSceneTimeLine;

class CutScene : public ToggleableEffect {
public:
    explicit CutScene(const std::string& name);
    // Deletes the time lines.
    ~CutScene() override;
    CutScene(const CutScene&) = delete;
    CutScene& operator=(const CutScene&) = delete;

    bool update(float, GameData*) override { return true; }

    std::string name;
    int timeLineCount = 0;
    std::vector<CutSceneTimeLine*> timeLines;
    float duration = 5.0f;
};
