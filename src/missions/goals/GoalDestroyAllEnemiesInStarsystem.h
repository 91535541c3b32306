#pragma once
// Waits until no unit of the listed enemy factions is left in the scope's star systems.
// Built by the goal factory from a "DestroyAllEnemiesInStarsystem" label; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalDestroyAllEnemiesInStarsystem : public ScopedGoal {
public:
    explicit GoalDestroyAllEnemiesInStarsystem(const std::string& id);
    ~GoalDestroyAllEnemiesInStarsystem() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    std::vector<int32_t> factionIDs;
};
