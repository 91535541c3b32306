/*
 * Assigns the own ship with the most weapons to guard an own planet, chosen by value against route
 * cost from home. relevance asks only whether a protector exists, so bind can still refuse when no
 * planet qualifies. bind chooses the planet first, then the ship, and writes both with a guard
 * location to the blackboard. release uses the ship id found there to free the ship.
 */
#include "ai/planner/AIGoalProtect.h"

#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIWorldState.h"

namespace {
const int32_t WEAPON = 0;
}

AIGoalProtect::AIGoalProtect() : AIGoal(AI_GOAL_PROTECT) {}

AIFact* AIGoalProtect::findProtector(AIAgent& agent)
{
    AIMapModule* map = agent.getMapModule();
    if (!map)
        return nullptr;
    std::vector<AIFact*> ships;
    collectShips(agent.getFactStore(), agent.getFactionId(), ships);
    AIFact* best = nullptr;
    // Starting at 0 excludes unarmed ships, and the strict comparison keeps the first of equally
    // armed ones.
    int32_t most = 0;
    for (AIFact* ship : ships) {
        const int32_t weapons = map->countComponents(ship->id, WEAPON);
        if (weapons > most) {
            most = weapons;
            best = ship;
        }
    }
    return best;
}

float AIGoalProtect::relevance(const AIAgent* agent)
{
    return agent && findProtector(*mutableAgent(agent)) ? configuredRelevance : 0.0f;
}

bool AIGoalProtect::bind(AIActionContext& context)
{
    AIMapModule* map = context.agent ? context.agent->getMapModule() : nullptr;
    if (!map || !context.facts || !context.blackboard)
        return false;
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_FACTION;
    pattern.category = WMFC_PLANET;
    pattern.faction = context.agent->getFactionId();
    std::vector<AIFact*> planets;
    context.facts->collect(pattern, planets, true);
    AIFact* planet = nullptr;
    float bestScore = 0.0f;
    for (AIFact* candidate : planets) {
        if (!inStarSystemWithId(*candidate))
            continue;
        // The added 1 keeps a planet with no value, or a value of 0, above the starting score of
        // 0. A planet of value 9 at cost 5 scores 10 / 5 = 2, while one without value at cost 0
        // scores 1.
        const float value = 1.0f + (candidate->has(AIFact::FIELD_VALUE) ? candidate->value : 0.0f);
        const float cost = map->homeRouteCost(candidate->location.id);
        const float score = cost > 0.0f ? value / cost : value;
        if (score > bestScore) {
            bestScore = score;
            planet = candidate;
        }
    }
    if (!planet)
        return false;
    AIFact* protector = findProtector(*context.agent);
    if (!protector)
        return false;
    // Reserved only after both searches succeeded, so a refused bind holds no ship. The planet is
    // not marked, so a later bind can choose it again.
    protector->used = 1;
    AIFactLocation guard = planet->location;
    // guardPoint works on the copy in place; after a refusal the copy is reset, so that a
    // half-changed location is not used.
    if (!map->guardPoint(protector->id, guard))
        guard = planet->location;
    AIBlackboard& board = *context.blackboard;
    board.location = guard;
    board.planet = planet->id;
    board.ship = protector->id;
    board.moveMode = 1;
    board.mask |= AIBlackboard::LOCATION | AIBlackboard::PLANET | AIBlackboard::SHIP | AIBlackboard::MOVE_MODE;
    ++references;
    return true;
}

void AIGoalProtect::release(AIActionContext& context, bool)
{
    if (context.agent && context.facts && context.blackboard && context.blackboard->has(AIBlackboard::SHIP)) {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID | AIFact::FIELD_FACTION;
        pattern.category = WMFC_SHIP;
        pattern.id = context.blackboard->ship;
        // The faction is part of the lookup, so a ship that now belongs to another faction is left
        // alone.
        pattern.faction = context.agent->getFactionId();
        if (AIFact* fact = context.facts->findFirst(pattern, false))
            fact->used = 0;
    }
    --references;
}

void AIGoalProtect::desiredState(AIActionContext&, AIWorldState& state) { state.setSlot(2, 5, 0); }
