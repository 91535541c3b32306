// The element tree under load: one mouse move routed from the root through a deep tree, and a container
// taking thousands of children. Adding must stay linear: the cost per child is flat from 1,000 to 5,000.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/KeyboardState.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"

namespace {

// A fresh manager and animator for one benchmark, as the elements reach both.
struct GuiSingletons {
    GuiSingletons()
    {
        GuiManager::replaceSingleton(new GuiManager());
        GuiAnimator::replaceSingleton(new GuiAnimator());
    }
    ~GuiSingletons()
    {
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
    }
};

constexpr int kTreeElements = 2000;
constexpr int kTreeDepth = 5;
constexpr int kFanOut = 7;
// Wide enough that the deepest level still gets two pixels per element.
constexpr int kRootWidth = 2 * kFanOut * kFanOut * kFanOut * kFanOut;

// Children split their parent into columns, so a move between the two halves changes the hovered path
// and every level sees enter and exit events. Filled level by level until the tree holds `total` elements.
std::unique_ptr<Panel> buildTree(int total)
{
    auto root = std::make_unique<Panel>("root", "root");
    root->setBounds(0, 0, kRootWidth, 100);
    std::vector<Panel*> level{root.get()};
    int count = 1;
    for (int depth = 1; depth < kTreeDepth && count < total; ++depth) {
        std::vector<Panel*> next;
        for (Panel* parent : level) {
            const int width = parent->getSize().first / kFanOut;
            for (int i = 0; i < kFanOut && count < total; ++i, ++count) {
                const std::string name = "e" + std::to_string(count);
                auto* child = new Panel(name, name);
                child->setBounds(i * width, 0, width, 100);
                parent->add(child);
                next.push_back(child);
            }
        }
        level.swap(next);
    }
    return root;
}

int countElements(Panel& panel)
{
    int count = 1;
    for (VardaneContainer* child : panel.getOrderedChildren())
        if (Panel* element = child->asPanel())
            count += countElements(*element);
    return count;
}

void BM_MouseMoveThrough2000Elements(benchmark::State& state)
{
    GuiSingletons singletons;
    std::unique_ptr<Panel> root = buildTree(kTreeElements);
    if (countElements(*root) != kTreeElements) {
        state.SkipWithError("tree was not built with 2,000 elements");
        return;
    }
    MouseState mouse;
    KeyboardState keys;
    MouseMessage move(&mouse, 0, &keys, 1);
    const int points[2] = {kRootWidth / 4, 3 * kRootWidth / 4};
    int turn = 0;
    for (auto _ : state) {
        mouse.x = points[turn];
        mouse.y = 50;
        turn ^= 1;
        benchmark::DoNotOptimize(root->handleMouseEvent(move));
    }
    state.SetItemsProcessed(state.iterations() * kTreeElements);
    state.counters["elements"] = kTreeElements;
}

void BM_Add5000Children(benchmark::State& state)
{
    GuiSingletons singletons;
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names.push_back("child" + std::to_string(i));
    for (auto _ : state) {
        state.PauseTiming();
        auto parent = std::make_unique<Panel>("parent", "parent");
        std::vector<Panel*> children;
        children.reserve(count);
        for (int i = 0; i < count; ++i) {
            children.push_back(new Panel(names[i], names[i]));
            children.back()->setZOrder(i % 3);  // every zorder run grows, not only the last
        }
        state.ResumeTiming();
        for (Panel* child : children)
            parent->add(child);
        state.PauseTiming();
        if (parent->getChildCount() != static_cast<size_t>(count))
            state.SkipWithError("children were lost while adding");
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
}

}  // namespace

BENCHMARK(BM_MouseMoveThrough2000Elements);
BENCHMARK(BM_Add5000Children)->Arg(1000)->Arg(5000)->Complexity(benchmark::oN);
