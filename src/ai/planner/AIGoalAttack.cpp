/*
 * Judges whether an attack is worthwhile and binds its target place and ship count. relevance
 * counts attack-capable ships over all star systems, while bind looks for the largest gathering in
 * one system, so bind can refuse although relevance was 1. bind reserves no ship itself; release
 * frees whatever ship or group the blackboard holds by then, so the blackboard must still be
 * intact when it is called.
 */
#include "ai/planner/AIGoalAttack.h"

#include <algorithm>
#include <map>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIWorldState.h"
#include "gamedata/UnitCommandType.h"

AIGoalAttack::AIGoalAttack() : AIGoal(AI_GOAL_ATTACK) {}

float AIGoalAttack::relevance(const AIAgent* constAgent)
{
    AIAgent* agent = mutableAgent(constAgent);
    AIMapModule* map = agent ? agent->getMapModule() : nullptr;
    if (!map)
        return 0.0f;
    const int32_t own = agent->getFactionId();
    std::vector<AIFact*> ships;
    collectShips(agent->getFactStore(), own, ships);
    int attackers = 0;
    for (const AIFact* ship : ships)
        if (map->hasUnitCommand(ship->id, UNITCOMMAND_ATTACK))
            ++attackers;
    if (attackers < MIN_ATTACKERS)
        return 0.0f;
    for (int32_t faction = 0; faction < FACTION_COUNT; ++faction) {
        if (faction == own)
            continue;
        std::vector<AIFact*> foreign;
        collectShips(agent->getFactStore(), faction, foreign);
        if (!foreign.empty())
            return 1.0f;
    }
    return 0.0f;
}

bool AIGoalAttack::bind(AIActionContext& context)
{
    if (!context.agent || !context.blackboard)
        return false;
    AIFactStore& facts = context.agent->getFactStore();
    const int32_t own = context.agent->getFactionId();
    std::vector<AIFact*> ships;
    collectShips(facts, own, ships);
    std::map<int32_t, int> perSystem;
    int most = 0;
    // The count is raised before it is compared: ships in systems 4, 4, 7, 4 give 1, 2, 1, 3, so
    // most ends at 3, the smallest number that passes the test below. Only the size is kept, not
    // the system.
    for (const AIFact* ship : ships)
        most = std::max(most, ++perSystem[ship->location.id]);
    if (most <= MIN_GATHERED)
        return false;
    AIFactLocation target;
    for (int32_t faction = 0; faction < FACTION_COUNT; ++faction) {
        if (faction == own)
            continue;
        std::vector<AIFact*> foreign;
        collectShips(facts, faction, foreign);
        // A later faction overwrites an earlier one, so the target is the first listed ship of the
        // highest-numbered foreign faction that has any.
        if (!foreign.empty())
            target = foreign.front()->location;
    }
    AIBlackboard& board = *context.blackboard;
    board.location = target;
    board.componentType = 0;
    board.moveMode = 1;
    // A gathering of 14 ships asks for 10, one of 3 asks for 3.
    board.shipCount = std::min(most, MAX_SHIP_COUNT);
    board.mask |= AIBlackboard::LOCATION | AIBlackboard::COMPONENT_TYPE | AIBlackboard::MOVE_MODE |
                  AIBlackboard::SHIP_COUNT;
    ++references;
    return true;
}

void AIGoalAttack::release(AIActionContext& context, bool)
{
    if (context.agent && context.facts && context.blackboard) {
        const AIBlackboard& board = *context.blackboard;
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        pattern.category = WMFC_SHIP;
        std::vector<int32_t> ships;
        // A single bound ship takes precedence over a group; a group the map module no longer
        // returns leaves nothing to free.
        if (board.has(AIBlackboard::SHIP)) {
            ships.push_back(board.ship);
        } else if (board.has(AIBlackboard::GROUP)) {
            AIMapModule* map = context.agent->getMapModule();
            if (const AIShipGroup* group = map ? map->getShipGroup(board.group) : nullptr)
                ships = group->ships;
        }
        for (int32_t ship : ships) {
            pattern.id = ship;
            // The search must include used facts, since the marked ones are exactly those to be
            // freed.
            if (AIFact* fact = context.facts->findFirst(pattern, false))
                fact->used = 0;
        }
    }
    // Dropped even when the context is incomplete, so that the count still balances the bind.
    --references;
}

void AIGoalAttack::desiredState(AIActionContext&, AIWorldState& state)
{
    state.setSlot(0, 3, 0);
    state.setSlot(2, 5, 1);
}
