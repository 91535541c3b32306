// The fleet manager's rebuild of all its lists (fleets, groups, every ship row, the group detail), which
// every drop of a ship triggers: 50, 200 and 500 ships of the local faction in 10 fleets of six-ship groups.
// The time per rebuild should grow about linearly with the ships.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/FlowLayout.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/List.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/ScrollbarModel.h"
#include "screens/FleetManagerControl.h"
#include "screens/ScreenHost.h"
#include "ships/Fleetmanager.h"
#include "ships/FormationTemplates.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

#include "GuiBenchFont.h"

namespace {

// Answers the screen's questions with the benchmark's own faction and data and turns the remaining
// calls into no-ops; createServer reports failure and there is no player profile. Both pointers
// are null until FleetSetup fills them in, which it does before it creates the screen.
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
    Faction* faction = nullptr;
    GameData* data = nullptr;
};

// The screen's overlay built in code with the element names it looks up, over a faction of ships in fleets.
class FleetSetup {
public:
    // The steps depend on each other: GUI singletons, then textures, fonts and scrollbar model,
    // then the overlay that uses them, then the faction, and last the screen that looks the
    // elements up. The ships are split by integer division, so a count that is not a multiple of
    // 10 loses its remainder: 57 would give 5 ships in each of the 10 fleets, 50 in all.
    explicit FleetSetup(int ships)
    {
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiManager::replaceSingleton(new GuiManager());
        manager = GuiManager::getSingleton();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // Every id gets the same 32 by 32 entry. The last two, bar and pusher, must be registered
        // before the scrollbar model below asks for them.
        for (const char* id : {"Default/List/Button", "Default/Button2/Toggle", "Default/Button", "Button/Cancel2",
                               "Editor/Icon/InFleet/Highlighted", "Editor/Icon/InFleet/Normal", "Default/TextBox",
                               "bar", "pusher"})
            registry->addResource<GuiTextureInfo>("Gui/Textures", id,
                                                  new GuiTextureInfo(id, "t.png", 32, 32, 0, 0, 0, 0, nullptr));
        GuiBenchFont::registerWithModels({"Default/Text", "Default/Button", "Default/TextM", "Default/TextM/Left"});
        auto* bars = new ScrollbarModel("Scrollbar01");
        bars->thickness = 10;
        bars->vScrollbarTexture = bars->hScrollbarTexture = registry->getResource<GuiTextureInfo>("Gui/Textures", "bar");
        bars->vPusherTexture = bars->hPusherTexture = registry->getResource<GuiTextureInfo>("Gui/Textures", "pusher");
        registry->addResource<ScrollbarModel>("Gui/ScrollbarModels", "Scrollbar01", bars);
        // No file is read: the loader makes an empty pane and registers it under the overlay's
        // name. It runs within loadGuiFile, so pane is null until that call, and buildOverlay,
        // which dereferences it, has to come afterwards.
        manager->setFileLoader([this](const std::string&, GuiLoader::ElementRegistry&,
                                      GuiLoader::OverlayRegistry& overlays, ChangeListener*, float) {
            pane = new ContentPane("FleetManager");
            overlays["FleetManager"] = pane;
            return true;
        });
        manager->loadGuiFile("bench");
        ScreenManager::getSingleton()->setGuiManager(manager);
        buildOverlay();

        auto* own = new Faction(&data);
        own->id = 1;
        data.addFaction(own);
        host.faction = own;
        host.data = &data;
        ScreenHost::set(&host);
        // Needed only inside this constructor: the fleets it creates are found in own->fleets,
        // which the loop below walks.
        Fleetmanager fleets(own);
        for (int f = 0; f < 10; ++f)
            fleets.createFleet(L"Fleet " + std::to_wstring(f));
        // Counts on through all fleets, so no two ships share an id in the game data.
        int id = 1000;
        for (auto& entry : own->fleets) {
            SpaceshipFleet* fleet = entry.second;
            // Steps through one fleet's share six ships at a time; the inner std::min cuts the
            // last group short. With 200 ships a fleet has 20, in groups of 6, 6, 6 and 2; with 50
            // ships it has a single group of 5.
            for (int i = 0; i < ships / 10; i += 6) {
                SpaceshipGroup* group = fleet->createGroup(L"Group " + std::to_wstring(i / 6), nullptr, true);
                for (int k = i; k < std::min(i + 6, ships / 10); ++k) {
                    auto* ship = new Spaceship(id++, SPACEUNIT_SPACESHIP, 1, 7, Ogre::Vector3::ZERO, nullptr);
                    // Names repeat after seven ships, so ships 0, 7 and 14 of a fleet are all
                    // called "Ship 0"; only the id tells them apart.
                    ship->name = L"Ship " + std::to_wstring(k % 7);
                    data.addSpaceUnit(ship, false);
                    group->addShip(ship, true);
                }
            }
        }
        screen = new FleetManagerControl(manager, pane);
        screen->init();
        ScreenManager::getSingleton()->showScreen("FleetManager");
        // Fills the group list from the first fleet; begin() is valid because ten fleets were
        // created above.
        screen->buildGroupList(own->fleets.begin()->second);
    }

