#pragma once
// Waits until a faction spots a unit of another faction; its message listener part
// hears the sightings and sets the spotted flag.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "core/MissionEventListener.h"
#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class GoalUnitSpotted : public ScopedGoal, public MissionEventListener {
public:
    explicit GoalUnitSpotted(const std::string& id);
    ~GoalUnitSpotted() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    // Listens to the server's sightings from here until stop.
    void activate() override;
    void stop() override;
    bool check() override;
    // A sighting (seen unit, seeing unit) between the two factions, either way round; nothing is consumed.
    bool missionEventChannel1(GameMessage& message) override;

    int32_t spottedFactionID = -1;
    bool spotted = false;
};
