/*
 * Holds what the planner's actions share: the name table, the reading of cost and precedence, and
 * the matching of preconditions and effects against world states. A pair may refer to a slot of
 * another state, and resolve turns it into a concrete pair before it is compared or written.
 * preconditionsHold and changesState only test, while applyPreconditions, applyEffects and
 * projectEffects write into the state they are given. None of these change the action's own pairs,
 * so one instance can serve many plans.
 */
#include "ai/planner/AIAction.h"

#include <tinyxml.h>

#include "ai/AIAgent.h"
#include "core/Logging.h"
#include "core/XmlExchange.h"

namespace {
// The position is the action index, so the order must follow AIActionIndex: actionName indexes the
// table and aiActionIndex returns the position.
const char* const kActionNames[AI_ACTION_COUNT] = {"Empty",
                                                   "MoveTo",
                                                   "SelectShip",
                                                   "BuildShip",
                                                   "SelectStructure",
                                                   "BuildStructure",
                                                   "BuildStructureFromShipComponent",
                                                   "BuildSpaceStructure"};

// A pair of kind 2 stands for slot c of the other state; unresolvable when that slot is not defined.
bool resolve(const AIWorldState::Slot& pair, const AIWorldState& other, AIWorldState::Slot& resolved)
{
    if (pair.kind != 2) {
        resolved = pair;
        return true;
    }
    if (!other.defines(pair.value))
        return false;
    // References are followed one step only; a fetched pair that is itself of kind 2 is handed
    // back as it stands.
    resolved = other.slots[pair.value];
    return true;
}

int firstChildInt(const TiXmlElement* element, const char* name)
{
    return element ? getXmlElementInt(element->FirstChildElement(name)) : 0;
}
} // namespace

std::string actionName(int index)
{
    return index >= 0 && index < AI_ACTION_COUNT ? kActionNames[index] : "";
}

int aiActionIndex(const std::string& name)
{
    for (int i = 0; i < AI_ACTION_COUNT; ++i)
        if (name == kActionNames[i])
            return i;
    return -1;
}

AIAction::AIAction(int index) : index(index) {}

AIAction::~AIAction() = default;

void AIAction::readConfig(const TiXmlElement* element)
{
    // A missing cost reads as 0 and replaces the member's initial 1. Out of range, -5 becomes 0
    // and 1500000 becomes 1000000.
    const int32_t read = firstChildInt(element, "cost");
    configuredCost = read < 0 ? 0 : read > MAX_COST ? MAX_COST : read;
    if (configuredCost != read)
        logAI("AIAction " + actionName(index) + ": cost " + std::to_string(read) + " is outside 0.." +
              std::to_string(MAX_COST) + ", clamped to " + std::to_string(configuredCost));
    precedence = firstChildInt(element, "precedence");
}

void AIAction::finish(AIActionContext&) {}

bool AIAction::preconditionsHold(AIActionContext&, const AIWorldState& state, const AIWorldState& bindings,
                                 int* failedSlot) const
{
    for (int i = 0; i < AIWorldState::SLOT_COUNT; ++i) {
        if (!preconditions.defines(i))
            continue;
        AIWorldState::Slot wanted;
        // The unknown does not block: a reference that cannot be resolved, or a slot the state
        // leaves undefined, counts as no contradiction. Only two known, differing pairs make the
        // test fail.
        if (!resolve(preconditions.slots[i], bindings, wanted) || !state.defines(i))
            continue;
        if (wanted != state.slots[i]) {
            if (failedSlot)
                *failedSlot = i;
            return false;
        }
    }
    return true;
}

bool AIAction::changesState(AIActionContext&, const AIWorldState& state, const AIWorldState& bindings) const
{
    for (int i = 0; i < AIWorldState::SLOT_COUNT; ++i) {
        if (!effects.defines(i))
            continue;
        AIWorldState::Slot wanted;
        // Here the unknown counts as a change, the opposite of preconditionsHold: an unresolved
        // effect, an undefined state slot or a pair of kind -1 is reported as not satisfied. An
        // action without effects changes nothing.
        const bool satisfied = resolve(effects.slots[i], bindings, wanted) && state.defines(i) &&
                               wanted == state.slots[i] && wanted.kind != -1;
        if (!satisfied)
            return true;
    }
    return false;
}

void AIAction::applyPreconditions(AIActionContext&, AIWorldState& conditions) const
{
    for (int i = 0; i < AIWorldState::SLOT_COUNT; ++i) {
        AIWorldState::Slot resolved;
        // Slots are resolved in rising order against the same state they are written to, so an
        // earlier write can feed a later one: a reference to slot 1 held in slot 3 sees slot 1
        // after its own precondition went in.
        if (preconditions.defines(i) && resolve(preconditions.slots[i], conditions, resolved))
            conditions.setSlotFrom(i, &resolved);
    }
}

void AIAction::applyEffects(AIActionContext&, AIWorldState& state, const AIWorldState& bindings) const
{
    for (int i = 0; i < AIWorldState::SLOT_COUNT; ++i) {
        AIWorldState::Slot resolved;
        // An effect that cannot be resolved leaves the state's slot as it was instead of clearing
        // it.
        if (effects.defines(i) && resolve(effects.slots[i], bindings, resolved))
            state.setSlotFrom(i, &resolved);
    }
}

void AIAction::projectEffects(AIWorldState& state, const AIWorldState& conditions) const
{
    for (int i = 0; i < AIWorldState::SLOT_COUNT; ++i) {
        if (!effects.defines(i))
            continue;
        // The value comes from the conditions, not from the effect. An effect (2, 0) in slot 3
        // copies conditions slot 0 into state slot 3, while a plain pair in slot 3 copies
        // conditions slot 3 and its own value is not used.
        const int source = effects.slots[i].kind == 2 ? effects.slots[i].value : i;
        if (conditions.defines(source))
            state.setSlotFrom(i, &conditions.slots[source]);
    }
}

bool AIAction::prepare(AIActionContext&, const AIWorldState&, bool) { return true; }

AIAction::Completion AIAction::completion(AIActionContext& context)
{
    return isComplete(context) ? COMPLETE : RUNNING;
}

int32_t AIAction::cost(const AIAgent* agent) const
{
    if (agent)
        return agent->costOf(index, configuredCost);
    // Clamped again because configuredCost is protected: a derived class can set it without
    // passing through readConfig.
    return configuredCost < 0 ? 0 : configuredCost > MAX_COST ? MAX_COST : configuredCost;
}
