#pragma once
// Orders a new ship for the plan at a shipyard.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionBuildShip : public AIAction {
public:
    AIActionBuildShip();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
};
