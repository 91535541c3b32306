#include "ai/planner/AIActionMoveTo.h"

AIActionMoveTo::AIActionMoveTo() : AIAction(AI_ACTION_MOVE_TO)
{
    preconditions.setSlot(0, 2, 0);
    effects.setSlot(2, 2, 2);
}

// Until the action's orders exist it lets every search use it but issues nothing, so no plan acts yet.
bool AIActionMoveTo::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionMoveTo::execute(AIActionContext&) { return false; }

bool AIActionMoveTo::isComplete(AIActionContext&) { return false; }
