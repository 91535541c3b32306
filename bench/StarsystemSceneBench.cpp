// The star-system scene's frame on a headless engine: Scene3D::update with 100, 1,000 and 5,000 ship
// visuals spread around the camera, half of them beyond the hide distance, the camera swinging so that ships
// cross the distance every frame. The frame's time should grow linearly with the visuals. Beside it: building
// a nebula's cloud for sizes 100 to 10^6 (cost grows with the square root of the size up to the cap), and
// the per-frame update of 50 terraforming planets. And the order decorations: one rebuild of the move lines for
// 50, 200 and 800 selected ships of 16 queued moves each, and one frame of the height indicators for 500, 2,000
// and 8,000 objects, both linear in what they draw.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "BenchGalaxyGlobals.h"
#include "core/Globals.h"
#include "core/StartupOptions.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "core/ResourceMananger.h"
#include "gamedata/NebularData.h"
#include "gamedata/NebularTemplate.h"
#include "gamedata/NebularTemplates.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/NebularNode.h"
#include "starsystem/PlanetVisual.h"
#include "starsystem/Scene3D.h"
#include "starsystem/StrategyStarsystemController.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/UnitCommandType.h"

namespace {

// Headless Ogre without the GUI, enough for scenes, materials and billboards. It is built once and
// lent to each benchmark through engine().
struct Engine {
    Engine()
    {
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MaterialManager::getSingleton().create(Scene3D::DEFAULT_SKYBOX, Ogre::RGN_DEFAULT);
        benchgalaxy::loadGlobals();
        Globals* globals = Globals::getSingleton();
        globals->setNumberForTest("sceneVariables", "starsystem", "sceneScale", 1.0f);
        // Both distances are fixed here, after the load, so that the mix of hidden and shown
        // objects does not depend on the values in the loaded globals.
        globals->setNumberForTest("galaxyParameters", "system", "spaceshipHideDistance", 3000.0f);
        globals->setNumberForTest("galaxyParameters", "system", "planetSightRangeShowDistance", 3000.0f);
        StartupOptions::getSingleton()->editor = true;
    }
    // Destroyed last, after the buffers and Root, which may still log while they shut down.
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};

Engine& engine()
{
    // Created on first use and kept until the program ends; each benchmark builds its own scene on
    // the same Root.
    static Engine made;
    return made;
}

void BM_Scene3DUpdate(benchmark::State& state)
{
    Engine& bench = engine();
    GameData data;
    auto* galaxy = new GalaxyData(&data);
    data.setGalaxy(galaxy);
    galaxy->addStarsystem(new Starsystem(&data, 1, L"Bench"));
    const int count = int(state.range(0));
    {
        // The scene lives in an inner block while the match data is declared outside it, so the
        // data outlives the scene that points to it.
        Scene3D scene(bench.root.get(), 1, &data, false);
        scene.createCamera();
        for (int i = 0; i < count; ++i) {
            auto* unit = new SpaceUnit(1000 + i, SPACEUNIT_SPACESHIP, 0, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
            data.addSpaceUnit(unit, false);
            Ogre::SceneNode* node = scene.getSceneManager()->getRootSceneNode()->createChildSceneNode();
            // A step of 0.37 radians goes round once in about 17 ships. Ships 100 apart share a
            // radius but not a direction, so they do not pile up.
            const float angle = float(i) * 0.37f;
            // Radii run from 500 to 5,450 in steps of 50 and repeat every 100 ships; ship 50 sits
            // at 3,000, the hide distance set in Engine.
            const float radius = 500.0f + float(i % 100) * 50.0f;
            node->setPosition(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
            scene.addObject(new SpaceUnitVisual(unit, &scene, node, nullptr));
        }
        float phase = 0.0f;
        for (auto _ : state) {
            // 0.1 radians a frame on a circle of radius 1,500 moves the camera about 150 units,
            // with a full turn in about 63 frames. It moves before the update, so each update
            // works with a new position.
            phase += 0.1f;
            scene.getCameraNode()->setPosition(std::cos(phase) * 1500.0f, 500.0f, std::sin(phase) * 1500.0f);
            scene.update(0.016f, &data);
        }
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_Scene3DUpdate)->Arg(100)->Arg(1000)->Arg(5000)->Complexity(benchmark::oN);

// The smallest match a scene can be built on: game data with a galaxy holding system 1. The system
// pointer is kept because planets are constructed with it.
struct BenchSystem {
    BenchSystem()
    {
        galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
        system = new Starsystem(&data, 1, L"Bench");
        galaxy->addStarsystem(system);
    }
    GameData data;
    GalaxyData* galaxy = nullptr;
    Starsystem* system = nullptr;
};

void BM_NebularNodeBuild(benchmark::State& state)
{
    Engine& bench = engine();
    // The library calls this function again for each size and for its trial runs, while the
    // registry lasts for the whole process, so the template is added only when the category has no
    // table yet.
    if (!ResourceMananger::getSingleton()->getTable<NebularTemplate>(NebularTemplates::CATEGORY)) {
        auto* look = new NebularTemplate();
        look->id = "Bench";
        NebularTemplates::add(look, look->id);
    }
    BenchSystem world;
    Scene3D scene(bench.root.get(), 1, &world.data, false);
    // The argument becomes the nebula's size on all three axes, and "Bench" is the id of the
    // template registered above.
    NebularData nebula(1, Ogre::Vector3(float(state.range(0))), "Bench", Ogre::Vector3::ZERO);
    for (auto _ : state) {
        // The node is built and destroyed within each pass, so the time includes taking the cloud
        // down again.
        NebularNode node(&nebula, &scene, 1.0f);
        benchmark::DoNotOptimize(node.getBillboardSet());
    }
    state.SetComplexityN(state.range(0));
}
// Five sizes, each ten times the last, fitted against the square root: n = 10,000 counts as 100
// and n = 1,000,000 as 1,000.
BENCHMARK(BM_NebularNodeBuild)->RangeMultiplier(10)->Range(100, 1000000)->Complexity([](benchmark::IterationCount n) {
    return std::sqrt(double(n));
});

void BM_PlanetVisualUpdate(benchmark::State& state)
{
    Engine& bench = engine();
    BenchSystem world;
    // Plain pointers for the timed loop; the visuals are also handed to the scene.
    std::vector<PlanetVisual*> planets;
    Scene3D scene(bench.root.get(), 1, &world.data, false);
    for (int i = 0; i < 50; ++i) {
        auto* model = new PlanetModelSolid();
        model->size = 1000;
        auto* planet = new Planet(Ogre::Vector3(float(i) * 100.0f, 0.0f, 0.0f), 2000 + i, PLANET_SOLID, model, 0, 0,
                                  L"Bench", world.system);
        planet->terraformingActive = true;
        world.data.addSpaceUnit(planet, false);
        planets.push_back(createPlanetVisual("", planet, &scene, 1.0f));
        scene.addObject(planets.back());
    }
    for (auto _ : state) {
        // Updates the visuals directly instead of through scene.update, so the scene's other work
        // stays out of the time. One pass covers all 50 planets.
        for (PlanetVisual* planet : planets) {
            // Keep every step busy: the values go back below their bands each frame.
            auto* model = static_cast<PlanetModelSolid*>(planet->getPlanet()->getModel());
            model->water = 0.2f;
            model->vegetation = 0.45f;
            planet->update(0.016f, &world.data);
        }
    }
}
BENCHMARK(BM_PlanetVisualUpdate);

// A system of count ship visuals with a controller on its scene; with commands, every ship holds 16 moves.
struct World {
    World(int count, int commands)
    {
        // The local faction is 0. Below, every third ship, starting with the first, belongs to
        // faction 1 and the others to faction 0, so both own and foreign ships are present.
        LocalFaction::setSource([] { return 0; });
        galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
        galaxy->addStarsystem(new Starsystem(&data, 1, L"Bench"));
        scene = std::make_unique<Scene3D>(engine().root.get(), 1, &data, false);
        scene->createCamera();
        controller.setScene(scene.get());
        for (int i = 0; i < count; ++i) {
            // Rows of 50 ships, 40 apart, with heights cycling from 0 to 60. Ship 123, for
            // example, stands at x 920, y 40, z 80.
            const Ogre::Vector3 at(float(i % 50) * 40.0f, float(i % 7) * 10.0f, float(i / 50) * 40.0f);
            auto* unit = new SpaceUnit(1000 + i, SPACEUNIT_SPACESHIP, i % 3 == 0 ? 1 : 0, 1, LOCATION_STARSYSTEM, at);
            unit->commandMask = ~0u;
            // Targets are measured from the ship and not from the previous target: 25, 50 and so
            // on up to 400 along x, with z always 5 further. The queued path is therefore a
            // straight row of 16 points.
            for (int c = 0; c < commands; ++c)
                unit->addCommand(UNITCOMMAND_MOVE, -1, unit->position + Ogre::Vector3(float(c + 1) * 25.0f, 0, 5), 0,
                                 false);
            data.addSpaceUnit(unit, false);
            Ogre::SceneNode* node = scene->getSceneManager()->getRootSceneNode()->createChildSceneNode();
            node->setPosition(unit->position);
            auto* visual = new SpaceUnitVisual(unit, scene.get(), node, nullptr);
            scene->addObject(visual);
            // Goes straight into the controller's selection list, so selecting costs no event
            // handling. Ships of faction 1 are selected too.
            if (commands > 0)
                controller.getSelected().push_back(visual);
        }
    }
    ~World()
    {
        // The order matters: the selection points to visuals the scene holds, so it is emptied
        // first, then the controller lets go of the scene, and only then is the scene freed. The
        // controller itself is destroyed after that.
        controller.clearQuietly();
        controller.detachScene();
        scene.reset();
    }
    GameData data;
    GalaxyData* galaxy = nullptr;
    std::unique_ptr<Scene3D> scene;
    StrategyStarsystemController controller{nullptr};
};

void BM_MoveLines(benchmark::State& state)
{
    // Sixteen moves a ship make 800 moves for the smallest run and 12,800 for the largest.
    World world(int(state.range(0)), 16);
    world.scene->setShipMoveLinesVisible(true);
    for (auto _ : state)
        world.scene->updateShipMoveLines(true, 0.0f);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MoveLines)->Arg(50)->Arg(200)->Arg(800)->Complexity(benchmark::oN);

void BM_HeightIndicators(benchmark::State& state)
{
    // No commands, so nothing is selected and no orders exist; the varied ship heights from World
    // are what the indicators have to show.
    World world(int(state.range(0)), 0);
    world.scene->setHeightIndicatorsVisible(true);
    for (auto _ : state)
        world.scene->updateHeightIndicators();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HeightIndicators)->Arg(500)->Arg(2000)->Arg(8000)->Complexity(benchmark::oN);

} // namespace
