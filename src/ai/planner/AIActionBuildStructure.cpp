#include "ai/planner/AIActionBuildStructure.h"

AIActionBuildStructure::AIActionBuildStructure() : AIAction(AI_ACTION_BUILD_STRUCTURE)
{
    effects.setSlot(1, 2, 1);
}

// Until the action's orders exist it lets every search use it but issues nothing, so no plan acts yet.
bool AIActionBuildStructure::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionBuildStructure::execute(AIActionContext&) { return false; }

bool AIActionBuildStructure::isComplete(AIActionContext&) { return false; }
