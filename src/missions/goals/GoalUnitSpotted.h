#pragma once
// Waits until a faction spots a unit of another faction; its message listener part
// hears the sightings and sets the spotted flag.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "core/MessageReceiver.h"
#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalUnitSpotted : public ScopedGoal, public MessageReceiver {
public:
    explicit GoalUnitSpotted(const std::string& id);
    ~GoalUnitSpotted() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    // The sightings are read once the goal's run-time rules land; nothing is consumed.
    bool handleMessage(GameMessage& message) override;

    int32_t spottedFactionID = -1;
    bool spotted = false;
};
