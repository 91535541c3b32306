// The galaxy map's 2-D layer on a headless engine: what one camera event costs the panel (`layout`, which
// places the info panel of every reachable system and the group labels, then `updateShipIcons`) on a giant
// seven-armed spiral the local faction has fully explored, with 50 to 400 ships on its lanes, each with its
// hull icon; the icons' share alone; and a round change's refresh. The systems' part is the same for every
// count; the icons' part grows linearly with the count.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "GalaxyMapBenchWorld.h"
#include "gamedata/SpaceUnit.h"
#include "core/CameraMessage.h"
#include "galaxymap/GalaxyMapGuiStage.h"
#include "scene/galaxymap/GalaxyMapPanel.h"
#include "scene/galaxymap/GalaxyMapScene.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The match with its travellers, the GUI, the map and its panel, the camera over the spiral's centre, high
// enough to see most of it: most panels and icons are placed.
struct PanelWorld {
    explicit PanelWorld(int travellers) : gui(WIDTH, HEIGHT), scene(galaxymapbench::engine().root.get(), &match.data)
    {
        match.addTravellers(travellers);
        scene.build();
        scene.createCamera()->setAspectRatio(static_cast<float>(WIDTH) / static_cast<float>(HEIGHT));
        scene.getCameraNode()->setPosition(0.0f, 6000.0f, 2000.0f);
        scene.getCameraNode()->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        panel = std::make_unique<GalaxyMapPanel>(GalaxyMapPanel::ELEMENT, nullptr, &scene, nullptr, nullptr);
    }
    ~PanelWorld() { panel.reset(); }

    galaxymapbench::Match match;
    GalaxyMapGuiStage gui;
    GalaxyMapScene scene;
    std::unique_ptr<GalaxyMapPanel> panel;
};

void BM_GalaxyMapPanelCameraEvent(benchmark::State& state)
{
    galaxymapbench::engine();
    PanelWorld world(static_cast<int>(state.range(0)));
    float step = 0.0f;
    for (auto _ : state) {
        // A pan of the camera, as the camera control reports it.
        step = step > 0.0f ? -10.0f : 10.0f;
        world.scene.getCameraNode()->translate(step, 0.0f, 0.0f);
        CameraMessage moved(-1, world.scene.getCameraNode()->getPosition());
        world.panel->onCameraChanged(moved);
        benchmark::DoNotOptimize(world.panel->getShipIcons().size());
    }
    state.counters["icons"] = static_cast<double>(world.panel->getShipIcons().size());
    state.counters["panels"] = static_cast<double>(world.panel->getInfoPanels().size());
    state.SetComplexityN(state.range(0));
}
// From the empty map, the base the counts are read against, to 800 ships.
BENCHMARK(BM_GalaxyMapPanelCameraEvent)
    ->Arg(0)
    ->RangeMultiplier(2)
    ->Range(50, 800)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The icons' share alone: every hull icon placed at its unit's projected position.
void BM_GalaxyMapPanelShipIcons(benchmark::State& state)
{
    galaxymapbench::engine();
    PanelWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.panel->updateShipIcons();
        benchmark::DoNotOptimize(world.panel->getShipIcons().size());
    }
    state.counters["icons"] = static_cast<double>(world.panel->getShipIcons().size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GalaxyMapPanelShipIcons)
    ->RangeMultiplier(2)
    ->Range(50, 400)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// A round change on the map (`GalaxyMapPanel::refresh`): the panels of every reachable system and the hull
// icons brought up to the match. In each round ten ships move from one system to another, so the panels of
// about twenty systems show something new; the rest stay as they are and are only checked.
void BM_GalaxyMapPanelRefresh(benchmark::State& state)
{
    galaxymapbench::engine();
    PanelWorld world(static_cast<int>(state.range(0)));
    world.match.addShips(10);
    std::vector<SpaceUnit*> movers;
    for (const auto& entry : world.match.data.getSpaceUnits())
        if (entry.second && entry.second->locationType == LOCATION_STARSYSTEM)
            movers.push_back(entry.second);
    std::vector<int32_t> systems;
    for (const auto& entry : world.match.data.getGalaxy()->getStarsystemMap())
        systems.push_back(entry.first);
    size_t round = 0;
    for (auto _ : state) {
        ++round;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->locationID = systems[(i * 37 + round * 11) % systems.size()];
        world.panel->refresh();
        benchmark::DoNotOptimize(world.panel->getInfoPanels().size());
    }
    state.counters["icons"] = static_cast<double>(world.panel->getShipIcons().size());
    state.counters["panels"] = static_cast<double>(world.panel->getInfoPanels().size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GalaxyMapPanelRefresh)
    ->RangeMultiplier(2)
    ->Range(50, 400)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
