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
    void activate() override;
    void stop() override;
    bool validate(GameData* gameData) override;
    // Channel 1: the player ordered a construction in the planet management screen; never consumed.
    bool startConstruction(NetworkCommand& command) override;

    std::string buildingID;
    bool commissioned = false;
};
