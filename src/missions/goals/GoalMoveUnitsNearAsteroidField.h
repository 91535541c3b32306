#pragma once
// Waits until units come within a distance of an asteroid field.
// Built by the goal factory from a "MoveUnitsNearAsteroidField" label; owned by its flow fragment.
#include <set>
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalMoveUnitsNearAsteroidField : public ScopedGoal {
public:
    explicit GoalMoveUnitsNearAsteroidField(const std::string& id);
    ~GoalMoveUnitsNearAsteroidField() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    bool validate(GameData* gameData) override;

    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    std::set<int32_t> asteroidIDs;
    float distance = 0.0f;
};
