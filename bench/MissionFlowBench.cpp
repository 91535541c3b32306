// The mission flow's per-frame cost: one update of a large mission whose running goals are not yet met
// (it should grow with the running fragments only), and a chain of goal-less steps that all finish in one
// update (the predecessor walk keeps it within n squared).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "missions/MissionFlow.h"
#include "missions/ScopedGoal.h"

namespace {

class WaitingGoal : public ScopedGoal {
public:
    WaitingGoal() : ScopedGoal("waiting") {}
    bool check() override { return false; }
};

// 1,000 registered fragments; the first `running` of them start and wait on their goals.
std::unique_ptr<MissionFlow> waitingMission(int registered, int running)
{
    auto flow = std::make_unique<MissionFlow>("bench");
    for (int index = 0; index < registered; ++index) {
        auto* fragment = new FlowFragment("step" + std::to_string(index), flow.get());
        fragment->setGoal(new WaitingGoal());
        flow->addFragment(fragment);
        if (index < running)
            flow->startFragments.push_back(fragment);
    }
    flow->start();
    return flow;
}

void BM_UpdateWithRunningGoals(benchmark::State& state)
{
    const int running = static_cast<int>(state.range(0));
    std::unique_ptr<MissionFlow> flow = waitingMission(1000, running);
    for (auto _ : state)
        benchmark::DoNotOptimize(flow->update());
    state.SetComplexityN(running);
}
BENCHMARK(BM_UpdateWithRunningGoals)->Arg(10)->Arg(100)->Complexity(benchmark::oN);

std::unique_ptr<MissionFlow> chainMission(int length)
{
    auto flow = std::make_unique<MissionFlow>("chain");
    FlowFragment* previous = nullptr;
    for (int index = 0; index < length; ++index) {
        auto* fragment = new FlowFragment("link" + std::to_string(index), flow.get());
        flow->addFragment(fragment);
        if (previous)
            previous->addSuccessor(fragment);
        else
            flow->startFragments.push_back(fragment);
        previous = fragment;
    }
    return flow;
}

void BM_ChainFinishesInOneUpdate(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<MissionFlow> flow = chainMission(length);
        state.ResumeTiming();
        flow->start();
        benchmark::DoNotOptimize(flow->update());
        state.PauseTiming();
        flow.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(length);
}
BENCHMARK(BM_ChainFinishesInOneUpdate)->Arg(100)->Arg(1000)->Complexity();

} // namespace
