#pragma once
// One step a plan can take. Its preconditions and effects are world states whose pairs of kind 2, (2, c),
// stand for slot c of a second state and are resolved by the four matching operations. One shared,
// configured instance per action index, owned by the AIActionTable; per-plan data lives in the blackboard.
#include <cstdint>
#include <string>

#include "ai/planner/AIWorldState.h"

class AIAgent;
class TiXmlElement;
struct AIActionContext;

enum AIActionIndex {
    AI_ACTION_EMPTY = 0,
    AI_ACTION_MOVE_TO = 1,
    AI_ACTION_SELECT_SHIP = 2,
    AI_ACTION_BUILD_SHIP = 3,
    AI_ACTION_SELECT_STRUCTURE = 4,
    AI_ACTION_BUILD_STRUCTURE = 5,
    AI_ACTION_BUILD_STRUCTURE_FROM_SHIP_COMPONENT = 6,
    AI_ACTION_BUILD_SPACE_STRUCTURE = 7,
    AI_ACTION_COUNT = 8
};

// "Empty" ... "BuildSpaceStructure"; empty text outside 0..7.
std::string actionName(int index);
// Exact, case-sensitive; -1 for any other name.
int aiActionIndex(const std::string& name);

class AIAction {
public:
    // A configured cost outside this range is clamped: the search adds costs up without overflow checks.
    static constexpr int32_t MAX_COST = 1000000;

    explicit AIAction(int index);
    virtual ~AIAction();
    AIAction(const AIAction&) = delete;
    AIAction& operator=(const AIAction&) = delete;

    // cost and precedence from the first children of those names (0 when missing); an out-of-range cost is
    // clamped with a line in logAI.txt.
    virtual void readConfig(const TiXmlElement* element);
    // Issues the action's order; false when it is not issued.
    virtual bool execute(AIActionContext& context) = 0;
    virtual void finish(AIActionContext& context);
    // No defined precondition contradicts the state (pairs resolved against the bindings); on a
    // contradiction the slot goes to failedSlot when one is given.
    virtual bool preconditionsHold(AIActionContext& context, const AIWorldState& state,
                                   const AIWorldState& bindings, int* failedSlot) const;
    // At least one effect is not yet satisfied by the state.
    virtual bool changesState(AIActionContext& context, const AIWorldState& state,
                              const AIWorldState& bindings) const;
    // Writes the preconditions, resolved against the condition state itself, into it.
    virtual void applyPreconditions(AIActionContext& context, AIWorldState& conditions) const;
    // Writes the effects, resolved against the bindings, into the state.
    virtual void applyEffects(AIActionContext& context, AIWorldState& state, const AIWorldState& bindings) const;
    // Checks the blackboard allows the action; in commit mode also binds what it chose.
    virtual bool prepare(AIActionContext& context, const AIWorldState& stepState, bool testOnly);
    // The order has taken effect.
    virtual bool isComplete(AIActionContext& context) = 0;
    // What the plan runner asks: still running, complete, or failed for good (the plan then ends with
    // failure). The base answers from isComplete and never fails.
    enum Completion { RUNNING = 0, COMPLETE = 1, FAILED = 2 };
    virtual Completion completion(AIActionContext& context);
    // The step cost the search adds: the agent's scaled cost (the configured one without an agent).
    virtual int32_t cost(const AIAgent* agent) const;

    // For each effect slot, the slot the effect names in the conditions, copied into the state when defined.
    void projectEffects(AIWorldState& state, const AIWorldState& conditions) const;
    bool affectsSlot(int slot) const { return effects.defines(slot); }

    int getIndex() const { return index; }
    int32_t getCost() const { return configuredCost; }
    int32_t getPrecedence() const { return precedence; }
    const AIWorldState& getPreconditions() const { return preconditions; }
    const AIWorldState& getEffects() const { return effects; }

protected:
    AIWorldState preconditions;
    AIWorldState effects;
    int32_t configuredCost = 1;
    // Only compared (unsigned) to order a node's successors.
    int32_t precedence = 0;

private:
    int index;
};
