#include "ai/planner/AIActionSelectShip.h"

AIActionSelectShip::AIActionSelectShip() : AIAction(AI_ACTION_SELECT_SHIP)
{
    effects.setSlot(0, 2, 0);
}

// Until the action's orders exist it lets every search use it but issues nothing, so no plan acts yet.
bool AIActionSelectShip::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

bool AIActionSelectShip::execute(AIActionContext&) { return false; }

bool AIActionSelectShip::isComplete(AIActionContext&) { return false; }
