#pragma once
// Takes an existing own ship (or a group of them) for the plan.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionSelectShip : public AIAction {
public:
    AIActionSelectShip();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
};
