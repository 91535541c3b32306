#pragma once
// Waits until the player commissions a building; fulfilled once its construction
// listener has seen the order.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "gamedata/NetworkCommandListener.h"
#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalCommissionBuild : public ScopedGoal, public NetworkCommandListener {
public:
    explicit GoalCommissionBuild(const std::string& id);
    ~GoalCommissionBuild() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;

    std::string buildingID;
    bool commissioned = false;
};
