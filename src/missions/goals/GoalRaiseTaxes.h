#pragma once
// Waits until the tax rate of planets lies within a range.
// Built by the goal factory from a "RaiseTaxes" label; owned by its flow fragment.
#include <string>
#include <vector>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalRaiseTaxes : public ScopedGoal {
public:
    explicit GoalRaiseTaxes(const std::string& id);
    ~GoalRaiseTaxes() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    float minTaxRate = 0.0f;
    float maxTaxRate = 0.0f;
    std::vector<int32_t> planetIDs;
    std::vector<std::wstring> planetAliases;
};
