#pragma once
// The A* search that turns a goal into a chain of actions. It searches backwards from the goal's desired
// state and accepts a chain only after replaying it forwards from the task's working state. Its 256 nodes
// and 8 successor places are allocated once with it; a search allocates only when the open list grows.
// One per agent, owned by it; the action table is shared.
#include <vector>

#include "ai/planner/AIPlanNode.h"

class AIAction;
class AIActionTable;
class AIGoal;
class AIPlan;
struct AIActionContext;

class AIPlanner {
public:
    static constexpr int POOL_SIZE = 256;
    static constexpr int MAX_SUCCESSORS = 8;

    explicit AIPlanner(const AIActionTable& actions);
    AIPlanner(const AIPlanner&) = delete;
    AIPlanner& operator=(const AIPlanner&) = delete;

    // On true the plan (which must have no steps) holds the chain, first step first, and the goal stays
    // bound. On false the plan is untouched; a goal that bound is released with false, one that refused
    // to bind is not released.
    bool search(AIGoal& goal, AIActionContext& context, AIPlan& plan);
    // Empties the open list and returns every node.
    void reset();

    // Nodes handed out by the last search.
    int getNodesInUse() const { return nodesInUse; }

private:
    AIPlanNode* takeNode(int actionIndex);
    AIPlanNode* popBest();
    void stepCost(const AIPlanNode& parent, AIPlanNode& child, AIActionContext& context);
    void estimate(AIPlanNode& node, AIActionContext& context);
    void expand(const AIPlanNode& node, AIActionContext& context);
    bool isGoal(const AIPlanNode* node, AIActionContext& context);

    const AIActionTable& actions;
    AIGoal* goal = nullptr;
    std::vector<AIPlanNode*> open;
    std::vector<AIPlanNode> pool;
    int nodesInUse = 0;
    AIAction* successors[MAX_SUCCESSORS] = {};
    int successorCount = 0;
};
