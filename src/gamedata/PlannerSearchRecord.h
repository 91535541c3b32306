#pragma once
// What the computer opponents' planner keeps per goal between planning runs: a serial number, a world state
// of its own that is reset before every search, and the goals' search parameters. Owned by the planner's
// cache entry; it owns its world state and parameters. Not copied.
#include <cstdint>

#include "gamedata/AIWorldState.h"
#include "gamedata/SearchParameters.h"

class AIAgent;

// Process-wide counter of record serials; 0 at start and again after resetPlannerSearchSerial.
extern int32_t plannerSearchSerial;
// Called when the computer-opponent system is destroyed.
void resetPlannerSearchSerial();

class PlannerSearchRecord {
public:
    explicit PlannerSearchRecord(AIAgent* agent);
    ~PlannerSearchRecord();
    PlannerSearchRecord(const PlannerSearchRecord&) = delete;
    PlannerSearchRecord& operator=(const PlannerSearchRecord&) = delete;

    // Defines slots 0-2 as (3, -1), (4, -1), (5, -1) and clears every parameter's presence bit.
    void reset();
    // Deletes the parameters, then the world state; missing ones are passed over. Safe to call twice.
    void release();

    AIAgent* agent;
    int32_t serial;
    AIWorldState* worldState;
    SearchParameters* parameters;
};
