#include "ai/planner/AIActionBuildSpaceStructure.h"

AIActionBuildSpaceStructure::AIActionBuildSpaceStructure() : AIAction(AI_ACTION_BUILD_SPACE_STRUCTURE)
{
    preconditions.setSlot(2, 2, 2);
    effects.setSlot(1, 2, 1);
}

// Until the action's orders exist it lets every search use it but issues nothing, so no plan acts yet.
bool AIActionBuildSpaceStructure::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionBuildSpaceStructure::execute(AIActionContext&) { return false; }

bool AIActionBuildSpaceStructure::isComplete(AIActionContext&) { return false; }
