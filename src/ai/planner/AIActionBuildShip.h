#pragma once
// Orders a new ship for the plan at a shipyard and binds it once it is ready; a refused order fails the step.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionBuildShip : public AIAction {
public:
    AIActionBuildShip();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
    // A refused order (result -2) fails: the plan ends with failure instead of reporting success.
    Completion completion(AIActionContext& context) override;
};
