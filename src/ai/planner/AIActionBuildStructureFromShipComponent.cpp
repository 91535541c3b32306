#include "ai/planner/AIActionBuildStructureFromShipComponent.h"

AIActionBuildStructureFromShipComponent::AIActionBuildStructureFromShipComponent()
    : AIAction(AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT)
{
    preconditions.setSlot(0, 2, 0);
    preconditions.setSlot(2, 2, 2);
    effects.setSlot(1, 2, 1);
}

// Until the action's orders exist it lets every search use it but issues nothing, so no plan acts yet.
bool AIActionBuildStructureFromShipComponent::prepare(AIActionContext&, const AIWorldState&, bool)
{
    return true;
}

bool AIActionBuildStructureFromShipComponent::execute(AIActionContext&) { return false; }

bool AIActionBuildStructureFromShipComponent::isComplete(AIActionContext&) { return false; }
