/*
 * Binds an unowned planet as the place for a colony component. relevance and bind choose it
 * through the same query, but bind also needs a usable component and a free choice of slot, so it
 * can refuse after a positive relevance. The used mark on the planet's fact keeps other plans away
 * from it until release, which finds the fact again through the blackboard. stillWanted gives the
 * plan up once another faction owns the planet.
 */
#include "ai/planner/AIGoalColonizePlanet.h"

#include <string>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFactStore.h"
#include "ai/planner/AIWorldState.h"
#include "gamedata/Planet.h"
#include "gamedata/UnitCommandType.h"

AIGoalColonizePlanet::AIGoalColonizePlanet() : AIGoal(AI_GOAL_COLONIZE_PLANET) {}

AIFact* AIGoalColonizePlanet::findCandidate(AIFactStore& facts)
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_FACTION;
    pattern.category = WMFC_PLANET;
    // Because the faction field is marked, only planets known to have no owner match; a fact whose
    // faction is unknown also holds -1 by default but lacks the bit.
    pattern.faction = -1;
    std::vector<AIFact*> planets;
    facts.collect(pattern, planets, true);
    for (AIFact* fact : planets)
        if (fact->has(AIFact::FIELD_LOCATION | AIFact::FIELD_ID | AIFact::FIELD_CLASS))
            return fact;
    return nullptr;
}

float AIGoalColonizePlanet::relevance(const AIAgent* agent)
{
    return agent && findCandidate(mutableAgent(agent)->getFactStore()) ? configuredRelevance : 0.0f;
}

bool AIGoalColonizePlanet::bind(AIActionContext& context)
{
    AIAgent* agent = context.agent;
    AIMapModule* map = agent ? agent->getMapModule() : nullptr;
    AIEconomyModule* economy = agent ? agent->getEconomyModule() : nullptr;
    if (!map || !economy || !context.facts || !context.blackboard)
        return false;
    std::string component;
    const int32_t ship = map->findColonyShip();
    // An existing colony ship dictates the component through the module it carries. Without one,
    // the component comes from the colonize command and the economy module must accept it.
    if (ship != -1) {
        component = map->shipColonyModule(ship);
    } else {
        map->componentForCommand(UNITCOMMAND_COLONIZE, &component);
        if (component.empty() || !economy->canBuildComponent(component))
            return false;
    }
    AIFact* planet = findCandidate(*context.facts);
    if (!planet)
        return false;
    int32_t planetId = planet->id;
    const int32_t slot = economy->chooseComponentSlot(planetId, component);
    if (slot == -1)
        return false;
    // Every refusal lies above this line, so a failed bind leaves the planet unreserved and the
    // blackboard and reference count as they were.
    planet->used = 1;
    AIBlackboard& board = *context.blackboard;
    board.location = planet->location;
    board.planet = planet->id;
    board.moveMode = 0;
    board.structureName = component;
    board.slot = slot;
    board.structureType = AI_STRUCTURE_PLANETCOMPONENT;
    board.unitCommand = UNITCOMMAND_COLONIZE;
    board.mask |= AIBlackboard::LOCATION | AIBlackboard::PLANET | AIBlackboard::MOVE_MODE |
                  AIBlackboard::STRUCTURE_NAME | AIBlackboard::SLOT | AIBlackboard::STRUCTURE_TYPE |
                  AIBlackboard::UNIT_COMMAND;
    ++references;
    return true;
}

void AIGoalColonizePlanet::release(AIActionContext& context, bool)
{
    if (context.facts && context.blackboard) {
        const AIBlackboard& board = *context.blackboard;
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID;
        // The mask decides, not the field, because fields keep old contents after the blackboard
        // is cleared and could name a planet of an earlier plan.
        if (board.has(AIBlackboard::PLANET)) {
            pattern.category = WMFC_PLANET;
            pattern.id = board.planet;
            if (AIFact* fact = context.facts->findFirst(pattern, false))
                fact->used = 0;
        }
        // bind sets no ship, so this bit is present only if the plan has bound one since.
        if (board.has(AIBlackboard::SHIP)) {
            pattern.category = WMFC_SHIP;
            pattern.id = board.ship;
            if (AIFact* fact = context.facts->findFirst(pattern, false))
                fact->used = 0;
        }
    }
    --references;
}

bool AIGoalColonizePlanet::stillWanted(AIActionContext& context)
{
    const AIBlackboard* board = context.blackboard;
    const AIMapModule* map = context.agent ? context.agent->getMapModule() : nullptr;
    // Without these there is nothing to judge, and the plan goes on.
    if (!board || !map || !board->has(AIBlackboard::PLANET))
        return true;
    // The colony's own order makes the planet the faction's at once; any other owner came first.
    const Planet* planet = map->findPlanet(board->planet);
    // For faction 2, an owner of -1 or 2 keeps the plan and an owner of 5 ends it; a planet the
    // map cannot find keeps it too.
    return !planet || planet->factionID == -1 || planet->factionID == context.agent->getFactionId();
}

void AIGoalColonizePlanet::desiredState(AIActionContext&, AIWorldState& state)
{
    // The command and the structure type are the same values that bind writes into the blackboard.
    state.setSlot(0, 6, UNITCOMMAND_COLONIZE);
    state.setSlot(1, 4, AI_STRUCTURE_PLANETCOMPONENT);
    state.setSlot(2, 5, 0);
}
