#pragma once
// Waits until units have flown a waypoint list of the galaxy, each waypoint reached
// within the reach distance.
// Built by the goal factory; owned by its flow fragment.
#include <cstddef>
#include <string>

#include "missions/LabelParameters.h"
#include "missions/ScopedGoal.h"

class WaypointList;

class GoalMoveOnWaypoints : public ScopedGoal {
public:
    explicit GoalMoveOnWaypoints(const std::string& id);
    ~GoalMoveOnWaypoints() override;

    // Builds the goal from a label's type value and parameters; none after an unknown key.
    static Goal* parse(const std::string& typeValue, const LabelParameters& parameters);

    bool check() override;
    void start() override;
    void resume() override;
    void stop() override;
    void exchange(TiXmlElement* element, bool saving) override;
    bool validate(GameData* gameData) override;

    // The bound list in the client's copy, looked up by name each time so that a galaxy read anew leaves no
    // stale pointer; null while unbound or when the list is gone.
    WaypointList* boundList() const;

    std::string waypointListAlias;
    float distance;
    // The position of the current waypoint in the list (its length once all are reached).
    int32_t currentIndex = 0;
    bool bound = false;
    // "curWaypointIdx" of the savegame: the waypoints before the current one.
    int32_t savedIndex = -1;

private:
    // Switches the waypoint of the list in both copies of the match (the same name, the same position).
    void setActive(size_t index, bool active) const;
    // Looks the list up in the client's copy and makes its first waypoint current; false without it.
    bool bind();
};
