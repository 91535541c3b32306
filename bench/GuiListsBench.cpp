// Lists and combo boxes: adding N rows into a list and into a combo box (each add lays the rows out and the
// combo box fits its drop-down, so the time per row shows whether adding grows with the row count),
// 1,000 mouse moves routed over a 200-row list in a scroll pane, and one scroll step of such a list.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/KeyboardState.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/ComboBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/List.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScrollPane.h"
#include "gui/ScrollbarModel.h"
#include "gui/TextAreaModel.h"

#include "GuiBenchFont.h"

namespace {

// A manager holding one overlay, with the textures, text models and scroll bar model lists look up.
class ListsSetup {
public:
    // The order matters: sizes and singletons come first, then the resources, then the overlay.
    // The scroll bar model fetches textures registered just before it, and pane stays null until
    // loadGuiFile has run the file loader.
    ListsSetup()
    {
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiManager::replaceSingleton(new GuiManager());
        manager = GuiManager::getSingleton();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* id : {"Default/List/Button", "Default/Button2/Toggle", "Default/Button3", "Remove",
                               "Default/ComboBox/Background", "Default/ComboBox/Background/Disabled",
                               "Default/ComboBox/Button/Open", "bar", "pusher"})
            registry->addResource<GuiTextureInfo>("Gui/Textures", id,
                                                  new GuiTextureInfo(id, "t.png", 32, 32, 0, 0, 0, 0, nullptr));
        GuiBenchFont::registerWithModels(
            {"Default/Text", "Default/Button", "Default/TextM/Left", "Default/TextL/Left"});
        auto* bars = new ScrollbarModel("Scrollbar01");
        bars->thickness = 10;
        // These lookups depend on "bar" and "pusher" having been registered in the loop above.
        bars->vScrollbarTexture = bars->hScrollbarTexture = registry->getResource<GuiTextureInfo>("Gui/Textures", "bar");
        bars->vPusherTexture = bars->hPusherTexture = registry->getResource<GuiTextureInfo>("Gui/Textures", "pusher");
        registry->addResource<ScrollbarModel>("Gui/ScrollbarModels", "Scrollbar01", bars);
        // Stands in for reading a file: the loader ignores the name it is given, creates an empty
        // pane and enters it under "Bench", the name that show is called with below. It also keeps
        // the pointer in pane for the benchmarks.
        manager->setFileLoader([this](const std::string&, GuiLoader::ElementRegistry&,
                                      GuiLoader::OverlayRegistry& overlays, ChangeListener*, float) {
            pane = new ContentPane("Bench");
            overlays["Bench"] = pane;
            return true;
        });
        manager->loadGuiFile("bench");
        manager->show("Bench");
    }
    // Takes things down from the users to what they use: pending removals while the manager still
    // exists, then the manager and the animator, and only then the textures, models and fonts that
    // the controls were built with.
    ~ListsSetup()
    {
        manager->processRemovals();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        for (const char* category : {"Gui/Textures", "Gui/TextareaModels", "Gui/ScrollbarModels", "fonts"})
            registry->releaseCategory(category, true);
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        clearGuiRenderWindowSize();
    }
    // The file loader has captured this, so in a copy it would still write to the original's pane.
    ListsSetup(const ListsSetup&) = delete;
    ListsSetup& operator=(const ListsSetup&) = delete;

    // Where the benchmarks hang their controls. It dereferences pane, so it can be called only
    // after the constructor's loadGuiFile.
    Panel* root() const { return pane->getContentPanel(); }

    GuiManager* manager = nullptr;
    // Set by the file loader, which also hands the pane to the overlay registry; this class does
    // not delete it.
    ContentPane* pane = nullptr;
};

