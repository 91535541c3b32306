#pragma once
// Waits until units have flown a waypoint list of the galaxy, each waypoint reached
// within the reach distance.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalMoveOnWaypoints : public ScopedGoal {
public:
    explicit GoalMoveOnWaypoints(const std::string& id);
    ~GoalMoveOnWaypoints() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    std::string waypointListAlias;
    float distance;
};
