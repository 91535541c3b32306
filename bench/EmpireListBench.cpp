// The Empire screen's planet register on the shipped GUI files: 100, 500 and 1,000 own planets in known star
// systems of ten planets each. "FirstBuild" makes every row (the caches emptied by a reset each time);
// "ColdFirstBuild" makes them in a freshly loaded GUI, as the screen's first opening does; "Resort" changes
// the sort key and rebuilds from the cached rows, which is the insertion sort and the pane's layout. The
// re-sort should grow little faster than linearly: the sort's comparisons are cheap beside the layout of the
// rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"
#include "gui/ActionEvent.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "screens/EmpireControl.h"
#include "screens/ScreenHost.h"

namespace {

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

// The shipped GUI without a window (a font built in code under the shipped font's name) and a match of own
// planets with distinct production and research-free states.
class EmpireSetup {
public:
    explicit EmpireSetup(int planets)
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(VR_CONTENT_DIR);
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiLoader::guiScale = 1.0f;
        GuiManager::replaceSingleton(new GuiManager());
        gui = GuiManager::getSingleton();
        auto* font = new GuiFont("Humans/Font1");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        for (unsigned int c = 32; c <= 126; ++c) {
            const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
            font->createGlyph(c, uv, 0.5f);
        }
        ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", "Humans/Font1", font);
        for (const char* file : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Humans.xml", "gui\\Gui_General.xml"})
            gui->loadGuiFile(file);
        ScreenManager::getSingleton()->setGuiManager(gui);

        faction = new Faction(&data);
        faction->id = 0;
        faction->name = L"Bench";
        faction->resources = new Economy(faction, nullptr);
        data.addFaction(faction);
        data.setGalaxy(new GalaxyData());
        for (int i = 0; i < planets; ++i) {
            const int systemId = i / 10 + 1;
            if (!data.getGalaxy()->getStarsystem(systemId)) {
                data.getGalaxy()->addStarsystem(new Starsystem(&data, systemId, L"S"));
                faction->exploredStarsystems.insert(systemId);
            }
            auto* planet = new Planet(Ogre::Vector3::ZERO, 1000 + i, PLANET_UNKNOWN, nullptr, 0, 0,
                                      L"P" + std::to_wstring(i), nullptr);
            planet->consistency = PLANET_SOLID;
            auto* model = new PlanetModelSolid();
            model->size = 400;
            planet->setModel(model);
            planet->locationType = 0;
            planet->locationID = systemId;
            planet->factionID = 0;
            planet->getDynamics()->productionPoints = static_cast<uint32_t>((i * 7919) % 1000);
            planet->getDynamics()->productivity = static_cast<float>((i * 104729) % 1000) * 0.001f;
            data.addSpaceUnit(planet, false);
            data.getGalaxy()->getStarsystem(systemId)->planets.push_back(planet);
        }
        host.faction = faction;
        host.data = &data;
        ScreenHost::set(&host);
        screen = new EmpireControl(gui, gui->getOverlay("Empire"));
        ScreenManager::getSingleton()->registerScreen("Empire", screen);
        screen->init();
        screen->bind();
    }

    ~EmpireSetup()
    {
        ScreenHost::set(nullptr);
        ScreenManager::destroySingleton();
        GuiManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ResourceMananger::destroySingleton();
        ScreenSize::destroySingleton();
        clearGuiRenderWindowSize();
        std::filesystem::current_path(previous);
    }

    void sortBy(const char* key)
    {
        ActionEvent event("cmd_sortbox", -1, nullptr, key, std::wstring());
        screen->handleAction(event);
    }

    GuiManager* gui = nullptr;
    GameData data;
    Faction* faction = nullptr;
    BenchHost host;
    EmpireControl* screen = nullptr;
    std::filesystem::path previous;
};

void FirstBuild(benchmark::State& state)
{
    EmpireSetup setup(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        setup.screen->reset();
        setup.screen->bind();
        state.ResumeTiming();
        setup.screen->rebuildPlanetList();
        benchmark::DoNotOptimize(setup.screen->getShownRows().data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FirstBuild)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// The first opening of the screen: the heap is as the GUI files' loading left it, and the allocator's sorting
// of its free blocks makes this several times the build above.
void ColdFirstBuild(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto setup = std::make_unique<EmpireSetup>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        setup->screen->rebuildPlanetList();
        benchmark::DoNotOptimize(setup->screen->getShownRows().data());
        state.PauseTiming();
        setup.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ColdFirstBuild)->Arg(100)->Arg(500)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity();

void Resort(benchmark::State& state)
{
    EmpireSetup setup(static_cast<int>(state.range(0)));
    setup.screen->rebuildPlanetList();
    bool production = false;
    for (auto _ : state) {
        setup.sortBy(production ? "planetsort_production" : "planetsort_productivity");
        production = !production;
        benchmark::DoNotOptimize(setup.screen->getShownRows().data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(Resort)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
