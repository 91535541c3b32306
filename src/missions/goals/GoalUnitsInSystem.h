#pragma once
// Waits until the number (or strength) of a faction's units in a star system lies within
// a range, counting spaceships, deep-space and orbital structures as asked.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalUnitsInSystem : public ScopedGoal {
public:
    explicit GoalUnitsInSystem(const std::string& id);
    ~GoalUnitsInSystem() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    int32_t minUnitCount = 0;
    int32_t maxUnitCount = -1;
    int32_t unitStrength = 0;
    bool withSpaceships = true;
    bool deepSpaceStructures = false;
    bool orbitalStructures = false;
};
