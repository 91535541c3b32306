#pragma once
// One pursuit's own data: its id (the request id its orders carry), its working state — the plan's picture
// of the present, from which the search fills the slots a node lacks — and its blackboard. Owned by its
// plan slot; it owns the working state and the blackboard. Not copied.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIWorldState.h"

class AIAgent;
struct AIFactLocation;

// Process-wide counter of task ids; 0 at start and again after resetPlannerSearchSerial.
extern int32_t plannerSearchSerial;
// Called when the computer-opponent system is destroyed.
void resetPlannerSearchSerial();

class AITask {
public:
    explicit AITask(AIAgent* agent);
    ~AITask();
    AITask(const AITask&) = delete;
    AITask& operator=(const AITask&) = delete;

    // Defines slots 0-2 as (3, -1), (4, -1), (5, -1) and clears the blackboard's mask.
    void reset();
    // For each slot the requirement defines and the state does not: the working state's pair, or (-1, 0)
    // when the working state leaves it undefined.
    void fillFromWorkingState(AIWorldState& state, const AIWorldState& requirement) const;
    // Frees the blackboard, then the working state; missing ones are passed over. Safe to call twice.
    void release();

    // ---- orders (AITaskOrders.cpp): what the plan's actions make the faction do ----
    // Unit orders leave through the agent's unit-order interface with its owner's client id; the server's
    // checks decide. A null ship or group means none.
    // The ship, else the map module's group: units in another star system are routed through the stargates
    // first; then, unless the location's position is zero, one move to it (the approach point of the target
    // planet when one is given and found), queued behind the jumps when routing happened. Always true.
    static bool moveUnits(const int32_t* ship, AITask& task, const int32_t* group, const AIFactLocation& location,
                          int32_t targetPlanet);
    // A jump per hop of the map module's route, the first replacing the unit's orders, the others queued;
    // the walk stops at a system without a gate for the next lane. False only without a route.
    static bool routeThroughStargates(AITask& task, int32_t unitId, int32_t targetSystem);
    // The ship's build_structure order, queued. True.
    static bool giveUnitCommand(AITask& task, int32_t shipId);
    // Construction orders: channel 1 of the owner's construction source, as a client's request carrying the
    // task id, so that the answer comes back to this task. Nothing is sent without an owner.
    // A planet component on the slot; from the ship's component (kind 7) when one is named. True.
    static bool orderPlanetComponent(AITask& task, const std::string* shipComponent, int32_t planetId,
                                     int32_t slotId, const std::string& component, const int32_t* shipId);
    // An orbital structure (kind 4) of the layout at the build point; false without an owner.
    static bool orderOrbitalStructure(const float buildPoint[3], int32_t planetId, AITask& task, int32_t slotId,
                                      const std::string& component, int32_t layoutId);
    // A ship of the layout (kind 6) at the planet's finished shipyard; false when it has none.
    static bool orderSpaceship(AITask& task, int32_t planetId, int32_t layoutId);

    // What the plan's move step last saw of its ships: the round of that look, where each ship stood
    // (location type, location id, position), and how many rounds in a row nothing of it changed.
    struct MoveWatch {
        int32_t round = -1;
        std::vector<float> where;
        int stillRounds = 0;
    };

    AIAgent* agent;
    int32_t id;
    MoveWatch moveWatch;
    std::unique_ptr<AIWorldState> worldState;
    std::unique_ptr<AIBlackboard> blackboard;
};
