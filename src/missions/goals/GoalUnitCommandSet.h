#pragma once
// Waits until a unit carries a unit command (at a target unit). Without a command key it
// holds the value an unknown command name gives (28, none).
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "gamedata/UnitCommandType.h"
#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalUnitCommandSet : public ScopedGoal {
public:
    explicit GoalUnitCommandSet(const std::string& id);
    ~GoalUnitCommandSet() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    int32_t unitID = -1;
    std::wstring unitAlias;
    int32_t targetUnitID = -1;
    std::wstring targetUnitAlias;
    int32_t command = UNITCOMMAND_NONE;
};
