#pragma once
// Brings the plan's ship (or group) to the place the goal wants; needs the ship first.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionMoveTo : public AIAction {
public:
    AIActionMoveTo();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
    // Failed for good once no ship it moves is left to the faction (destroyed in a battle, or taken); a
    // single ship found idle on the way is sent again.
    Completion completion(AIActionContext& context) override;
};
