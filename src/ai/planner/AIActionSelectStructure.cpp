#include "ai/planner/AIActionSelectStructure.h"

AIActionSelectStructure::AIActionSelectStructure() : AIAction(AI_ACTION_SELECT_STRUCTURE)
{
    effects.setSlot(1, 2, 1);
}

// Until the action's orders exist it lets every search use it but issues nothing, so no plan acts yet.
bool AIActionSelectStructure::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionSelectStructure::execute(AIActionContext&) { return false; }

bool AIActionSelectStructure::isComplete(AIActionContext&) { return false; }
