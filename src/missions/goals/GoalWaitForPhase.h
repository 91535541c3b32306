#pragma once
// Waits until the match reaches a game phase a number of times, optionally with a
// countdown panel.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalWaitForPhase : public ScopedGoal {
public:
    explicit GoalWaitForPhase(const std::string& id);
    ~GoalWaitForPhase() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // Counts each round in which the client is seen in the phase once.
    bool check() override;
    // The rounds counted so far, as "count" of the fragment's element.
    void exchange(TiXmlElement* element, bool saving) override;
    // Stores a phase name as its number (an unknown name gives 0).
    void setPhase(const std::string& name);

    int32_t phase = 7;
    int32_t count = 0;
    bool showCounter = false;
    std::string counterText;
    int32_t reached = 0;
    int32_t lastRound = -1;
};
