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
    // Failed for good once no ship it moves is left to the faction (destroyed in a battle, or taken), or
    // once its ships have stood still for several rounds in a row; a ship whose queue holds no move, jump or
    // warp (idle, or a battle's leftover attack or idle order) is sent again, alone or as a group member.
    Completion completion(AIActionContext& context) override;

private:
    // The move order itself, without restarting the progress watch.
    bool sendMove(AIActionContext& context);
};
