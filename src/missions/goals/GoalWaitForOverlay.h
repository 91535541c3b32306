#pragma once
// Waits until overlays are shown (or hidden, by its operation).
// Built by the goal factory from a "WaitForOverlay" label; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/LabelValues.h"
#include "missions/ScopedGoal.h"

class GoalWaitForOverlay : public ScopedGoal {
public:
    explicit GoalWaitForOverlay(const std::string& id);
    ~GoalWaitForOverlay() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // With no operation: the screen is active; with any operation: it is not (also when there is none).
    bool check() override;
    bool validate(GameData* gameData) override;

    std::string overlayID;
    int32_t operation = OPERATION_NONE;
};
