#include "ai/planner/AIActionBuildShip.h"

AIActionBuildShip::AIActionBuildShip() : AIAction(AI_ACTION_BUILD_SHIP)
{
    effects.setSlot(0, 2, 0);
}

// Until the action's orders exist it lets every search use it but issues nothing, so no plan acts yet.
bool AIActionBuildShip::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionBuildShip::execute(AIActionContext&) { return false; }

bool AIActionBuildShip::isComplete(AIActionContext&) { return false; }
