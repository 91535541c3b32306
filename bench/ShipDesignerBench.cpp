// The ship designer's lists on the shipped GUI files: showing the screen builds the hull, module and
// component lists of the local faction's best technologies; hiding it empties them. 200 hulls (ships,
// structures and modules) and 500 components at 1x, 2x and 4x: the time per show (after the first, which
// builds the kept raster boards) should grow about linearly. A layout board shown with 1,000 to 4,000 placed
// components (its render order rebuilt once, so linear), and one drag move over six boards.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/DefinitionGroup.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/Technology.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "screens/ScreenHost.h"
#include "shipdesigner/LayoutBoard.h"
#include "shipdesigner/LayoutBoardIcon.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "ships/SpaceshipLayout.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"

namespace {

// Times the ship designer's screen and its layout boards on a faction and definitions built in
// memory. DesignerSetup prepares the singletons, loads the GUI files, fills the registry and makes
// the screen; the host answers with the same faction and game data. BoardSetup adds a hull and a
// component for the board benchmarks, so it must be made after a DesignerSetup. The setup stays
// outside the timed loops, which cover showing and hiding the screen, setting a layout and sending
// drag moves.
struct BenchHost : ScreenHost {
    bool createServer(const std::string&, bool, uint16_t, bool, const std::string&, const std::string&,
                      const std::string&) override
    {
        return false;
    }
    void destroyServer() override {}
    void loadGame(const std::string&) override {}
    void quit() override {}
    PlayerProfile* getPlayerProfile() const override { return nullptr; }
    void saveUserProfile() override {}
    void changeScene(const ValueMessage&) override {}
    Faction* getLocalFaction() const override { return faction; }
    GameData* getClientGameData() const override { return data; }
    std::pair<int, int> getWindowSize() const override { return {1280, 720}; }
    Faction* faction = nullptr;
    GameData* data = nullptr;
};

const char* const kClasses[] = {"weapon", "defense", "fighter", "energy", "engine", "support", "electronics",
                                "special"};

// Changes process-wide state, the working directory and several singletons, and undoes it in the
// destructor, so only one may exist at a time.
class DesignerSetup {
public:
    DesignerSetup(int hulls, int components)
    {
        // The GUI files are named by relative paths, so the content directory becomes the current
        // one; the old path is kept for the destructor.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        // The same 1280 by 720 goes to ScreenSize, to the GUI's window size and into
        // BenchHost::getWindowSize; change all three together.
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiLoader::guiScale = 1.0f;
        GuiManager::replaceSingleton(new GuiManager());
        gui = GuiManager::getSingleton();
        auto* font = new GuiFont("Humans/Font1");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        // Covers the printable ASCII characters, 32 to 126, which makes 95 glyphs, all with the
        // same texture rectangle.
        for (unsigned int c = 32; c <= 126; ++c) {
            const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
            font->createGlyph(c, uv, 0.5f);
        }
        ResourceMananger* registry = ResourceMananger::getSingleton();
        registry->addResource<GuiFont>("fonts", "Humans/Font1", font);
        for (const char* file : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Humans.xml", "gui\\Gui_General.xml"})
            gui->loadGuiFile(file);
        ScreenManager::getSingleton()->setGuiManager(gui);
        Globals::getSingleton()->setNumberForTest("research", "technologies", "maxLevel", 10.0f);
        // 20 columns by 12 rows is also the size BoardSetup gives its hull, so the two must change
        // together.
        Globals::getSingleton()->setNumberForTest("shipdesigner", "layoutBoard", "cols", 20.0f);
        Globals::getSingleton()->setNumberForTest("shipdesigner", "layoutBoard", "rows", 12.0f);

        // The faction comes before the definitions, as known() adds each technology to it.
        faction = new Faction(&data);
        faction->id = 0;
        faction->race = 0;
        faction->resources = new Economy(faction, nullptr);
        data.addFaction(faction);
        for (int i = 0; i < hulls; ++i) {
            const std::string id = "Bench/Hull/" + std::to_string(i);
            auto* hull = new ShipHull(id);
            // Of 200 hulls, 67 become ships (0, 3, up to 198), 67 structures and 66 modules.
            hull->hulltype = i % 3 == 0 ? 0 : i % 3 == 1 ? 2 : 1;  // ship, structure, module
            hull->race = 0;
            hull->tier = i % 7;
            hull->setTechnology(known(id));
            registry->addResource<ShipHull>("ShipHulls", id, hull);
            // Each definition is registered twice, by itself and in a group that holds it alone as
            // item 1, so the groups grow in number with the hulls.
            auto* group = new DefinitionGroup<ShipHull>(id);
            group->setItem(1, hull);
            registry->addResource<DefinitionGroup<ShipHull>>("ShipHullGroups", id, group);
        }
        for (int i = 0; i < components; ++i) {
            const std::string id = "Bench/Component/" + std::to_string(i);
            auto* component = new ShipComponent(id, 3);
            // Spreads the components over classes 0 to 7: of 500, classes 0 to 3 get 63 each and
            // classes 4 to 7 get 62.
            component->componentClass = i % 8;
            component->setTechnology(known(id));
            registry->addResource<ShipComponent>("ShipComponents", id, component);
            auto* group = new DefinitionGroup<ShipComponent>(id);
            group->setItem(1, component);
            registry->addResource<DefinitionGroup<ShipComponent>>("ShipComponentGroups", id, group);
        }
        // The host is filled before it is published and before the screen is made, so that nobody
        // asking it meets a null faction or null game data.
        host.faction = faction;
        host.data = &data;
        ScreenHost::set(&host);
        screen = new ShipDesignerControl(gui, gui->getOverlay("ShipDesigner"), &data);
        screen->init();
    }

    ~DesignerSetup()
    {
        // The host is a member of this object, so the global pointer to it is cleared first. The
        // screen manager goes before the GUI manager it was given.
        ScreenHost::set(nullptr);
        ScreenManager::destroySingleton();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        clearGuiRenderWindowSize();
        std::filesystem::current_path(previous);
    }

    // Makes a level 1 technology, gives it to the faction and returns it. Its number is the count
    // made so far: with 200 hulls, they take 0 to 199 and the first component gets 200. The
    // pointer stays valid while the vector grows, because the vector holds unique_ptrs, but it
    // dies with this setup.
    Technology* known(const std::string& id)
    {
        technologies.push_back(std::make_unique<Technology>(id, static_cast<int32_t>(technologies.size())));
        technologies.back()->level = 1;
        faction->addTechnology(technologies.back().get());
        return technologies.back().get();
    }

    GuiManager* gui = nullptr;
    GameData data;
    Faction* faction = nullptr;
    BenchHost host;
    ShipDesignerControl* screen = nullptr;
    std::vector<std::unique_ptr<Technology>> technologies;
    std::filesystem::path previous;
};

void ShowAndHide(benchmark::State& state)
{
    // Scale 4 means 800 hulls and 2,000 components. The complexity is fitted against the scale,
    // not the number of entries.
    const int scale = static_cast<int>(state.range(0));
    DesignerSetup setup(200 * scale, 500 * scale);
    // The first show builds every hull's raster board, which the screen keeps until it is released; the
    // shows after it are what a player waits for each time.
    setup.screen->setActive(true);
    setup.screen->setActive(false);
    // One round is a show and a hide, so the reported time covers both.
    for (auto _ : state) {
        setup.screen->setActive(true);
        setup.screen->setActive(false);
    }
    state.SetComplexityN(scale);
}
BENCHMARK(ShowAndHide)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A one-cell component with a picture the GUI files have, and a hull whose board is all slots.
struct BoardSetup {
    // Taking the setup makes a caller build it first; the body writes to the registry and the
    // globals that DesignerSetup prepares.
    explicit BoardSetup(DesignerSetup& setup) : hull("Bench/BoardHull"), gun(new ShipComponent("Bench/Gun", 0))
    {
        hull.layoutBoard.resize(20, 12);
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 12; ++y)
                hull.layoutBoard.setCell(x, y, 1);
        gun->getComponentBoard();
        gun->setIconTexture(LayoutBoardIcon::TILE_TEXTURE);
        ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", gun->id, gun);
        // With 32-pixel cells the 20 by 12 board measures 640 by 384, the rectangle
        // SetLayoutWithPlacements uses.
        Globals::getSingleton()->setNumberForTest("shipdesigner", "layoutBoard", "cellSize", 32.0f);
        Globals::getSingleton()->setNumberForTest("shipdesigner", "layoutBoard", "referenceScreenWidth", 1280.0f);
        (void)setup;
    }
    // Layouts are given this hull's address, so it has to outlive them.
    ShipHull hull;
    ShipComponent* gun;
};

void SetLayoutWithPlacements(benchmark::State& state)
{
    const int placements = static_cast<int>(state.range(0));
    DesignerSetup setup(1, 1);
    BoardSetup parts(setup);
    SpaceshipLayout layout(L"", 1, &parts.hull);
    // Cells are taken row by row and start over after 240: placement 25 goes to column 5 of row 1,
    // placement 245 to column 5 of row 0.
    for (int i = 0; i < placements; ++i)
        layout.addComponent(i % 20, (i / 20) % 12, parts.gun, 0);
    LayoutBoard board("Bench/Board", "Bench/Board", GuiRect{0, 0, 640, 384}, nullptr, 0);
    for (auto _ : state) {
        board.setLayout(&layout);
        benchmark::DoNotOptimize(board.getIcons().size());
    }
    state.SetComplexityN(placements);
}
BENCHMARK(SetLayoutWithPlacements)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void DragMoveOverSixBoards(benchmark::State& state)
{
    DesignerSetup setup(1, 1);
    BoardSetup parts(setup);
    // The GUI manager owns the overlay from here on; the plain pointer is read back from it for
    // the drag.
    setup.gui->setDragAndDrop(std::make_unique<DnDOverlay>(setup.gui));
    DnDOverlay* dnd = setup.gui->getDragAndDrop();
    std::vector<std::unique_ptr<SpaceshipLayout>> layouts;
    std::vector<std::unique_ptr<LayoutBoard>> boards;
    for (int i = 0; i < 6; ++i) {
        layouts.push_back(std::make_unique<SpaceshipLayout>(L"", i, &parts.hull));
        // Ten components fill the left half of the bottom row, away from the row the drag runs
        // along.
        for (int x = 0; x < 10; ++x)
            layouts.back()->addComponent(x, 11, parts.gun, 0);
        boards.push_back(std::make_unique<LayoutBoard>("Bench/Board" + std::to_string(i), "Bench/Board",
                                                       GuiRect{(i % 3) * 400, (i / 3) * 300, 320, 192}, nullptr, 0));
        boards.back()->setLayout(layouts.back().get());
        boards.back()->setDraggedComponent(parts.gun);
    }
    LayoutBoardIcon icon(parts.gun, parts.gun->id, {0, 0}, nullptr, 0);
    icon.dragClass = LayoutBoard::DRAG_CLASS;
    // Without a running drag the loop would time plain mouse moves, so the benchmark reports an
    // error and stops.
    if (!dnd->startDrag(&icon, false, -8, -8)) {
        state.SkipWithError("no drag-and-drop overlay");
        return;
    }
    MouseState mouse;
    int step = 0;
    for (auto _ : state) {
        // Over the fifth board, a cell further each move.
        mouse.x = 400 + 8 + (step % 16) * 16;
        // A 320-pixel board with 20 columns has 16-pixel cells. The fifth board starts at 400,
        // 300, so x passes through columns 0 to 15 (408 to 648) and y stays in row 2 (40 / 16).
        mouse.y = 300 + 40;
        ++step;
        MouseMessage move(&mouse, 0, nullptr, 1);
        move.channel = 1;
        bool taken = false;
        // The dispatch stands left of the || so that each board gets the move even after one has
        // taken it; the other way round, the later boards would be skipped.
        for (auto& board : boards)
            taken = board->dispatchMouseEvent(move) || taken;
        benchmark::DoNotOptimize(taken);
    }
    // The overlay was given the address of the local icon and outlives it, so the drag has to end
    // while the icon still exists.
    dnd->cancelDrag();
    setup.gui->processRemovals();
}
BENCHMARK(DragMoveOverSixBoards)->Unit(benchmark::kMicrosecond);

} // namespace
