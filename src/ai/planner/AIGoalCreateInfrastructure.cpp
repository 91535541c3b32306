/*
 * Turns the open planet-component need of highest value into a build order on the blackboard.
 * relevance and bind both pick the need through findTarget; bind then settles a structure type,
 * marks the need used and writes the same request number into the need and the blackboard. release
 * finds the need again by that number and removes it, whether or not the plan succeeded.
 * desiredState reads the structure type from the blackboard, so it has an effect only after bind
 * has filled it.
 */
#include "ai/planner/AIGoalCreateInfrastructure.h"

#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIWorldState.h"

namespace {
// Shared by all instances in the process and advanced only by a bind that succeeds, so a refused
// bind uses up no number.
int32_t requestCounter = 0;

bool buildableType(int32_t type)
{
    return type == AI_STRUCTURE_ORBITALCANON || type == AI_STRUCTURE_SHIPYARD || type == AI_STRUCTURE_TRADECENTER ||
           type == AI_STRUCTURE_REPAIRDOCK;
}
} // namespace

AIGoalCreateInfrastructure::AIGoalCreateInfrastructure() : AIGoal(AI_GOAL_CREATE_INFRASTRUCTURE) {}

int32_t AIGoalCreateInfrastructure::nextRequestId() { return requestCounter; }

AIFact* AIGoalCreateInfrastructure::findTarget(AIFactStore& facts)
{
    // Component kind 0 marks the planet needs; the ship need goal searches the same category with
    // kind 1.
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_COMPONENT_KIND;
    pattern.category = WMFC_NEEDS;
    pattern.componentKind = 0;
    std::vector<AIFact*> needs;
    facts.collect(pattern, needs, true);
    AIFact* best = nullptr;
    for (AIFact* need : needs) {
        if (!need->has(AIFact::FIELD_ID | AIFact::FIELD_VALUE) ||
            !(need->has(AIFact::FIELD_TYPE) || need->has(AIFact::FIELD_CLASS)))
            continue;
        // The strict comparison keeps the first of equal needs: of values 3, 5 and 5 the second is
        // taken. A need of value 0 or less can still win when it comes first.
        if (!best || need->value > best->value)
            best = need;
    }
    return best;
}

float AIGoalCreateInfrastructure::relevance(const AIAgent* agent)
{
    return agent && findTarget(mutableAgent(agent)->getFactStore()) ? configuredRelevance : 0.0f;
}

bool AIGoalCreateInfrastructure::bind(AIActionContext& context)
{
    AIEconomyModule* economy = context.agent ? context.agent->getEconomyModule() : nullptr;
    if (!economy || !context.facts || !context.blackboard)
        return false;
    AIFact* need = findTarget(*context.facts);
    if (!need)
        return false;
    int32_t structureType = -1;
    std::string name;
    const bool typed = need->has(AIFact::FIELD_TYPE);
    // A type takes precedence over a class when the need carries both.
    if (typed) {
        // The default component of the type is what BuildStructure builds; it is only checked here.
        if (!buildableType(need->type) || economy->defaultComponentForType(need->type).empty())
            return false;
        structureType = need->type;
    } else if (!economy->componentForCategory(need->factClass, structureType, name) || name.empty() ||
               !economy->canBuildComponent(name)) {
        return false;
    }
    if (structureType == -1)
        return false;
    // A need of a class carries no type of its own, so the chosen one is recorded in it. Nothing
    // is written before this point, so a refused bind leaves the need open.
    if (!typed) {
        need->flags |= AIFact::FIELD_TYPE;
        need->type = structureType;
    }
    const int32_t request = requestCounter;
    need->used = 1;
    need->flags |= AIFact::FIELD_INDEX;
    need->index = request;
    AIBlackboard& board = *context.blackboard;
    board.index = request;
    board.structureType = structureType;
    board.planet = need->id;
    board.mask |= AIBlackboard::INDEX | AIBlackboard::STRUCTURE_TYPE | AIBlackboard::PLANET;
    if (!typed) {
        board.structureName = name;
        board.mask |= AIBlackboard::STRUCTURE_NAME;
    }
    ++requestCounter;
    ++references;
    return true;
}

void AIGoalCreateInfrastructure::release(AIActionContext& context, bool)
{
    // Gives back the reference bind counted, ahead of the early return, so that a missing
    // blackboard does not keep the goal counted.
    --references;
    if (!context.facts || !context.blackboard || !context.blackboard->has(AIBlackboard::INDEX | AIBlackboard::PLANET))
        return;
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_COMPONENT_KIND | AIFact::FIELD_INDEX;
    pattern.category = WMFC_NEEDS;
    pattern.componentKind = 0;
    pattern.index = context.blackboard->index;
    AIFact* need = context.facts->findFirst(pattern, false);
    // The number alone is not enough: the need must also be in use and name the planet the plan
    // was bound to.
    if (need && need->used && need->has(AIFact::FIELD_ID) && need->id == context.blackboard->planet)
        context.facts->remove(need);
}

void AIGoalCreateInfrastructure::desiredState(AIActionContext& context, AIWorldState& state)
{
    if (context.blackboard && context.blackboard->has(AIBlackboard::STRUCTURE_TYPE))
        state.setSlot(1, 4, context.blackboard->structureType);
}
