#pragma once
// A named track of keys for the cut-scene editor: it steps with the scene but does nothing itself. Owns
// its keys; numbers them 1, 2, 3 ... as they are made.
#include <memory>
#include <string>
#include <vector>

#include "scene/ToggleableEffect.h"

class TimelineKey;

class Timeline : public ToggleableEffect {
public:
    static constexpr float DEFAULT_RATE = 25.0f;

    explicit Timeline(std::string name = std::string());
    ~Timeline() override;

    bool update(float /*dt*/, GameData* /*gameData*/) override { return true; }
    // Takes the key.
    void addKey(TimelineKey* key);
    // The next key number of this timeline (1 for its first key).
    int nextKeyNumber() { return ++keyCounter; }

    const std::string& getName() const { return name; }
    const std::vector<std::unique_ptr<TimelineKey>>& getKeys() const { return keys; }
    float rate = DEFAULT_RATE;

private:
    std::string name;
    std::vector<std::unique_ptr<TimelineKey>> keys;
    int keyCounter = 0;
};
