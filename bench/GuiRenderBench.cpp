// The GUI renderer's CPU side: writing the quads of 10,000 elements into their batches (plain and nine-slice),
// and an overlay of 2,000 elements rebuilding its render lists after one element moved (only that element's
// batch is refilled; the others are collected as they are).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/ScreenSize.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiArrayVertexStore.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderBackend.h"
#include "gui/GuiRenderOperation.h"
#include "gui/GuiRenderer.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"

#include "GuiBenchBackend.h"

namespace {

// Sets up what a panel needs before it can be built or drawn. Declare it first in a benchmark:
// locals are destroyed in reverse order, so the panels go while the manager, the animator and the
// textures still exist.
struct GuiSetUp {
    GuiSetUp()
    {
        GuiManager::replaceSingleton(new GuiManager());
        GuiAnimator::replaceSingleton(new GuiAnimator());
        ScreenSize::getSingleton()->width = 1920;
        ScreenSize::getSingleton()->height = 1080;
        renderer = std::make_unique<GuiRenderer>(std::make_unique<GuiBenchBackend>());
        const int border[4] = {8, 8, 8, 8};
        plain = std::make_unique<GuiTextureInfo>("plain", "plain.png", 64, 64, 0, 0, 0, 0, border);
        tiled = std::make_unique<GuiTextureInfo>("tiled", "tiled.png", 64, 64, 0, 0, 0, 0, border);
        tiled->tiling = true;
    }
    ~GuiSetUp()
    {
        // Reset by hand because members are destroyed only after this body has run, which would be
        // after the singletons are gone.
        renderer.reset();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ScreenSize::destroySingleton();
    }
    std::unique_ptr<GuiRenderer> renderer;
    std::unique_ptr<GuiTextureInfo> plain;
    std::unique_ptr<GuiTextureInfo> tiled;
};

// Times refilling batches that already exist. The tree is built and rendered once up front, so
// creating panels and their first render stay out of the measurement.
void fillElementQuads(benchmark::State& state, bool tiledLook)
{
    GuiSetUp gui;
    const int count = 10000;
    Panel root("root", "root");
    root.setBounds(0, 0, 1920, 1080);
    std::vector<Panel*> elements;
    for (int i = 0; i < count; ++i) {
        auto* element = new Panel("e" + std::to_string(i), "e" + std::to_string(i));
        element->setTextureInfo(tiledLook ? gui.tiled.get() : gui.plain.get());
        // Spreads the elements while keeping each inside the root: x is at most 1799 and y at most
        // 999, so the right and bottom edges reach no further than 1863 and 1031.
        element->setBounds((i * 17) % 1800, (i * 7) % 1000, 64, 32);
        root.add(element, -1, false);
        element->render();
        elements.push_back(element);
    }
    for (auto _ : state) {
        for (Panel* element : elements) {
            // Filling happens between reopening and ending the element's own operation, so each
            // element writes into its own batch.
            gui.renderer->reopenRenderOperation(element->getRenderOperation());
            gui.renderer->fillElementQuads(*element);
            gui.renderer->endRenderOperation();
        }
        // Makes the compiler treat the written vertices as observed, so it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FillElementQuadsPlain(benchmark::State& state) { fillElementQuads(state, false); }
void BM_FillElementQuadsTiled(benchmark::State& state) { fillElementQuads(state, true); }

void BM_RebuildRenderListsAfterOneChange(benchmark::State& state)
{
    GuiSetUp gui;
    const int count = 2000;
    ContentPane pane("Bench");
    Panel* content = pane.getContentPanel();
    std::vector<Panel*> elements;
    // The parent is always created earlier in the loop: element 27 goes under element 20 (27 - 7),
    // and element 20 goes directly under the content panel.
    for (int i = 0; i < count; ++i) {
        // Groups of ten under one parent, so the lists are collected through a real tree.
        Panel* parent = i % 10 == 0 ? content : elements[static_cast<size_t>(i - i % 10)];
        auto* element = new Panel("e" + std::to_string(i), "e" + std::to_string(i));
        element->setTextureInfo(gui.plain.get());
        element->setBounds(i % 10, i % 10, 32, 32);
        parent->add(element, -1, false);
        elements.push_back(element);
    }
    // The first full build is done untimed, so the loop measures rebuilds only.
    pane.rebuildRenderLists();
    int step = 0;
    for (auto _ : state) {
        // An element's next turn comes 2,000 steps later, and 2000 % 7 is 5, so its x differs from
        // the last visit and the call is a real move.
        elements[static_cast<size_t>(step % count)]->setPosition(step % 7, step % 5);
        ++step;
        pane.rebuildRenderLists();
        benchmark::DoNotOptimize(pane.getNormalList().data());
    }
    // Counts the whole overlay per rebuild, not the one moved element, so the rate is per element
    // held.
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(BM_FillElementQuadsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillElementQuadsTiled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildRenderListsAfterOneChange)->Unit(benchmark::kMicrosecond);
