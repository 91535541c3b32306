#pragma once
// Waits until units have left a star system.
// Built by the goal factory from a "MoveUnitsOutOfStarsystem" label; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalMoveUnitsOutOfStarsystem : public ScopedGoal {
public:
    explicit GoalMoveUnitsOutOfStarsystem(const std::string& id);
    ~GoalMoveUnitsOutOfStarsystem() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    bool validate(GameData* gameData) override;

    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
};
