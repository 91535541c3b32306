/*
 * Builds the three parts of a slot and ties them together. The context holds plain pointers into
 * the task, its blackboard included, so the task must outlive the context and the blackboard must
 * not be replaced during the slot's life.
 */
#include "ai/planner/AIPlanSlot.h"

AIPlanSlot::AIPlanSlot(AIAgent* agent, AIFactStore* facts)
    : task(new AITask(agent)), context(new AIActionContext()), plan(new AIPlan())
{
    context->agent = agent;
    context->task = task.get();
    context->facts = facts;
    context->blackboard = task->blackboard.get();
}

AIPlanSlot::~AIPlanSlot()
{
    plan.reset();
    context.reset();
    task.reset();
}
