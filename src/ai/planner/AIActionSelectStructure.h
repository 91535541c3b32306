#pragma once
// Stands for an existing structure; it never prepares, so it enters no plan.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionSelectStructure : public AIAction {
public:
    AIActionSelectStructure();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
};
