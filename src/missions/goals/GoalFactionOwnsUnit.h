#pragma once
// Waits until a faction owns a unit.
// Built by the goal factory from a "FactionOwnsUnit" label; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalFactionOwnsUnit : public ScopedGoal {
public:
    explicit GoalFactionOwnsUnit(const std::string& id);
    ~GoalFactionOwnsUnit() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    int32_t unitID = -1;
    std::wstring unitAlias;
};
