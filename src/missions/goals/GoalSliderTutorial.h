#pragma once
// Waits until the player moves a named slider of an overlay. The slider's action
// completes and finishes the goal at once (onWatchedAction).
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalSliderTutorial : public ScopedGoal {
public:
    explicit GoalSliderTutorial(const std::string& id);
    ~GoalSliderTutorial() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    // The watched element fired: completed and the second flag are set, then the goal finishes.
    void onWatchedAction();

    std::string overlayID;
    std::string sliderID;
};
