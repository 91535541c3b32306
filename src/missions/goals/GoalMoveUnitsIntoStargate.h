#pragma once
// Waits until a number of units of a faction have entered a stargate (of one lane, or
// of any lane).
// Built by the goal factory; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalMoveUnitsIntoStargate : public ScopedGoal {
public:
    explicit GoalMoveUnitsIntoStargate(const std::string& id);
    ~GoalMoveUnitsIntoStargate() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    bool validate(GameData* gameData) override;

    int32_t starlaneID = -1;
    int32_t unitCount = 1;
    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
};
