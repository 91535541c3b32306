// The controls' CPU side: building the state batches of 500 buttons, redrawing an overlay of 500 buttons
// after one hover change (the state change only picks another batch), scrolling a pane of 1,000 rows, and
// the vertex memory of one texture-look button (seven batches of 54 vertices, reported as a counter).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/ScreenSize.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/FlowLayout.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiArrayVertexStore.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderBackend.h"
#include "gui/GuiRenderOperation.h"
#include "GuiBenchBackend.h"
#include "gui/GuiRenderer.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScrollPane.h"
#include "gui/ScrollbarModel.h"

namespace {

using ArrayBackend = GuiBenchBackend;

// Sets up the singletons, the renderer and the shared texture record that a benchmark needs. Each
// benchmark here declares it as its first local, so it is destroyed last, after any pane or button
// that still points at look.
struct GuiSetUp {
    GuiSetUp()
    {
        GuiManager::replaceSingleton(new GuiManager());
        GuiAnimator::replaceSingleton(new GuiAnimator());
        ScreenSize::getSingleton()->width = 1920;
        ScreenSize::getSingleton()->height = 1080;
        renderer = std::make_unique<GuiRenderer>(std::make_unique<ArrayBackend>());
        look = std::make_unique<GuiTextureInfo>("button", "button.png", 128, 64, 0, 0, 0, 0, nullptr);
    }
    ~GuiSetUp()
    {
        // The renderer is reset by hand because members are destroyed only after the destructor
        // body; left to that, it would outlive the manager, the animator and the screen size.
        renderer.reset();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ScreenSize::destroySingleton();
    }
    std::unique_ptr<GuiRenderer> renderer;
    // One record shared by raw pointer between the buttons, the rows and the scroll bar model of a
    // benchmark, so it has to outlive them.
    std::unique_ptr<GuiTextureInfo> look;
};

// Also the item count per iteration in BM_BuildButtonStateBatches, so the reported item rate there
// is buttons per second.
const int kButtons = 500;

// Adds the buttons to the pane's content panel and returns plain pointers to them, which own
// nothing and serve only to pick a button while the pane lives.
std::vector<Button*> fill(ContentPane& pane, GuiTextureInfo* look)
{
    std::vector<Button*> buttons;
    for (int i = 0; i < kButtons; ++i) {
        const std::string id = "b" + std::to_string(i);
        // Twenty columns 90 apart and rows 40 apart leave a gap of 10 around each 80 x 30 button.
        // Button 47 is in column 7, row 2, at (630, 80); the last one, 499, is at (1710, 960) and
        // still ends inside 1920 x 1080.
        auto* b = new Button(id, GuiRect{(i % 20) * 90, (i / 20) * 40, 80, 30}, id, look, true);
        pane.getContentPanel()->add(b, -1, false);
        buttons.push_back(b);
    }
    return buttons;
}

void BM_BuildButtonStateBatches(benchmark::State& state)
{
    GuiSetUp gui;
    for (auto _ : state) {
        // Each iteration needs a new pane, since the work to measure is the first rebuild after
        // filling; creating and filling the pane stays out of the time.
        state.PauseTiming();
        auto pane = std::make_unique<ContentPane>("Bench");
        fill(*pane, gui.look.get());
        state.ResumeTiming();
        pane->rebuildRenderLists();
        benchmark::DoNotOptimize(pane->getNormalList().data());
        // Destroying the pane with its 500 buttons is kept out of the time as well.
        state.PauseTiming();
        pane.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}

void BM_OneHoverChangeOverFiveHundredButtons(benchmark::State& state)
{
    GuiSetUp gui;
    ContentPane pane("Bench");
    std::vector<Button*> buttons = fill(pane, gui.look.get());
    // The first rebuild happens before the loop, so the loop measures only redraws that follow a
    // state change.
    pane.rebuildRenderLists();
    size_t step = 0;
    for (auto _ : state) {
        Button* b = buttons[step++ % buttons.size()];
        // The state changes in every iteration: the first 500 steps take each button in turn to
        // HOVER, the next 500 bring them back to NORMAL. Steps 0 and 500 both hit button 0.
        b->setState(b->getState() == Button::HOVER ? Button::NORMAL : Button::HOVER);
        pane.rebuildRenderLists();
        benchmark::DoNotOptimize(pane.getNormalList().data());
    }
}

void BM_VertexMemoryPerButton(benchmark::State& state)
{
    GuiSetUp gui;
    size_t vertices = 0;
    for (auto _ : state) {
        Button b("b", GuiRect{0, 0, 80, 30}, "b", gui.look.get(), true);
        b.createRenderOperation();
        // Reset in each iteration, or the counter would grow with the number of iterations. The
        // last iteration's sum is what gets reported.
        vertices = 0;
        for (const auto& entry : b.getStateRenderOperations())
            vertices += entry.second->getVertexBuffer()->getNumVertices();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    // At 36 bytes a vertex, seven batches of 54 vertices make 378 vertices and 13,608 bytes.
    state.counters["bytes"] = static_cast<double>(vertices * 36);
}

void BM_ScrollToOverThousandRows(benchmark::State& state)
{
    GuiSetUp gui;
    // Declared before the pane, so it is destroyed after the scroll pane that was given its
    // address.
    ScrollbarModel model("bars");
    model.thickness = 16;
    model.vScrollbarTexture = model.hScrollbarTexture = gui.look.get();
    model.vPusherTexture = model.hPusherTexture = gui.look.get();
    ContentPane pane("Bench");
    auto* scroll = new ScrollPane("pane", "pane");
    pane.getContentPanel()->add(scroll, -1, false);
    scroll->setBounds(0, 0, 400, 600);
    scroll->setScrollbarModel(&model);
    auto* inner = new Panel("inner", "inner");
    inner->setLayout(std::make_unique<FlowLayout>(1, 2, false, false, false, 0.0f));
    for (int i = 0; i < 1000; ++i) {
        auto* row = new Panel("r" + std::to_string(i), "r" + std::to_string(i), GuiRect{0, 0, 380, 24}, gui.look.get());
        inner->add(row, -1, false);
    }
    inner->pack(false, false);
    scroll->setInnerPanel(inner);
    scroll->invalidateLayout();
    int step = 0;
    for (auto _ : state) {
        // The position runs through 0.0, 0.1 and so on to 1.0 and then jumps back to 0.0, so
        // consecutive steps differ and both ends are reached.
        scroll->scrollTo(static_cast<float>(step++ % 11) / 10.0f);
        pane.rebuildRenderLists();
        benchmark::DoNotOptimize(pane.getNormalList().data());
    }
}

}  // namespace

BENCHMARK(BM_BuildButtonStateBatches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneHoverChangeOverFiveHundredButtons)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VertexMemoryPerButton)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollToOverThousandRows)->Unit(benchmark::kMicrosecond);
