/*
 * Lets planner tests drive a search or a task with answers they choose themselves. Scripted
 * actions and goals take their slots through chained setters and their yes or no answers through
 * public fields, then hand over to the real base classes where those do the work. Actions made by
 * one table write to one shared call list, so a test can check the order of calls across several
 * actions. A task context bundles the agent, facts and blackboard that such calls are given.
 */
#pragma once
// Test helpers for the planner: actions and goals whose answers a test sets and whose calls it records, an
// outcome recorder, and a task with its context on a given agent.
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIAgent.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIGoal.h"
#include "ai/planner/AIPlanOutcomeReceiver.h"
#include "ai/planner/AITask.h"

class ScriptedAction : public AIAction {
public:
    explicit ScriptedAction(int index, std::vector<std::string>* calls = nullptr) : AIAction(index), calls(calls) {}

    ScriptedAction& pre(int slot, int kind, int value)
    {
        preconditions.setSlot(slot, kind, value);
        return *this;
    }
    ScriptedAction& effect(int slot, int kind, int value)
    {
        effects.setSlot(slot, kind, value);
        return *this;
    }
    ScriptedAction& costs(int32_t value)
    {
        configuredCost = value;
        return *this;
    }
    ScriptedAction& precedes(int32_t value)
    {
        precedence = value;
        return *this;
    }

    // Trial and commit come through the same method, so each has its own scripted answer: with
    // prepareInTest true and prepareInCommit false the action passes the trial and refuses the
    // commit.
    bool prepare(AIActionContext&, const AIWorldState&, bool testOnly) override
    {
        record(testOnly ? "test" : "commit");
        return testOnly ? prepareInTest : prepareInCommit;
    }
    bool execute(AIActionContext&) override
    {
        record("execute");
        return executes;
    }
    bool isComplete(AIActionContext& context) override
    {
        // completes wins over the set of tasks and is true by default. To finish task 1 while task
        // 2 keeps running, clear completes and put 1 in completedTasks; a context without a task
        // is then not complete.
        return completes || (context.task && completedTasks.count(context.task->id) > 0);
    }
    void finish(AIActionContext&) override { record("finish"); }
    void applyPreconditions(AIActionContext& context, AIWorldState& conditions) const override
    {
        record("node");
        AIAction::applyPreconditions(context, conditions);
    }
    bool changesState(AIActionContext& context, const AIWorldState& state,
                      const AIWorldState& bindings) const override
    {
        record("replay");
        // neverGoal answers before the base looks at the state, so the action counts as changing
        // nothing whatever its effects are. The call is recorded in both cases.
        return neverGoal ? false : AIAction::changesState(context, state, bindings);
    }

    bool prepareInTest = true;
    bool prepareInCommit = true;
    bool executes = true;
    bool completes = true;
    bool neverGoal = false;
    std::set<int> completedTasks;

private:
    // Const because const overrides call it; the list can still grow, since only the pointer to it
    // is const here.
    void record(const char* what) const
    {
        if (calls)
            calls->push_back(actionName(getIndex()) + " " + what);
    }

    // Not owned and may be null, in which case nothing is recorded. The list must outlive the
    // action.
    std::vector<std::string>* calls;
};

class ScriptedGoal : public AIGoal {
public:
    explicit ScriptedGoal(int index = 1) : AIGoal(index) {}

    ScriptedGoal& wants(int slot, int kind, int value)
    {
        desired.setSlot(slot, kind, value);
        return *this;
    }

    bool bind(AIActionContext& context) override
    {
        ++binds;
        // A refused bind is still counted, but the base is not called and so binds nothing.
        return binds_ && AIGoal::bind(context);
    }
    void release(AIActionContext& context, bool success) override
    {
        releases.push_back(success);
        AIGoal::release(context, success);
    }
    void desiredState(AIActionContext&, AIWorldState& state) override
    {
        // Only the slots given through wants are written; the others keep what the caller's state
        // already holds.
        for (int i = 0; i < AIWorldState::SLOT_COUNT; ++i)
            if (desired.defines(i))
                state.setSlotFrom(i, &desired.slots[i]);
    }

    bool stillWanted(AIActionContext&) override { return wanted; }

    AIWorldState desired;
    bool wanted = true;
    bool binds_ = true;
    int binds = 0;
    std::vector<bool> releases;
};

class OutcomeRecorder : public AIPlanOutcomeReceiver {
public:
    explicit OutcomeRecorder(std::string name, std::vector<std::string>& heard) : name(std::move(name)), heard(heard) {}
    void planFinished(AIAgent*, int goalIndex, AIBlackboard& blackboard, bool success) override
    {
        heard.push_back(name + " goal " + std::to_string(goalIndex) + " planet " + std::to_string(blackboard.planet) +
                        (success ? " success" : " failure"));
    }

private:
    std::string name;
    // Held by reference, so several recorders can share one list and show who heard an outcome
    // first; the list must outlive them.
    std::vector<std::string>& heard;
};

// A task (reset to the start slots) and its context on an agent.
struct TaskContext {
    explicit TaskContext(AIAgent& agent) : task(&agent)
    {
        // Must come before the blackboard pointer is taken below, so that the context gets the one
        // the task holds after the reset.
        task.reset();
        context.agent = &agent;
        context.task = &task;
        context.facts = &agent.getFactStore();
        context.blackboard = task.blackboard.get();
    }
    AITask task;
    // Points into the task beside it, so a copied TaskContext would still refer to the first one's
    // task.
    AIActionContext context;
};

// A table of scripted actions: add and configure them, then build the table (the table lists each action
// by the effects it has when it is registered).
struct ScriptedTable {
    ScriptedAction& add(int index)
    {
        pending.emplace_back(new ScriptedAction(index, &calls));
        // The plain pointer stays valid after built() hands ownership to the table, because the
        // action itself does not move; at() relies on this.
        all.push_back(pending.back().get());
        return *pending.back();
    }
    AIActionTable& built()
    {
        for (std::unique_ptr<ScriptedAction>& action : pending)
            table.registerAction(std::move(action));
        // Drops the emptied pointers, so a later add and built() registers just the new actions.
        pending.clear();
        return table;
    }
    ScriptedAction& at(int index)
    {
        for (ScriptedAction* action : all)
            if (action->getIndex() == index)
                return *action;
        // The result is a reference, so an unknown index cannot be answered with null.
        throw std::out_of_range("no scripted action with that index");
    }

    std::vector<std::string> calls;

private:
    std::vector<std::unique_ptr<ScriptedAction>> pending;
    std::vector<ScriptedAction*> all;
    AIActionTable table;
};