// Each iteration fills a new list that already hangs in the shown overlay, so what is timed is
// creating the list, attaching it and every addItem.
void BM_RowsIntoList(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    ListsSetup setup;
    for (auto _ : state) {
        auto* list = new List("lst", "lst", true);
        setup.root()->add(list);
        list->setBounds(10, 10, 300, 0);
        for (int i = 0; i < rows; ++i)
            list->addItem("r" + std::to_string(i), "row " + std::to_string(i), i, nullptr);
        // Removal stays off the clock. processRemovals runs in every iteration so that removed
        // lists do not wait for the destructor's call and pile up over the run.
        state.PauseTiming();
        setup.root()->removeChild(list, true);
        setup.manager->processRemovals();
        state.ResumeTiming();
    }
    state.SetComplexityN(rows);
    // The rate flag multiplies the row count by the iterations and divides by the time; the invert
    // flag turns that into seconds per row. If 1,000 rows took 5 ms, the rate would be 200,000 a
    // second and the counter 5 microseconds.
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
// Complexity() without an argument lets the library choose the growth curve that best fits the
// five sizes, using the N given by SetComplexityN. The minimum time of one second steadies the
// figures of the short runs.
BENCHMARK(BM_RowsIntoList)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->MinTime(1.0)->Complexity()->Unit(benchmark::kMillisecond);

// The same measurement as BM_RowsIntoList, with the fitting of the drop-down added to each row's
// cost.
void BM_RowsIntoComboBox(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    ListsSetup setup;
    for (auto _ : state) {
        auto* combo = new ComboBox("cb", "cb");
        setup.root()->add(combo);
        combo->setBounds(10, 10, 200, 20);
        // The parts are made before the first row goes in, and their one-off cost is in the
        // measured time; it weighs most on the 100-row figure.
        combo->createParts();
        for (int i = 0; i < rows; ++i)
            combo->addItem("r" + std::to_string(i), "row " + std::to_string(i), i, nullptr);
        state.PauseTiming();
        setup.root()->removeChild(combo, true);
        setup.manager->processRemovals();
        state.ResumeTiming();
    }
    state.SetComplexityN(rows);
    // Seconds per row again. A value that holds from 100 to 2,000 rows means linear filling; one
    // that doubles along with the row count means that each add goes over all the earlier rows.
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_RowsIntoComboBox)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->MinTime(1.0)->Complexity()->Unit(benchmark::kMillisecond);

// 1,000 moves in a column over the visible rows of a 200-row list inside a 300 x 400 scroll pane.
void BM_ThousandMouseMovesOverAScrolledList(benchmark::State& state)
{
    ListsSetup setup;
    auto* scroll = new ScrollPane("pane", "pane");
    setup.root()->add(scroll);
    scroll->setBounds(10, 10, 300, 400);
    scroll->setScrollbarModel(ResourceMananger::getSingleton()->getResource<ScrollbarModel>("Gui/ScrollbarModels",
                                                                                             "Scrollbar01"));
    // The list gets its rows before it goes into the scroll pane, and all of this comes before the
    // loop, so only the routing of moves is timed.
    auto* list = new List("lst", "lst", true);
    for (int i = 0; i < 200; ++i)
        list->addItem("r" + std::to_string(i), "row " + std::to_string(i), i, nullptr);
    scroll->setInnerPanel(list);
    scroll->invalidateLayout();
    MouseState mouse;
    KeyboardState keys;
    // One message serves for all moves: it is given the address of mouse, and the loop only writes
    // new coordinates there before sending it again. Both state objects have to outlive it.
    MouseMessage move(&mouse, 0, &keys, 1);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            mouse.x = 100 + (i & 7);
            // x stays within 100 to 107 and y within 15 to 404, inside the pane's 10 to 310 by 10
            // to 410. The pointer goes down by 7 and wraps: i = 55 gives y = 400, i = 56 gives 17.
            // As 7 and 390 share no factor, 390 moves pass before a height repeats.
            mouse.y = 15 + (i * 7) % 390;
            benchmark::DoNotOptimize(setup.manager->filterMouseEvent(move));
        }
    }
    // Counts moves instead of passes, so the item rate is mouse moves per second.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandMouseMovesOverAScrolledList)->Unit(benchmark::kMicrosecond);

// One scroll step of a 200-row list inside a 300 x 400 scroll pane: the pane moves its inner panel and the
// overlay's draw lists are rebuilt (every row's caption is redrawn).
void BM_ScrollStepOfATwoHundredRowList(benchmark::State& state)
{
    ListsSetup setup;
    auto* scroll = new ScrollPane("pane", "pane");
    setup.root()->add(scroll);
    scroll->setBounds(10, 10, 300, 400);
    scroll->setScrollbarModel(ResourceMananger::getSingleton()->getResource<ScrollbarModel>("Gui/ScrollbarModels",
                                                                                             "Scrollbar01"));
    auto* list = new List("lst", "lst", true);
    for (int i = 0; i < 200; ++i)
        list->addItem("r" + std::to_string(i), "row " + std::to_string(i), i, nullptr);
    scroll->setInnerPanel(list);
    scroll->invalidateLayout();
    // Builds the draw lists once up front, so the first timed step does not carry the cost of the
    // initial build.
    setup.pane->rebuildRenderLists();
    int step = 0;
    for (auto _ : state) {
        // Eleven positions from 0.0 to 1.0 in turn: step 14 gives 14 % 11 = 3, so 0.3. After 1.0
        // the next step jumps back to the top, so one step in eleven covers the full distance.
        scroll->scrollTo(static_cast<float>(step++ % 11) / 10.0f);
        setup.pane->rebuildRenderLists();
        benchmark::DoNotOptimize(setup.pane->getNormalList().data());
    }
}
BENCHMARK(BM_ScrollStepOfATwoHundredRowList)->Unit(benchmark::kMicrosecond);

}  // namespace
