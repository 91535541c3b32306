// The galaxy map's 2-D layer on a headless engine: what one camera event costs the panel (`layout`, which
// places the info panel of every reachable system and the group labels, then `updateShipIcons`) on a giant
// seven-armed spiral the local faction has fully explored, with 50 to 400 ships on its lanes, each with its
// hull icon; and the icons' share alone. The systems' part is the same for every count; the icons' part grows
// linearly with the count.
#include <benchmark/benchmark.h>

#include <memory>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "GalaxyMapBenchWorld.h"
#include "core/CameraMessage.h"
#include "galaxymap/GalaxyMapGuiStage.h"
#include "scene/galaxymap/GalaxyMapPanel.h"
#include "scene/galaxymap/GalaxyMapScene.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

void BM_GalaxyMapPanelCameraEvent(benchmark::State& state)
{
    galaxymapbench::engine();
    galaxymapbench::Match match;
    match.addTravellers(static_cast<int>(state.range(0)));
    GalaxyMapGuiStage gui(WIDTH, HEIGHT);
    GalaxyMapScene scene(galaxymapbench::engine().root.get(), &match.data);
    scene.build();
    Ogre::Camera* camera = scene.createCamera();
    camera->setAspectRatio(static_cast<float>(WIDTH) / static_cast<float>(HEIGHT));
    // Over the spiral's centre, high enough to see most of it: most panels and icons are placed.
    const Ogre::Vector3 eye(0.0f, 6000.0f, 2000.0f);
    scene.getCameraNode()->setPosition(eye);
    scene.getCameraNode()->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    auto panel = std::make_unique<GalaxyMapPanel>(GalaxyMapPanel::ELEMENT, nullptr, &scene, nullptr, nullptr);
    float step = 0.0f;
    for (auto _ : state) {
        // A pan of the camera, as the camera control reports it.
        step = step > 0.0f ? -10.0f : 10.0f;
        scene.getCameraNode()->translate(step, 0.0f, 0.0f);
        CameraMessage moved(-1, scene.getCameraNode()->getPosition());
        panel->onCameraChanged(moved);
        benchmark::DoNotOptimize(panel->getShipIcons().size());
    }
    state.counters["icons"] = static_cast<double>(panel->getShipIcons().size());
    state.counters["panels"] = static_cast<double>(panel->getInfoPanels().size());
    state.SetComplexityN(state.range(0));
    panel.reset();
}
BENCHMARK(BM_GalaxyMapPanelCameraEvent)
    ->RangeMultiplier(2)
    ->Range(50, 400)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The icons' share alone: every hull icon placed at its unit's projected position.
void BM_GalaxyMapPanelShipIcons(benchmark::State& state)
{
    galaxymapbench::engine();
    galaxymapbench::Match match;
    match.addTravellers(static_cast<int>(state.range(0)));
    GalaxyMapGuiStage gui(WIDTH, HEIGHT);
    GalaxyMapScene scene(galaxymapbench::engine().root.get(), &match.data);
    scene.build();
    scene.createCamera()->setAspectRatio(static_cast<float>(WIDTH) / static_cast<float>(HEIGHT));
    scene.getCameraNode()->setPosition(0.0f, 6000.0f, 2000.0f);
    scene.getCameraNode()->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    auto panel = std::make_unique<GalaxyMapPanel>(GalaxyMapPanel::ELEMENT, nullptr, &scene, nullptr, nullptr);
    for (auto _ : state) {
        panel->updateShipIcons();
        benchmark::DoNotOptimize(panel->getShipIcons().size());
    }
    state.counters["icons"] = static_cast<double>(panel->getShipIcons().size());
    state.SetComplexityN(state.range(0));
    panel.reset();
}
BENCHMARK(BM_GalaxyMapPanelShipIcons)
    ->RangeMultiplier(2)
    ->Range(50, 400)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace
