#pragma once
// Waits until a mission bool variable holds the wanted value.
// The variable is named by the key "id"; the goal's own id is the label's type value.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalBoolSet : public ScopedGoal {
public:
    explicit GoalBoolSet(const std::string& id);
    ~GoalBoolSet() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    std::string variableName;
    bool value = false;
};
