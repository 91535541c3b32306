#pragma once
// Waits until units come within a distance of a stargate.
// Built by the goal factory from a "MoveUnitsNearStargate" label; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalMoveUnitsNearStargate : public ScopedGoal {
public:
    explicit GoalMoveUnitsNearStargate(const std::string& id);
    ~GoalMoveUnitsNearStargate() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    bool validate(GameData* gameData) override;

    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    float maxUnitStargateDistance;
};
