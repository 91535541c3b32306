#pragma once
// Waits until a deep-space structure of a component kind reaches a construction progress
// inside the star-system scope; its construction listener follows the structure.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "gamedata/NetworkCommandListener.h"
#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalDeepSpaceStructureConstructionState : public ScopedGoal, public NetworkCommandListener {
public:
    explicit GoalDeepSpaceStructureConstructionState(const std::string& id);
    ~GoalDeepSpaceStructureConstructionState() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    void activate() override;
    void stop() override;
    // Channel 8 of the deep-space construction progress.
    bool structureProgress(NetworkCommand& event) override;

    float progress = 1.0f;
    int32_t componentType = -1;
    int32_t structureID = -1;
    int32_t count = 0;
};
