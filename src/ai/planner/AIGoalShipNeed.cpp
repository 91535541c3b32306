/*
 * Serves open ship needs for one unit command, attack or colonise, fixed when the goal is built.
 * relevance and bind both require a layout that can perform the command and an unused need for it.
 * bind numbers the need and puts number and layout on the blackboard; release uses the number to
 * take a need out of the store, then withdraws both entries.
 */
#include "ai/planner/AIGoalShipNeed.h"

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIWorldState.h"
#include "gamedata/UnitCommandType.h"

namespace {
// Two counters, so the requests of one goal do not advance the numbers of the other; both may hand
// out the same number.
int32_t reinforceCounter = 0;
int32_t colonizerCounter = 0;
} // namespace

AIGoalShipNeed::AIGoalShipNeed(int index)
    : AIGoal(index), command(index == AI_GOAL_REINFORCE ? UNITCOMMAND_ATTACK : UNITCOMMAND_COLONIZE)
{
}

int32_t AIGoalShipNeed::nextRequestId() const
{
    return command == UNITCOMMAND_ATTACK ? reinforceCounter : colonizerCounter;
}

AIFact* AIGoalShipNeed::findNeed(AIFactStore& facts, int32_t command)
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_COMPONENT_KIND | AIFact::FIELD_UNIT_COMMAND;
    pattern.category = WMFC_NEEDS;
    pattern.componentKind = 1;
    pattern.unitCommand = command;
    return facts.findFirst(pattern, true);
}

int32_t AIGoalShipNeed::chooseLayout(AIAgent& agent) const
{
    AIMapModule* map = agent.getMapModule();
    // Returns -1 both without a map module and when no layout fits, and the callers treat the two
    // alike.
    return map ? map->chooseLayout({}, {command}) : -1;
}

float AIGoalShipNeed::relevance(const AIAgent* constAgent)
{
    AIAgent* agent = mutableAgent(constAgent);
    if (!agent || chooseLayout(*agent) == -1)
        return 0.0f;
    return findNeed(agent->getFactStore(), command) ? 1.0f : 0.0f;
}

bool AIGoalShipNeed::bind(AIActionContext& context)
{
    if (!context.agent || !context.facts || !context.blackboard)
        return false;
    const int32_t layout = chooseLayout(*context.agent);
    if (layout == -1)
        return false;
    AIFact* need = findNeed(*context.facts, command);
    if (!need)
        return false;
    // A reference, so that the increment below advances the counter of this goal. At 4, need and
    // blackboard both get 4 and the next bind gets 5.
    int32_t& counter = command == UNITCOMMAND_ATTACK ? reinforceCounter : colonizerCounter;
    need->used = 1;
    need->flags |= AIFact::FIELD_INDEX;
    need->index = counter;
    AIBlackboard& board = *context.blackboard;
    board.index = counter;
    board.layout = layout;
    board.mask |= AIBlackboard::INDEX | AIBlackboard::LAYOUT;
    ++counter;
    ++references;
    return true;
}

void AIGoalShipNeed::release(AIActionContext& context, bool)
{
    if (context.blackboard) {
        AIBlackboard& board = *context.blackboard;
        if (board.has(AIBlackboard::INDEX) && context.facts) {
            AIFact pattern;
            pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_COMPONENT_KIND | AIFact::FIELD_INDEX;
            pattern.category = WMFC_NEEDS;
            pattern.componentKind = 1;
            pattern.index = board.index;
            if (AIFact* need = context.facts->findFirst(pattern, false))
                context.facts->remove(need);
        }
        // Cleared after the lookup above, which still needs the number; later readers of the
        // blackboard then see neither a finished request nor its layout.
        board.mask &= ~(AIBlackboard::INDEX | AIBlackboard::LAYOUT);
    }
    --references;
}

void AIGoalShipNeed::desiredState(AIActionContext&, AIWorldState& state) { state.setSlot(0, 6, command); }
