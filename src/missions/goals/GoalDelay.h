#pragma once
// Waits a number of milliseconds, given as the label's type value. Always named
// automatically; takes no parameters.
// Built by the goal factory; owned by its flow fragment.
#include <memory>
#include <string>

#include "core/HighResTimer.h"

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalDelay : public ScopedGoal {
public:
    explicit GoalDelay(const std::string& id);
    ~GoalDelay() override;

    // Builds the goal from a label; further tokens are ignored.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // A new stopwatch, started: the delay counts from here (again after a savegame restored the goal).
    void activate() override;
    void stop() override;
    // True once strictly more than delay milliseconds have passed since activate.
    bool check() override;

    int32_t delay = 0;
    std::unique_ptr<HighResTimer> stopwatch;
};
