#pragma once
// Waits until a number of spaceships of a hull, hull group or component kind are built;
// its construction listener counts them.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "gamedata/NetworkCommandListener.h"
#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalBuildSpaceships : public ScopedGoal, public NetworkCommandListener {
public:
    explicit GoalBuildSpaceships(const std::string& id);
    ~GoalBuildSpaceships() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    void activate() override;
    void stop() override;
    void exchange(TiXmlElement* element, bool saving) override;
    // Channel 2: a construction has finished.
    bool constructionResult(NetworkCommand& event) override;

    std::string hullID;
    std::string hullGroupID;
    int32_t count = 1;
    int32_t shipComponentType = -1;
    std::string shipComponentGroupID;
    int32_t built = 0;
};
