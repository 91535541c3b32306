// The GUI manager's routing of one mouse move: 30 overlays of 100 textured elements each, the mouse over
// none of them, so every overlay walks every element (the worst case a screenful of GUI gives); and the
// same with a popup open, where only the popup sees the move. Time per event.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/KeyboardState.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Panel.h"
#include "gui/RenderWindowSize.h"

namespace {

constexpr int kOverlays = 30;
constexpr int kElementsPerOverlay = 100;

// A fresh manager holding the overlays, built through its file loader as a GUI file would be.
class RoutingSetup {
public:
    RoutingSetup()
    {
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiManager::replaceSingleton(new GuiManager());
        manager = GuiManager::getSingleton();
        manager->setFileLoader([this](const std::string&, GuiLoader::ElementRegistry& elements,
                                      GuiLoader::OverlayRegistry& overlays, ChangeListener*, float) {
            build(elements, overlays);
            return true;
        });
        manager->loadGuiFile("bench");
    }
    ~RoutingSetup()
    {
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        clearGuiRenderWindowSize();
    }

    // Each overlay: a 10 x 10 grid of 20-pixel elements with 10-pixel gaps, shifted per overlay; the
    // points (5, 5) and (6, 6) lie in no element of any overlay.
    void build(GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays)
    {
        for (int o = 0; o < kOverlays; ++o) {
            const std::string name = "overlay" + std::to_string(o);
            auto* pane = new ContentPane(name);
            pane->zIndex = o;
            overlays[name] = pane;
            for (int e = 0; e < kElementsPerOverlay; ++e) {
                const std::string id = name + "/e" + std::to_string(e);
                auto* element = new Panel(id, id, GuiRect{20 + (e % 10) * 30 + o, 20 + (e / 10) * 30, 20, 20}, &look);
                pane->getContentPanel()->add(element);
                elements[id] = element;
            }
        }
    }

    GuiManager* manager = nullptr;
    GuiTextureInfo look{"look", "look.png", 16, 16, 0, 0, 0, 0, nullptr};
};

void routeMoves(benchmark::State& state, bool withPopup)
{
    RoutingSetup setup;
    Panel popup("popup", "popup");
    if (withPopup)
        popup.showAsPopup(false);
    MouseState mouse;
    KeyboardState keys;
    MouseMessage move(&mouse, 0, &keys, 1);
    int step = 0;
    for (auto _ : state) {
        mouse.x = mouse.y = 5 + (step++ & 1);
        benchmark::DoNotOptimize(setup.manager->filterMouseEvent(move));
    }
    state.SetItemsProcessed(state.iterations());
    if (withPopup)
        popup.hide();
}

void BM_MouseMoveOverThirtyOverlays(benchmark::State& state) { routeMoves(state, false); }
void BM_MouseMoveWithAPopupOpen(benchmark::State& state) { routeMoves(state, true); }

}  // namespace

BENCHMARK(BM_MouseMoveOverThirtyOverlays);
BENCHMARK(BM_MouseMoveWithAPopupOpen);
