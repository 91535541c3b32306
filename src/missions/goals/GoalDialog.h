#pragma once
// Plays the campaign dialog named by its id and waits for its end. Any cinemaMood key,
// whatever its value, plays it in cinema mood.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalDialog : public ScopedGoal {
public:
    explicit GoalDialog(const std::string& id);
    ~GoalDialog() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    bool cinemaMood = false;
};
