#pragma once
// Waits until the morale of planets lies within a range.
// Built by the goal factory from a "RaiseMoral" label; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalRaiseMoral : public ScopedGoal {
public:
    explicit GoalRaiseMoral(const std::string& id);
    ~GoalRaiseMoral() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    float minMoral = 0.0f;
    float maxMoral = 0.0f;
    std::vector<int32_t> planetIDs;
    std::vector<std::wstring> planetAliases;
};
