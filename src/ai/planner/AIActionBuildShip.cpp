/*
 * Gets a plan one new ship. prepare settles a layout and a shipyard and, in commit mode, records
 * them on the blackboard; execute orders from what is recorded there; completion watches the
 * production result and binds the finished unit as the plan's ship. The action keeps no progress
 * of its own, so the calls are linked only through the blackboard. A field there counts only when
 * its mask bit is set, which is why value and bit are written together.
 */
#include "ai/planner/AIActionBuildShip.h"

#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AITask.h"

namespace {
// These two results are reserved; any other value is taken as the id of the unit produced.
const int32_t RESULT_PENDING = -1;
const int32_t RESULT_REFUSED = -2;
} // namespace

AIActionBuildShip::AIActionBuildShip() : AIAction(AI_ACTION_BUILD_SHIP)
{
    effects.setSlot(0, 2, 0);
}

bool AIActionBuildShip::prepare(AIActionContext& context, const AIWorldState&, bool testOnly)
{
    AIBlackboard* board = context.blackboard;
    AIMapModule* map = context.agent ? context.agent->getMapModule() : nullptr;
    AIEconomyModule* economy = context.agent ? context.agent->getEconomyModule() : nullptr;
    if (!board || !map || !economy)
        return false;
    int32_t layout = board->layout;
    if (!board->has(AIBlackboard::LAYOUT)) {
        std::vector<int32_t> types;
        std::vector<int32_t> commands;
        // Only requests whose bit is set are passed on. With neither set both lists are empty, and
        // chooseLayout takes the first layout by name.
        if (board->has(AIBlackboard::COMPONENT_TYPE))
            types.push_back(board->componentType);
        if (board->has(AIBlackboard::UNIT_COMMAND))
            commands.push_back(board->unitCommand);
        layout = map->chooseLayout(types, commands);
        if (layout == -1)
            return false;
        // A test run leaves the blackboard alone and carries its choice in the local variable,
        // which the final check uses.
        if (!testOnly) {
            board->layout = layout;
            board->mask |= AIBlackboard::LAYOUT;
        }
    }
    if (!board->has(AIBlackboard::SHIPYARD)) {
        int32_t planet = -1;
        int32_t slot = -1;
        bool found = board->has(AIBlackboard::LOCATION) && economy->findShipyardNear(planet, slot, board->location);
        // The location is a preference, not a condition: when no shipyard is found near it, the
        // general search follows. Both outputs are reset first so that nothing from the failed
        // search carries over.
        if (!found) {
            planet = -1;
            slot = -1;
            found = economy->findStructure(planet, slot, AI_STRUCTURE_SHIPYARD, nullptr);
        }
        if (!found)
            return false;
        if (!testOnly) {
            board->shipyard = planet;
            board->mask |= AIBlackboard::SHIPYARD;
        }
    }
    // Checked last, so in commit mode the layout and shipyard stay recorded even when this answers
    // false.
    return economy->canBuildLayout(layout);
}

bool AIActionBuildShip::execute(AIActionContext& context)
{
    const AIBlackboard* board = context.blackboard;
    if (!board || !context.task || !board->has(AIBlackboard::LAYOUT | AIBlackboard::SHIPYARD))
        return false;
    return AITask::orderSpaceship(*context.task, board->shipyard, board->layout);
}

// Reports COMPLETE once: that call sets the SHIP bit, and a later call then returns RUNNING, so
// the caller must act on the first answer.
AIAction::Completion AIActionBuildShip::completion(AIActionContext& context)
{
    AIBlackboard* board = context.blackboard;
    // The step binds only a ship it built itself.
    if (!board || board->has(AIBlackboard::SHIP))
        return RUNNING;
    if (!board->has(AIBlackboard::PRODUCTION_RESULT) || board->productionResult == RESULT_PENDING)
        return RUNNING;
    if (board->productionResult == RESULT_REFUSED)
        return FAILED;
    const AIMapModule* map = context.agent ? context.agent->getMapModule() : nullptr;
    // A result id alone is not enough; the step keeps running until the map module finds the unit
    // and counts it as ready.
    if (!map || !map->isUnitReady(board->productionResult))
        return RUNNING;
    board->ship = board->productionResult;
    board->mask |= AIBlackboard::SHIP;
    return COMPLETE;
}

// Asking has a side effect, since completion binds the ship when it succeeds.
bool AIActionBuildShip::isComplete(AIActionContext& context) { return completion(context) == COMPLETE; }
