#pragma once
// A tutorial page the player closes himself: fulfilled only through its completed flag.
// Takes no parameters.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalTutorial : public ScopedGoal {
public:
    explicit GoalTutorial(const std::string& id);
    ~GoalTutorial() override;

    // Builds the goal from a label; further tokens are ignored.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // Shows the page (the name key as header, the description key as text) unless another page stands;
    // then the goal waits without a page.
    void activate() override;
    bool check() override;
    // Logs a missing description: the page would show an empty text.
    bool validate(GameData* gameData) override;
};
