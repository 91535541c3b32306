#pragma once
// Waits until the player's faction has researched a technology.
// Built by the goal factory from a "Technology" label; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalTechnology : public ScopedGoal {
public:
    explicit GoalTechnology(const std::string& id);
    ~GoalTechnology() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    bool validate(GameData* gameData) override;

    std::string technologyID;
};
