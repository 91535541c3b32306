#pragma once
// Waits until units come near a planet chosen by id, alias or kind (xeno ruin, free
// slots, owner) inside the star-system scope.
// Built by the goal factory; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/LabelValues.h"
#include "missions/ScopedGoal.h"

class SpaceUnit;

class GoalMoveUnitsNearPlanet : public ScopedGoal {
public:
    explicit GoalMoveUnitsNearPlanet(const std::string& id);
    ~GoalMoveUnitsNearPlanet() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    bool validate(GameData* gameData) override;
    // The near test of one unit against the candidate planets.
    bool isNear(const SpaceUnit& unit) const;

    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    int32_t operation = OPERATION_OR;
    int32_t planetID = -1;
    std::wstring planetAlias;
    bool planetWithXenoRuin = false;
    bool planetWithFreeSlots = false;
    int32_t planetFactionID = -1;
    float radiusModifier = 0.0f;
    bool command = false;
    std::string shipComponentGroupID;
    int32_t count = 1;
};
