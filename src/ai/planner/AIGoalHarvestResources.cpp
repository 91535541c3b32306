/*
 * Sends a miner to the unowned asteroid field with the best ratio of value to route cost.
 * findTarget ranks the fields for both relevance and bind; bind reserves the winner and describes
 * the wanted miner on the blackboard without naming a ship. release looks the field up from the
 * blackboard, frees it and, after a success, assigns it to the agent's faction.
 */
#include "ai/planner/AIGoalHarvestResources.h"

#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIWorldState.h"
#include "gamedata/UnitCommandType.h"

namespace {
const int32_t SCMINER = 10;
}

AIGoalHarvestResources::AIGoalHarvestResources() : AIGoal(AI_GOAL_HARVEST_RESOURCES) {}

AIFact* AIGoalHarvestResources::findTarget(AIAgent& agent)
{
    AIMapModule* map = agent.getMapModule();
    if (!map)
        return nullptr;
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_FACTION;
    pattern.category = WMFC_ASTEROIDS;
    // Faction -1 stands for no owner; a field that release has assigned to a faction no longer
    // matches.
    pattern.faction = -1;
    std::vector<AIFact*> fields;
    agent.getFactStore().collect(pattern, fields, true);
    AIFact* best = nullptr;
    float bestScore = 0.0f;
    for (AIFact* field : fields) {
        // Written as a negated comparison, so a value that is not a number is rejected along with
        // 0 and negative ones.
        if (!field->has(AIFact::FIELD_LOCATION | AIFact::FIELD_VALUE) || field->location.type != 0 ||
            !(field->value > 0.0f))
            continue;
        const float cost = map->homeRouteCost(field->location.id);
        // The test avoids dividing by zero for a field that costs nothing to reach, which counts
        // at full value. A field of value 100 at cost 4 scores 25 and loses to one of value 30 at
        // cost 0, which scores 30.
        const float score = cost > 0.0f ? field->value / cost : field->value;
        if (score > bestScore) {
            bestScore = score;
            best = field;
        }
    }
    return best;
}

float AIGoalHarvestResources::relevance(const AIAgent* agent)
{
    return agent && findTarget(*mutableAgent(agent)) ? configuredRelevance : 0.0f;
}

bool AIGoalHarvestResources::bind(AIActionContext& context)
{
    AIFact* field = context.agent && context.blackboard ? findTarget(*context.agent) : nullptr;
    if (!field)
        return false;
    AIBlackboard& board = *context.blackboard;
    // Location and index are what release uses to find the field again, so both must stay
    // unchanged on the blackboard while the plan runs.
    board.location = field->location;
    board.index = field->index;
    // A ship that gathers resources itself, as the shipped miners do: no shipped layout builds a mining
    // station, so a station builder could never be chosen nor built.
    board.unitCommand = UNITCOMMAND_GATHER_RESOURCES;
    board.componentType = SCMINER;
    board.moveMode = 2;
    board.mask |= AIBlackboard::LOCATION | AIBlackboard::INDEX | AIBlackboard::UNIT_COMMAND |
                  AIBlackboard::COMPONENT_TYPE | AIBlackboard::MOVE_MODE;
    field->used = 1;
    ++references;
    return true;
}

void AIGoalHarvestResources::release(AIActionContext& context, bool success)
{
    if (context.agent && context.facts && context.blackboard &&
        context.blackboard->has(AIBlackboard::LOCATION | AIBlackboard::INDEX)) {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID | AIFact::FIELD_INDEX;
        pattern.category = WMFC_ASTEROIDS;
        pattern.id = context.blackboard->location.id;
        pattern.index = context.blackboard->index;
        // Used facts must be included here, since bind marked this one used. After a failure it is
        // simply open again for the next findTarget.
        if (AIFact* field = context.facts->findFirst(pattern, false)) {
            field->used = 0;
            if (success) {
                field->flags |= AIFact::FIELD_FACTION;
                field->faction = context.agent->getFactionId();
            }
        }
    }
    // Stands outside the checks so that the reference from bind is given back even when the
    // context is incomplete.
    --references;
}

void AIGoalHarvestResources::desiredState(AIActionContext&, AIWorldState& state)
{
    // The miner in the field is the harvest; no structure is built there.
    state.setSlot(0, 6, UNITCOMMAND_GATHER_RESOURCES);
    state.setSlot(2, 5, 2);
}
