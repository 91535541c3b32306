#pragma once
// The base of every mission goal: the condition a step waits for. Its owning fragment starts it, asks check
// each frame until it is fulfilled (or its completed flag is set), then finishes or stops it.
#include <cstdint>
#include <string>

#include "missions/MissionElement.h"

class GameData;
class TiXmlElement;

class Goal : public MissionElement {
public:
    explicit Goal(const std::string& id);
    ~Goal() override;

    // Calls activate.
    void start() override;
    // Stops the goal, then sends type 203 on channel 0 with this goal as the goal word.
    void finish() override;
    void stop() override;
    // The goal's run-time state in the owner's savegame element (saving true writes).
    virtual void exchange(TiXmlElement* element, bool saving);
    virtual void activate();
    // Called instead of start after a savegame restored the goal's step; calls activate.
    virtual void resume();
    virtual bool check() = 0;
    // The goal's references against a game data set; true without game data.
    virtual bool validate(GameData* gameData);
    // The result rule of the goals that discover a unit: the value goes into the mission manager's integer
    // variables under the label prefix, created or overwritten; nothing without a prefix.
    void publishResult(int32_t value) const;

    bool completed = false;
    bool secondFlag = false;
    int32_t tag = -1;
    std::string labelPrefix;
};
