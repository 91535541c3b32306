#pragma once
// One step of a plan: the action (shared, owned by the action table) and the requirement the search
// recorded for it, the state this step must bring about. Held by value in its AIPlan.
#include "ai/planner/AIWorldState.h"

class AIAction;

struct AIPlanStep {
    AIAction* action = nullptr;
    AIWorldState requirement;
};
