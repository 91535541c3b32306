/*
 * Finds own ships among the agent's facts and binds them to the plan's blackboard. prepare only
 * counts suitable ships and writes nothing; execute repeats the search and makes the choice.
 * Without SHIP_COUNT it scores each ship and binds the best as SHIP; with it, it looks for a star
 * system holding enough ships and binds a GROUP. Chosen facts are marked used, and later steps
 * such as AIActionMoveTo read the ship or group from the blackboard.
 */
#include "ai/planner/AIActionSelectShip.h"

#include <map>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIBlackboard.h"
#include "ai/planner/AIFact.h"
#include "ai/planner/AIFactStore.h"

namespace {
// Two optional criteria; a ship fits when it meets either one. The values mean something only
// while their flag is set.
struct Wanted {
    bool byType = false;
    int32_t type = 0;
    bool byCommand = false;
    int32_t command = 0;
};

// Returns false when the blackboard names neither a component type nor a command, as there is then
// nothing to match ships against.
bool wantedOf(const AIBlackboard& board, Wanted& wanted)
{
    wanted.byType = board.has(AIBlackboard::COMPONENT_TYPE);
    wanted.type = board.componentType;
    wanted.byCommand = board.has(AIBlackboard::UNIT_COMMAND);
    wanted.command = board.unitCommand;
    return wanted.byType || wanted.byCommand;
}

// Dereferences agent and facts unchecked, so callers must test both first.
void ownShipFacts(AIActionContext& context, bool skipUsed, std::vector<AIFact*>& out)
{
    AIFact pattern;
    pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_FACTION;
    pattern.category = WMFC_SHIP;
    pattern.faction = context.agent->getFactionId();
    context.facts->collect(pattern, out, skipUsed);
}

bool fits(const AIMapModule& map, const AIFact& fact, const Wanted& wanted)
{
    return (wanted.byType && map.countComponents(fact.id, wanted.type) > 0) ||
           (wanted.byCommand && map.hasUnitCommand(fact.id, wanted.command));
}

// The id is needed for map lookups and the location for the distance, so a fact lacking either is
// passed over.
bool usable(const AIFact& fact) { return fact.has(AIFact::FIELD_LOCATION | AIFact::FIELD_ID); }
} // namespace

AIActionSelectShip::AIActionSelectShip() : AIAction(AI_ACTION_SELECT_SHIP)
{
    effects.setSlot(0, 2, 0);
}

bool AIActionSelectShip::prepare(AIActionContext& context, const AIWorldState&, bool testOnly)
{
    const AIBlackboard* board = context.blackboard;
    Wanted wanted;
    if (!board || board->has(AIBlackboard::LAYOUT) || !wantedOf(*board, wanted) || !context.agent || !context.facts)
        return false;
    const AIMapModule* map = context.agent->getMapModule();
    if (!map)
        return false;
    std::vector<AIFact*> facts;
    ownShipFacts(context, testOnly, facts);
    const int32_t needed = board->has(AIBlackboard::SHIP_COUNT) ? board->shipCount : 1;
    int32_t count = 0;
    // The count rises only after both tests pass, so with a ship count of 3 the third fitting ship
    // ends the loop.
    for (const AIFact* fact : facts)
        if (usable(*fact) && fits(*map, *fact, wanted) && ++count >= needed)
            return true;
    return false;
}

bool AIActionSelectShip::execute(AIActionContext& context)
{
    AIBlackboard* board = context.blackboard;
    Wanted wanted;
    if (!board || !wantedOf(*board, wanted) || !context.agent || !context.facts)
        return false;
    AIMapModule* map = context.agent->getMapModule();
    if (!map)
        return false;
    std::vector<AIFact*> facts;
    ownShipFacts(context, true, facts);
    if (!board->has(AIBlackboard::SHIP_COUNT)) {
        AIFact* best = nullptr;
        float bestScore = 0.0f;
        for (AIFact* fact : facts) {
            if (!usable(*fact))
                continue;
            // The score is the number of wanted components, plus one for the command, divided by
            // the distance. Three components and the command give 4, which at distance 2 becomes
            // 2; a ship with one component at distance 0.25 scores 4 and wins.
            float score = 0.0f;
            if (wanted.byType) {
                const int32_t components = map->countComponents(fact->id, wanted.type);
                score += components > 0 ? static_cast<float>(components) : 0.0f;
            }
            if (wanted.byCommand && map->hasUnitCommand(fact->id, wanted.command))
                score += 1.0f;
            if (board->has(AIBlackboard::LOCATION)) {
                const float distance = map->distanceBetween(board->location, fact->location);
                // A distance of zero or less leaves the score undivided, which also avoids a
                // division by zero.
                if (distance > 0.0f)
                    score /= distance;
            }
            // Strictly greater, starting from zero: a ship that meets no criterion is never
            // chosen, and on a tie the earlier fact stays.
            if (score > bestScore) {
                bestScore = score;
                best = fact;
            }
        }
        if (!best)
            return false;
        board->ship = best->id;
        board->mask |= AIBlackboard::SHIP;
        best->used = 1;
        return true;
    }
    // n ships of one star system: the first system whose count reaches n.
    const int32_t needed = board->shipCount;
    std::map<int32_t, int32_t> perSystem;
    int32_t chosen = -1;
    for (const AIFact* fact : facts) {
        if (fact->location.type != 0 || !fact->has(AIFact::FIELD_ID | AIFact::FIELD_LOCATION))
            continue;
        // A system seen for the first time starts at zero, so the walk stops at the fact that
        // completes the number.
        if (++perSystem[fact->location.id] >= needed) {
            chosen = fact->location.id;
            break;
        }
    }
    if (chosen == -1)
        return false;
    AIShipGroup& group = map->nextShipGroup();
    // Filled from the first n entries found: those of the chosen system among them.
    const size_t walked = needed > 0 ? static_cast<size_t>(needed) : 0;
    for (size_t i = 0; i < facts.size() && i < walked; ++i) {
        AIFact* fact = facts[i];
        if (fact->location.type == 0 && fact->location.id == chosen && fact->has(AIFact::FIELD_ID)) {
            group.ships.push_back(fact->id);
            fact->used = 1;
        }
    }
    // The blackboard keeps only the group's number; AIActionMoveTo looks the group up again
    // through the map module.
    board->group = group.number;
    board->mask |= AIBlackboard::GROUP;
    return true;
}

bool AIActionSelectShip::isComplete(AIActionContext& context)
{
    // execute sets one of these bits itself, so the step is complete as soon as it has succeeded.
    return context.blackboard &&
           (context.blackboard->has(AIBlackboard::SHIP) || context.blackboard->has(AIBlackboard::GROUP));
}
