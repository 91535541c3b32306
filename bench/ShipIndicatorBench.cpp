// The per-frame work of the ships' indicators in the star-system view: EngineGlow::update (four exhaust
// billboards a ship) and HealthIndicator::update (two bars a ship) for 100 to 2,000 ships on a headless
// engine root. Both should be linear in the number of ships.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <OgreBillboardSet.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "scene/EngineGlow.h"
#include "scene/HealthIndicator.h"
#include "scene/Scene.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/ShipShield.h"
#include "ships/Spaceship.h"

namespace {

class BenchScene : public Scene {
public:
    explicit BenchScene(Ogre::Root* root) : Scene(root, nullptr, 2) { makeSceneManager("ShipIndicatorBench"); }
    Ogre::Camera* createCamera() override { return nullptr; }
};

struct Engine {
    Engine()
    {
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
    }
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};

// One engine root for every benchmark of the program: the engine allows one.
Engine& engine()
{
    static Engine shared;
    return shared;
}

// Ships at mixed speeds and health, each with its visual, glow and bars.
struct Fleet {
    explicit Fleet(Ogre::Root* root, int count) : scene(std::make_unique<BenchScene>(root)), exhausts("humans/EngineGlow", true)
    {
        for (int i = 0; i < 4; ++i) {
            auto* point = new ExhaustPoint();
            point->x = -1.0f - static_cast<float>(i);
            point->size = i;
            exhausts.setItem(i, point);
        }
        Ogre::SceneManager* manager = scene->getSceneManager();
        manager->createBillboardSet(HealthIndicator::BILLBOARD_SET, static_cast<unsigned int>(2 * count));
        for (int i = 0; i < count; ++i) {
            auto ship = std::make_unique<Spaceship>();
            ship->topSpeed = 100.0f;
            ship->velocity = static_cast<float>(i % 120);
            ship->hitpointsmax = 1000;
            ship->hitpoints = 1000 - (i * 7) % 1000;
            ship->shield = new ShipShield(ship.get());
            ship->shield->capacity = 500;
            ship->shield->energy = static_cast<float>((i * 13) % 500);
            // The glow's set is named after the node, so every ship's node has its own name.
            Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode(
                "ship" + std::to_string(i), Ogre::Vector3(static_cast<float>(i), 0.0f, 0.0f),
                Ogre::Quaternion(Ogre::Degree(static_cast<float>(i)), Ogre::Vector3::UNIT_Y));
            visuals.push_back(std::make_unique<SpaceUnitVisual>(ship.get(), scene.get(), node, nullptr));
            glows.push_back(std::make_unique<EngineGlow>(&exhausts, visuals.back().get(), node, manager));
            bars.push_back(std::make_unique<HealthIndicator>(visuals.back().get(), manager));
            bars.back()->create();
            ships.push_back(std::move(ship));
        }
    }
    ~Fleet()
    {
        bars.clear();
        glows.clear();
        visuals.clear();
        ships.clear();
    }
    std::unique_ptr<BenchScene> scene;
    DefinitionGroup<ExhaustPoint> exhausts;
    std::vector<std::unique_ptr<Spaceship>> ships;
    std::vector<std::unique_ptr<SpaceUnitVisual>> visuals;
    std::vector<std::unique_ptr<EngineGlow>> glows;
    std::vector<std::unique_ptr<HealthIndicator>> bars;
};

void BM_EngineGlowUpdate(benchmark::State& state)
{
    Fleet fleet(engine().root.get(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const auto& glow : fleet.glows)
            benchmark::DoNotOptimize(glow->update());
    state.SetComplexityN(state.range(0));
}

void BM_HealthIndicatorUpdate(benchmark::State& state)
{
    Fleet fleet(engine().root.get(), static_cast<int>(state.range(0)));
    for (auto _ : state)
        for (const auto& bar : fleet.bars)
            bar->update();
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_EngineGlowUpdate)->RangeMultiplier(2)->Range(100, 2000)->Arg(2000)->Complexity(benchmark::oN);
BENCHMARK(BM_HealthIndicatorUpdate)->RangeMultiplier(2)->Range(100, 2000)->Arg(2000)->Complexity(benchmark::oN);

} // namespace
