// One frame of a view: the scene's own update and every unit visual's update (animations, finished effects,
// pose interpolation, node placement), for 100 to 5,000 visuals on a headless engine root. Should be linear.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "scene/Scene.h"
#include "scene/SpaceUnitVisual.h"

namespace {

// Times a frame of a scene filled with unit visuals. One engine root is made on first use and
// shared by all runs, while each run builds its own scene and units. Each visual gets a target
// pose away from its unit's position; the timed loop then updates the scene, updates the visuals
// and removes dead objects, in that order.
class BenchScene : public Scene {
public:
    explicit BenchScene(Ogre::Root* root) : Scene(root, nullptr, 3) { makeSceneManager("SceneBench"); }
    Ogre::Camera* createCamera() override { return nullptr; }
    bool isBattle() const override { return true; }
};

struct Engine {
    Engine()
    {
        // The log is made before the root, because Ogre::Root makes a log manager of its own only
        // if none exists yet. It writes to no file.
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
    }
    // Declared before root so that it is destroyed after it, as the root still logs while shutting
    // down.
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
};

void BM_SceneFrame(benchmark::State& state)
{
    static Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<SpaceUnit>> units;
    auto scene = std::make_unique<BenchScene>(engine.root.get());
    std::vector<SpaceUnitVisual*> visuals;
    for (int i = 0; i < count; ++i) {
        const float f = static_cast<float>(i);
        units.push_back(std::make_unique<SpaceUnit>(i + 1, SPACEUNIT_SPACESHIP, i % 4, 0, 0, Ogre::Vector3(f, 0, 0)));
        Ogre::SceneNode* node = scene->getSceneManager()->getRootSceneNode()->createChildSceneNode();
        auto* visual = new SpaceUnitVisual(units.back().get(), scene.get(), node, nullptr);
        UnitPose target;
        target.position = Ogre::Vector3(f, 10.0f, 5.0f);
        target.face = Ogre::Vector3(1, 0, 1).normalisedCopy();
        visual->setTarget(target, false);
        scene->addObject(visual);
        visuals.push_back(visual);
    }
    for (auto _ : state) {
        scene->update(0.016f, nullptr);
        for (SpaceUnitVisual* visual : visuals)
            visual->update(0.016f, nullptr);
        scene->removeDeadObjects();
    }
    state.SetComplexityN(count);
    // The scene goes while the units its visuals were given are still alive.
    scene.reset();
}

BENCHMARK(BM_SceneFrame)->RangeMultiplier(2)->Range(100, 5000)->Arg(5000)->Complexity(benchmark::oN);

} // namespace