    // Takes things down roughly in reverse: the screen manager holds the GUI manager's pointer and
    // goes first, and pending removals are processed while the GUI manager still exists. The game
    // data is a member, so it is destroyed only after this body has run.
    ~FleetSetup()
    {
        ScreenManager::getSingleton()->hideScreen("FleetManager");
        ScreenManager::destroySingleton();
        // The host is a member of this object, so the global pointer to it must be cleared before
        // it dies.
        ScreenHost::set(nullptr);
        manager->processRemovals();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger* registry = ResourceMananger::getSingleton();
        // The resources are released by category while their registry still exists, so the next
        // setup can register the same names in a new one.
        for (const char* category : {"Gui/Textures", "Gui/TextareaModels", "Gui/ScrollbarModels", "fonts"})
            registry->releaseCategory(category, true);
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        clearGuiRenderWindowSize();
    }
    // A copy would tear the same singletons down a second time, and the registered host and the
    // loader's captured this point at the original object.
    FleetSetup(const FleetSetup&) = delete;
    FleetSetup& operator=(const FleetSetup&) = delete;

    // Needs the pane from the loader and the registered scrollbar model. The three lists start at
    // x 20, 320 and 620 and are 280 wide, so the last ends at 900, just left of the ship pane at
    // 910.
    void buildOverlay()
    {
        Panel* root = pane->getContentPanel();
        const char* lists[] = {"FleetManager/FleetList", "FleetManager/GroupList", "FleetManager/GroupDetail"};
        for (int i = 0; i < 3; ++i) {
            auto* list = new List(lists[i], lists[i], false);
            root->add(list);
            list->setBounds(20 + 300 * i, 110, 280, 396);
        }
        auto* ships = new ScrollPane("FleetManager/Ships/List", "FleetManager/Ships/List");
        root->add(ships);
        ships->setBounds(910, 118, 262, 430);
        ships->setScrollbarModel(
            ResourceMananger::getSingleton()->getResource<ScrollbarModel>("Gui/ScrollbarModels", "Scrollbar01"));
        auto* rows = new Panel("FleetManager/Ships/Rows", "FleetManager/Ships/Rows");
        auto flow = std::make_unique<FlowLayout>(1, 2, false, false, false, 0.0f);
        // Has to be set before the layout is moved into the panel, since flow is null after the
        // move.
        flow->mStretchChildren = true;
        rows->setLayout(std::move(flow));
        // The rows are 240 wide in a pane of 262, which leaves room for the scrollbar of thickness
        // 10.
        rows->setSize(240, 430);
        ships->setInnerPanel(rows);
    }

    GameData data;
    BenchHost host;
    GuiManager* manager = nullptr;
    ContentPane* pane = nullptr;
    FleetManagerControl* screen = nullptr;
};

// The setup is built before the loop and so is not timed. The removals are timed with the rebuild;
// without them the discarded rows would pile up from one iteration to the next.
void BM_RefreshLists(benchmark::State& state)
{
    const int ships = static_cast<int>(state.range(0));
    FleetSetup setup(ships);
    for (auto _ : state) {
        setup.screen->refreshLists();
        // The rows of the last rebuild go at the end of the frame, as in the game.
        setup.manager->processRemovals();
    }
    state.SetComplexityN(ships);
    // The inverted rate gives time per ship instead of ships per second: a rebuild of 2 ms with
    // 500 ships reads as 4 microseconds. A steady value over the three sizes means linear growth.
    state.counters["per_ship"] = benchmark::Counter(static_cast<double>(ships),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
// Complexity without an argument lets the library choose the curve that fits best. The sizes give
// 5, 20 and 50 ships per fleet.
BENCHMARK(BM_RefreshLists)->Arg(50)->Arg(200)->Arg(500)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
