/*
 * Picks an armed or attacking ship and the nearest star system still to be explored, and reserves
 * the system for a plan. choose does the whole search; relevance runs it to see whether a pair
 * exists, and bind runs it again on the facts as they then stand. bind passes on the target and a
 * wanted component type, but not the ship that choose found. release reopens the system, and a
 * ship too if the blackboard names one by then.
 */
#include "ai/planner/AIGoalExplore.h"

#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIWorldState.h"
#include "gamedata/UnitCommandType.h"

namespace {
const int32_t WEAPON = 0;
}

AIGoalExplore::AIGoalExplore() : AIGoal(AI_GOAL_EXPLORE) {}

bool AIGoalExplore::choose(AIAgent& agent, AIFact*& explorer, AIFact*& target)
{
    explorer = nullptr;
    target = nullptr;
    AIMapModule* map = agent.getMapModule();
    if (!map)
        return false;
    AIFactStore& facts = agent.getFactStore();
    std::vector<AIFact*> ships;
    collectShips(facts, agent.getFactionId(), ships);
    // Starting from 0 with a strict comparison shuts out ships that score nothing. Two weapons
    // without the attack command score 2, as does one weapon with it, and the earlier ship wins
    // that tie; an unarmed ship that can attack scores 1 and still qualifies.
    float best = 0.0f;
    for (AIFact* ship : ships) {
        float score = static_cast<float>(map->countComponents(ship->id, WEAPON));
        if (map->hasUnitCommand(ship->id, UNITCOMMAND_ATTACK))
            score += 1.0f;
        if (score > best) {
            best = score;
            explorer = ship;
        }
    }
    if (!explorer)
        return false;
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY;
    pattern.category = WMFC_STARSYSTEM;
    std::vector<AIFact*> systems;
    facts.collect(pattern, systems, true);
    int32_t fewest = 0;
    for (AIFact* system : systems) {
        // A system without a value counts as unexplored, just like one whose value is 0.
        if (!system->has(AIFact::FIELD_ID) || (system->has(AIFact::FIELD_VALUE) && system->value > 0.0f))
            continue;
        int32_t jumps = 0;
        // A negative cost means no usable route, and zero jumps means the explorer is already
        // there.
        if (map->routeCost(explorer->location.id, system->id, &jumps) < 0.0f || jumps <= 0)
            continue;
        // Jumps decide, not route cost: with 4, 2 and 2 jumps the first system at 2 is kept.
        if (!target || jumps < fewest) {
            target = system;
            fewest = jumps;
        }
    }
    return target != nullptr;
}

float AIGoalExplore::relevance(const AIAgent* agent)
{
    AIFact* explorer = nullptr;
    AIFact* target = nullptr;
    return agent && choose(*mutableAgent(agent), explorer, target) ? configuredRelevance : 0.0f;
}

bool AIGoalExplore::bind(AIActionContext& context)
{
    AIFact* explorer = nullptr;
    AIFact* target = nullptr;
    if (!context.agent || !context.blackboard || !choose(*context.agent, explorer, target))
        return false;
    // Marking the system used hides it from the next choose, so two plans do not explore the same
    // one.
    target->used = 1;
    AIBlackboard& board = *context.blackboard;
    board.location = AIFactLocation();
    board.location.type = 0;
    board.location.id = target->id;
    board.componentType = WEAPON;
    board.moveMode = 1;
    board.mask |= AIBlackboard::LOCATION | AIBlackboard::COMPONENT_TYPE | AIBlackboard::MOVE_MODE;
    ++references;
    return true;
}

void AIGoalExplore::release(AIActionContext& context, bool)
{
    if (context.facts && context.blackboard) {
        const AIBlackboard& board = *context.blackboard;
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        if (board.has(AIBlackboard::LOCATION)) {
            pattern.category = WMFC_STARSYSTEM;
            pattern.id = board.location.id;
            context.facts->markUnused(pattern);
        }
        // bind sets no ship, so this applies only when one has been entered in the blackboard
        // otherwise. The lookup includes used facts, as a reserved ship would not be found without
        // them.
        if (board.has(AIBlackboard::SHIP)) {
            pattern.category = WMFC_SHIP;
            pattern.id = board.ship;
            if (AIFact* fact = context.facts->findFirst(pattern, false))
                fact->used = 0;
        }
    }
    --references;
}

void AIGoalExplore::desiredState(AIActionContext&, AIWorldState& state)
{
    state.setSlot(0, 3, 0);
    state.setSlot(2, 5, 1);
}
