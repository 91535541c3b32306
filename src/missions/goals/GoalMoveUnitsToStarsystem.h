#pragma once
// Waits until units reach a star system. The faction whose units count is its own
// field, apart from the scope's faction.
// Built by the goal factory; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalMoveUnitsToStarsystem : public ScopedGoal {
public:
    explicit GoalMoveUnitsToStarsystem(const std::string& id);
    ~GoalMoveUnitsToStarsystem() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    void activate() override;
    bool validate(GameData* gameData) override;

    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    int32_t unitFactionID = -1;
};
