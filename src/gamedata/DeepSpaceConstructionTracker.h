#pragma once
// The deep-space structures under construction on the server: each round end advances them by a step,
// announces the progress (a construction command on channel 8 of this source, and the structure's update
// to the clients through the server's callback) and drops them once complete or gone. Owned by the server.
#include <cstdint>
#include <functional>
#include <set>

#include "core/EventSource.h"

class DeepSpaceStructure;
class GameData;

class DeepSpaceConstructionTracker : public EventSource {
public:
    using ProgressSender = std::function<void(const DeepSpaceStructure&)>;

    static const int32_t PROGRESS_CHANNEL = 8;

    // The game data is borrowed; the sender gets each advanced structure (the server's message 132).
    DeepSpaceConstructionTracker(GameData* gameData, ProgressSender sender);
    ~DeepSpaceConstructionTracker() override = default;
    DeepSpaceConstructionTracker(const DeepSpaceConstructionTracker&) = delete;
    DeepSpaceConstructionTracker& operator=(const DeepSpaceConstructionTracker&) = delete;

    void setGameData(GameData* value) { gameData = value; }
    void track(int32_t unitId) { underConstruction.insert(unitId); }
    // One step for every tracked id in ascending order; missing units and units of another kind are dropped.
    void advance();
    const std::set<int32_t>& getTracked() const { return underConstruction; }

private:
    // True when the id leaves the set.
    bool advanceOne(int32_t unitId);

    GameData* gameData;
    ProgressSender sender;
    std::set<int32_t> underConstruction;
};
