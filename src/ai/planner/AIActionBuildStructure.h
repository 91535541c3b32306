#pragma once
// Orders a planet component or an orbital structure on a planet slot. Its planet-and-slot binding and its
// completion test are shared with the build from a ship component.
// One shared instance, owned by the AIActionTable.
#include <string>

#include "ai/planner/AIAction.h"

struct AIBlackboard;

class AIActionBuildStructure : public AIAction {
public:
    AIActionBuildStructure();

    bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly) override;
    bool execute(AIActionContext& context) override;
    bool isComplete(AIActionContext& context) override;

    // Commit mode: without a planet the slot choice picks planet and slot (bound only when both are found);
    // with a planet and no slot, a slot on it.
    static void bindPlanetAndSlot(AIActionContext& context, AIBlackboard& board, const std::string& component);
    // Complete when a field is missing, or when the slot holds a finished structure of the type and name.
    static bool structureFinished(AIActionContext& context);
    // The command whose structures come from ship components: xenoresearch, colonize, invade.
    static bool isShipComponentCommand(int32_t command);
};
