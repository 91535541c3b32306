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

    // Makes the control blink and alone take the mouse; a missing or hidden overlay or control completes
    // the goal at once.
    void activate() override;
    void stop() override;
    bool check() override;
    // The overlay and the control (of its kind) must exist.
    bool validate(GameData* gameData) override;
    // The watched element fired: completed and the second flag are set, then the goal finishes.
    void onWatchedAction();

    std::string overlayID;
    std::string sliderID;
    bool highlighted = false;
};
