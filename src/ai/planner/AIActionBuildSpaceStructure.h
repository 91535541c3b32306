#pragma once
// Has the plan's ship build a deep-space structure where it is.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionBuildSpaceStructure : public AIAction {
public:
    AIActionBuildSpaceStructure();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
};
