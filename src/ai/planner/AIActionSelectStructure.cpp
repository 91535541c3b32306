#include "ai/planner/AIActionSelectStructure.h"

AIActionSelectStructure::AIActionSelectStructure() : AIAction(AI_ACTION_SELECT_STRUCTURE)
{
    effects.setSlot(1, 2, 1);
}

// Never enters a plan: existing structures are not chosen for one.
bool AIActionSelectStructure::prepare(AIActionContext&, const AIWorldState&, bool) { return false; }

bool AIActionSelectStructure::execute(AIActionContext&) { return true; }

bool AIActionSelectStructure::isComplete(AIActionContext&) { return true; }
