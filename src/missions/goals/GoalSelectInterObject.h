#pragma once
// Waits until the player selects a unit, alone or among others.
// Built by the goal factory from a "SelectInterObject" label; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalSelectInterObject : public ScopedGoal {
public:
    explicit GoalSelectInterObject(const std::string& id);
    ~GoalSelectInterObject() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // Shows which unit to select in the mission text.
    void activate() override;
    bool check() override;
    bool validate(GameData* gameData) override;

    int32_t unitID = 0;
    std::wstring unitAlias;
    bool singleSelection = true;
};
