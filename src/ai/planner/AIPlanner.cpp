/*
 * Finds the cheapest-looking chain of actions for a goal by best-first search with f = g + h. The
 * root holds what the goal wants; each child adds an action that could settle a differing slot,
 * and its requirement becomes what must hold before that action. A popped node is tested by
 * replaying its chain forwards, and only if that fails is it expanded. Nodes come from a fixed
 * pool and link to their parents by pointer, so reset ends the life of every chain from the search
 * before.
 */
#include "ai/planner/AIPlanner.h"

#include <algorithm>

#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIGoal.h"
#include "ai/planner/AIPlan.h"
#include "ai/planner/AITask.h"

AIPlanner::AIPlanner(const AIActionTable& actions) : actions(actions), pool(POOL_SIZE)
{
    // The open list can hold no more entries than there are nodes, so this reservation covers a
    // whole search.
    open.reserve(POOL_SIZE);
}

void AIPlanner::reset()
{
    open.clear();
    nodesInUse = 0;
}

AIPlanNode* AIPlanner::takeNode(int actionIndex)
{
    // A used-up pool does not end the search: the nodes still open are popped and tested until one
    // is accepted or none is left.
    if (nodesInUse >= POOL_SIZE)
        return nullptr;
    AIPlanNode& node = pool[nodesInUse++];
    node.actionIndex = actionIndex;
    node.parent = nullptr;
    node.state.clear();
    node.requirement.clear();
    node.g = 0;
    node.h = 0;
    node.f = 0xffffffffu;
    return &node;
}

AIPlanNode* AIPlanner::popBest()
{
    int best = -1;
    uint32_t bestF = 0xffffffffu;
    // Strictly smaller wins, so among equal values the entry nearest the front is taken. That is
    // not always the oldest, because the removal below moves the last entry into the gap.
    for (int i = 0; i < static_cast<int>(open.size()); ++i)
        if (open[i]->f < bestF) {
            bestF = open[i]->f;
            best = i;
        }
    if (best < 0)
        return nullptr;
    AIPlanNode* node = open[best];
    open[best] = open.back();
    open.pop_back();
    return node;
}

// The child starts from copies of its parent's state and requirement, which estimate then alters
// in place, so this must run before estimate. With a parent g of 2 and an action cost of 3, g
// becomes 5; if estimate then finds two differing slots, h is 2 and f is 7.
void AIPlanner::stepCost(const AIPlanNode& parent, AIPlanNode& child, AIActionContext& context)
{
    child.state.assign(parent.state);
    child.requirement.assign(parent.requirement);
    const AIAction* action = actions.action(child.actionIndex);
    child.g = parent.g + (action ? action->cost(context.agent) : 0);
}

void AIPlanner::estimate(AIPlanNode& node, AIActionContext& context)
{
    if (const AIAction* action = actions.action(node.actionIndex)) {
        // Effects are projected against the requirement inherited from the parent, so this must
        // come before the preconditions change it.
        action->projectEffects(node.state, node.requirement);
        action->applyPreconditions(context, node.requirement);
        // Preconditions may ask for slots the state does not have yet; filling them from the
        // present lets the count below compare real pairs.
        if (context.task)
            context.task->fillFromWorkingState(node.state, node.requirement);
    } else if (goal) {
        goal->desiredState(context, node.requirement);
        if (context.task)
            context.task->fillFromWorkingState(node.state, node.requirement);
    }
    node.h = AIWorldState::countDifferences(node.state, node.requirement);
}

void AIPlanner::expand(const AIPlanNode& node, AIActionContext& context)
{
    successorCount = 0;
    for (int slot = 0; slot < AIWorldState::SLOT_COUNT && successorCount < MAX_SUCCESSORS; ++slot) {
        // Only a slot that both sides define with different pairs calls for an action. Equal pairs
        // need nothing.
        if (!node.state.defines(slot) || !node.requirement.defines(slot) ||
            node.state.slots[slot] == node.requirement.slots[slot])
            continue;
        for (int index : actions.slotList(slot)) {
            AIAction* action = index < 0 ? nullptr : actions.action(index);
            if (!action || !action->prepare(context, node.requirement, true))
                continue;
            // Once eight are collected both loops stop, so actions from later slots may not be
            // considered. The sort comes afterwards and does not affect which eight were picked.
            successors[successorCount++] = action;
            if (successorCount == MAX_SUCCESSORS)
                break;
        }
    }
    if (successorCount >= 2)
        std::sort(successors, successors + successorCount, [](const AIAction* a, const AIAction* b) {
            // Compared as unsigned, so a negative precedence sorts last: -1 counts as 4294967295.
            return static_cast<uint32_t>(a->getPrecedence()) < static_cast<uint32_t>(b->getPrecedence());
        });
}

// The search works backwards, so following the parents from this node to the root meets the
// actions in the order they would be carried out. Each is checked against the replayed state and
// then applied to it, and the end state must meet the root's requirement.
bool AIPlanner::isGoal(const AIPlanNode* node, AIActionContext& context)
{
    AIWorldState replay;
    if (context.task)
        context.task->fillFromWorkingState(replay, node->state);
    if (!actions.action(node->actionIndex))
        return false;
    const AIPlanNode* root = node;
    for (; root->parent; root = root->parent) {
        AIAction* action = actions.action(root->actionIndex);
        // An action serves the requirement of its parent node, so its bindings come from there and
        // not from its own node, which holds its preconditions.
        const AIWorldState& bindings = root->parent->requirement;
        int failedSlot = -1;
        if (!action || !action->changesState(context, replay, bindings) ||
            !action->preconditionsHold(context, replay, bindings, &failedSlot) ||
            !action->prepare(context, replay, true))
            return false;
        action->applyEffects(context, replay, bindings);
    }
    return AIWorldState::distanceTo(replay, root->requirement) <= 0;
}

bool AIPlanner::search(AIGoal& newGoal, AIActionContext& context, AIPlan& plan)
{
    goal = &newGoal;
    if (!goal->bind(context))
        return false;
    reset();

    // Cannot be null: reset has just returned every node.
    AIPlanNode* root = takeNode(AIPlanNode::ROOT);
    estimate(*root, context);
    root->f = static_cast<uint32_t>(root->g) + static_cast<uint32_t>(root->h);
    open.push_back(root);

    AIPlanNode* found = nullptr;
    for (;;) {
        found = popBest();
        if (!found || isGoal(found, context))
            break;
        expand(*found, context);
        for (int i = 0; i < successorCount; ++i) {
            AIPlanNode* child = takeNode(successors[i]->getIndex());
            // Successors left over when the pool runs out are dropped; the children already opened
            // stay in play.
            if (!child)
                break;
            child->parent = found;
            stepCost(*found, *child, context);
            estimate(*child, context);
            child->f = static_cast<uint32_t>(child->g) + static_cast<uint32_t>(child->h);
            open.push_back(child);
        }
    }

    if (!found) {
        goal->release(context, false);
        goal = nullptr;
        return false;
    }
    // Runs from the found node towards the root, which adds the steps in carrying-out order. The
    // root has no action and is left out.
    for (const AIPlanNode* node = found; node->parent; node = node->parent)
        plan.addStep(actions.action(node->actionIndex), node->parent->requirement);
    return true;
}
