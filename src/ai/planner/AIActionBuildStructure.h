#pragma once
// Orders a planet component or an orbital structure on a planet slot.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionBuildStructure : public AIAction {
public:
    AIActionBuildStructure();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
};
