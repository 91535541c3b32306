#pragma once
// A chain of actions pursuing one goal: started on its first step, advanced one step per think step
// (steps that complete at once are passed in the same call), ended with success or failure, which
// releases the goal. Idle while it has no goal. Owned by its plan slot; goal and actions are shared.
#include <vector>

#include "ai/planner/AIPlanStep.h"

class AIGoal;
struct AIActionContext;

class AIPlan {
public:
    // The result codes of step.
    static constexpr int NOTHING_TO_DO = 0;
    static constexpr int RUNNING = 2;
    static constexpr int COMPLETED = 3;
    static constexpr int FAILED = 4;

    void addStep(AIAction* action, const AIWorldState& requirement);
    // Binds the goal and starts the first step (prepare in commit mode, then execute); when either
    // refuses the plan ends with failure and the answer is false.
    bool start(AIGoal* goal, AIActionContext& context);
    int step(AIActionContext& context);
    // Finishes the current step, drops every step and releases the goal with the outcome.
    void end(AIActionContext& context, bool success);
    // -1 when idle.
    int goalIndex() const;

    AIGoal* getGoal() const { return goal; }
    const std::vector<AIPlanStep>& getSteps() const { return steps; }
    int getCurrentStep() const { return current; }

private:
    bool startStep(AIActionContext& context);

    AIGoal* goal = nullptr;
    std::vector<AIPlanStep> steps;
    int current = -1;
};
