#pragma once
// Waits until listed spaceships are destroyed (any or all of them, by its operation).
// Each listed id is kept as a number and as the text it was written as.
// Built by the goal factory; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/LabelValues.h"
#include "missions/ScopedGoal.h"

class GoalSpaceshipsKilled : public ScopedGoal {
public:
    explicit GoalSpaceshipsKilled(const std::string& id);
    ~GoalSpaceshipsKilled() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    int32_t operation = OPERATION_OR;
    std::vector<int32_t> unitIDs;
    std::vector<std::string> unitIDTexts;
    std::vector<std::wstring> unitAliases;
};
