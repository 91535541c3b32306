/*
 * Runs a list of actions in order for one goal. start stores the goal and launches the first
 * action; step then polls the running action, applies its effects and launches the next. All
 * endings go through end, which empties the plan and releases the goal once.
 */
#include "ai/planner/AIPlan.h"

#include "ai/planner/AIAction.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIGoal.h"
#include "ai/planner/AITask.h"

void AIPlan::addStep(AIAction* action, const AIWorldState& requirement)
{
    if (steps.size() == steps.capacity())
        steps.reserve(steps.size() + 8);
    AIPlanStep step;
    step.action = action;
    step.requirement = requirement;
    steps.push_back(step);
}

bool AIPlan::startStep(AIActionContext& context)
{
    AIPlanStep& next = steps[current];
    return next.action && next.action->prepare(context, next.requirement, false) && next.action->execute(context);
}

bool AIPlan::start(AIGoal* newGoal, AIActionContext& context)
{
    // Stored before the first step is tried, so that a refusal still reaches the goal's release
    // through end.
    goal = newGoal;
    current = 0;
    if (steps.empty() || !startStep(context)) {
        end(context, false);
        return false;
    }
    return true;
}

int AIPlan::step(AIActionContext& context)
{
    if (!goal || steps.empty())
        return NOTHING_TO_DO;
    for (;;) {
        if (current < 0 || current >= static_cast<int>(steps.size()))
            return FAILED;
        if (!goal->stillWanted(context)) {
            end(context, false);
            return FAILED;
        }
        AIPlanStep& running = steps[current];
        // A step without an action counts as running, although startStep refuses to start one.
        const AIAction::Completion done = running.action ? running.action->completion(context) : AIAction::RUNNING;
        if (done == AIAction::FAILED) {
            end(context, false);
            return FAILED;
        }
        if (done != AIAction::COMPLETE)
            return RUNNING;
        if (context.task && context.task->worldState)
            running.action->applyEffects(context, *context.task->worldState, running.requirement);
        running.action->finish(context);
        // Advancing before end keeps a completed action from being finished twice: after the last
        // of two steps current is 2, which end skips as out of range.
        ++current;
        if (current >= static_cast<int>(steps.size())) {
            end(context, true);
            return COMPLETED;
        }
        if (!startStep(context)) {
            end(context, false);
            return FAILED;
        }
    }
}

void AIPlan::end(AIActionContext& context, bool success)
{
    // Also reached when startStep refused, so an action's finish must cope with a step that was
    // never executed.
    if (current >= 0 && current < static_cast<int>(steps.size()) && steps[current].action)
        steps[current].action->finish(context);
    for (AIPlanStep& each : steps)
        each.requirement.clear();
    steps.clear();
    current = -1;
    if (goal) {
        // The goal is cleared before release is called, so the plan is already idle then and a
        // nested end would not release it again.
        AIGoal* ended = goal;
        goal = nullptr;
        ended->release(context, success);
    }
}

int AIPlan::goalIndex() const { return goal ? goal->getIndex() : -1; }
