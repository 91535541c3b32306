#pragma once
// Builds a structure from a module the plan's ship carries (colony, invasion, xeno research); needs the
// ship at the place.
// One shared instance, owned by the AIActionTable.
#include "ai/planner/AIAction.h"

class AIActionBuildStructureFromShipComponent : public AIAction {
public:
    AIActionBuildStructureFromShipComponent();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;
};
