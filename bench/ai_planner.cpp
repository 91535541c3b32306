// The computer opponents' planner: one search that never finds a plan, with all eight actions applicable at
// every node, so it uses up the node pool (time per search, measured beside stores of 0 to 10 000 facts it
// never reads); and the fact store's linear findFirst over 100 to 10 000 facts.
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/AIAgent.h"
#include "ai/planner/AIActionContext.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIGoal.h"
#include "ai/planner/AIPlan.h"
#include "ai/planner/AITask.h"

namespace {

// Always prepares; its literal precondition on slot 0 differs from every other action's and from the
// working state, so every chain stays open and none replays.
class EndlessAction : public AIAction {
public:
    explicit EndlessAction(int index) : AIAction(index)
    {
        preconditions.setSlot(0, 7 + index, 0);
        effects.setSlot(index % 3, 2, index % 3);
    }
    bool execute(AIActionContext&) override { return false; }
    bool isComplete(AIActionContext&) override { return false; }
};

class WantsAllSlots : public AIGoal {
public:
    WantsAllSlots() : AIGoal(1) {}
    void desiredState(AIActionContext&, AIWorldState& state) override
    {
        state.setSlot(0, 6, 16);
        state.setSlot(1, 4, 1);
        state.setSlot(2, 5, 0);
    }
};

void fillFacts(AIFactStore& store, int count)
{
    for (int i = 0; i < count; ++i) {
        AIFact pattern;
        pattern.flags = AIFact::FIELD_CATEGORY | AIFact::FIELD_ID | AIFact::FIELD_FACTION;
        pattern.category = i % WMFC_COUNT;
        pattern.id = i;
        pattern.faction = 1;
        store.addCopy(pattern);
    }
}

void SearchUntilThePoolRunsOut(benchmark::State& state)
{
    AIActionTable table;
    for (int i = 0; i < AI_ACTION_COUNT; ++i)
        table.registerAction(std::unique_ptr<AIAction>(new EndlessAction(i)));
    AIAgent agent(table);
    fillFacts(agent.getFactStore(), static_cast<int>(state.range(0)));
    AITask task(&agent);
    task.reset();
    AIActionContext context;
    context.agent = &agent;
    context.task = &task;
    context.facts = &agent.getFactStore();
    context.blackboard = task.blackboard.get();
    WantsAllSlots goal;
    for (auto _ : state) {
        AIPlan plan;
        benchmark::DoNotOptimize(agent.getPlanner().search(goal, context, plan));
    }
    state.counters["nodes"] = agent.getPlanner().getNodesInUse();
}
BENCHMARK(SearchUntilThePoolRunsOut)->Arg(0)->Arg(10000);

void FindFirstScansEveryFact(benchmark::State& state)
{
    AIFactStore store;
    const int count = static_cast<int>(state.range(0));
    fillFacts(store, count);
    // An id no fact has, in every table: the scan passes every record.
    AIFact pattern;
    pattern.flags = AIFact::FIELD_ID;
    pattern.category = -1;
    pattern.id = -1;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.findFirst(pattern, false));
    state.SetComplexityN(count);
}
BENCHMARK(FindFirstScansEveryFact)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN);

} // namespace
