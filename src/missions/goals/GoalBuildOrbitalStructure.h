#pragma once
// Orders an orbital structure (a planet component or a layout) and waits until it stands.
// It sends its order through its own event source and hears the answer as a construction listener.
// Built by the goal factory; owned by its flow fragment.
#include <string>

#include "core/EventSource.h"
#include "gamedata/NetworkCommandListener.h"
#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class Planet;

class GoalBuildOrbitalStructure : public ScopedGoal, public NetworkCommandListener {
public:
    explicit GoalBuildOrbitalStructure(const std::string& id);
    ~GoalBuildOrbitalStructure() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    void start() override;
    void stop() override;
    // Channel 0: a unit was made by a construction order.
    bool constructionEvent(NetworkCommand& event) override;
    // The structure's distance from the planet: a draw between the orbit view's borders, or the inner border
    // when the borders cross.
    static float orbitRadius(const Planet& planet);

    std::string componentID;
    std::string layoutID;
    EventSource orderSource;
    int32_t structureID = -1;
};
