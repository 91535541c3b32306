#pragma once
// The action that does nothing: no preconditions, no effects, so the search never offers it.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionEmpty : public AIAction {
public:
    AIActionEmpty();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
};
