// Picking in a view: the ray pick under the cursor (pickAtMouse) and the box selection on release
// (selectInRectangle, a quarter of the screen) over 100 to 5,000 cube visuals on a grid, on a headless engine
// root. Time per call; the pick should stay cheap, the box grows with what it finds.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <OgreCamera.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/InputCore.h"
#include "core/MouseMessage.h"
#include "core/ScreenSize.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/RenderWindowSize.h"
#include "scene/FreeCameraController.h"
#include "scene/Scene.h"
#include "scene/SceneCounters.h"
#include "scene/SceneInput.h"
#include "scene/SpaceUnitVisual.h"

namespace {

// A scene with a camera but no window or viewport, enough for ray and box queries.
class BenchScene : public Scene {
public:
    explicit BenchScene(Ogre::Root* root) : Scene(root, nullptr, 2)
    {
        // The scene manager must come first, because createCamera takes it from the scene. The
        // unique name lets each Field have a manager of its own.
        makeSceneManager("PickingBench" + makeUniqueName());
        createCamera();
    }
    Ogre::Camera* createCamera() override
    {
        // A repeated call returns the existing camera instead of making a second one.
        if (getCamera())
            return getCamera();
        Ogre::Camera* camera = getSceneManager()->createCamera("Camera");
        // No viewport sets the ratio here, so it must agree with the 1280 by 720 given to the
        // screen, GUI and input in Engine.
        camera->setAspectRatio(1280.0f / 720.0f);
        camera->setNearClipDistance(1.0f);
        camera->setFarClipDistance(100000.0f);
        Ogre::SceneNode* node = getSceneManager()->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
        setCamera(camera, node);
        return camera;
    }
};

struct Engine {
    Engine()
    {
        // The log exists before Root, which would otherwise make its own; the last argument keeps
        // it from writing a file.
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        // Supplies hardware buffers without a render system. It has to exist before the mesh
        // manager is initialised, since that builds the prefab meshes, among them the cube Field
        // uses.
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MeshManager::getSingleton()._initialise();
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        input.setWindowSize(1280, 720);
        setSceneInput(&input);
    }
    // Declared first and so destroyed last, after Root, which logs while shutting down.
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    InputCore input{[] { return 0.0; }};
};

// A square grid of cubes on the ground under a camera that sees all of it.
struct Field {
    explicit Field(Engine& engine, int count)
    {
        scene = std::make_unique<BenchScene>(engine.root.get());
        // Finds the smallest square that holds all the cubes: 10 a side for 100, and 71 for 5,000,
        // as 70 squared is only 4,900.
        int side = 1;
        while (side * side < count)
            ++side;
        const float spacing = 40.0f;
        const float half = side * spacing * 0.5f;
        // The height grows with the grid: 71 a side gives a half width of 1,420 and a camera at
        // 4,260. The z of 1 keeps the view from being exactly vertical.
        controller = std::make_unique<FreeCameraController>(2, Ogre::Vector3(0.0f, half * 3.0f, 1.0f),
                                                            Ogre::Vector3::ZERO, true);
        controller->setScene(scene.get());
        for (int i = 0; i < count; ++i) {
            // Column and row come from remainder and quotient: with 10 a side, cube 12 stands at x
            // = -120, z = -160.
            const Ogre::Vector3 at(-half + spacing * (i % side), 0.0f, -half + spacing * (i / side));
            units.push_back(std::make_unique<SpaceUnit>(i + 1, SPACEUNIT_SPACESHIP, -1, 0, 0, at));
            Ogre::SceneNode* node = scene->getSceneManager()->getRootSceneNode()->createChildSceneNode(at);
            Ogre::Entity* cube = scene->getSceneManager()->createEntity(Ogre::SceneManager::PT_CUBE);
            node->attachObject(cube);
            // The prefab cube is 100 units wide, so this makes it 20, leaving gaps of 20 at a
            // spacing of 40.
            node->setScale(Ogre::Vector3(0.2f));
            scene->addObject(new SpaceUnitVisual(units.back().get(), scene.get(), node, nullptr));
        }
        // No frame is rendered, so positions and bounds must be brought up to date by hand before
        // queries can use them.
        scene->getSceneManager()->getRootSceneNode()->_update(true, false);
    }
    ~Field()
    {
        // The controller was given the scene as a raw pointer, so it goes first. The units, to
        // which the visuals point, outlive both.
        controller.reset();
        scene.reset();
    }
    std::vector<std::unique_ptr<SpaceUnit>> units;
    std::unique_ptr<BenchScene> scene;
    std::unique_ptr<FreeCameraController> controller;
};

// Built on first use and shared by all runs, since Ogre::Root is a singleton.
Engine& engine()
{
    static Engine instance;
    return instance;
}

void BM_PickAtMouse(benchmark::State& state)
{
    Field field(engine(), static_cast<int>(state.range(0)));
    MouseState mouse;
    // The centre of the 1280 by 720 screen.
    mouse.x = 640;
    mouse.y = 360;
    KeyboardState keys;
    MouseMessage move(&mouse, 0, &keys, 1);
    for (auto _ : state) {
        field.controller->pickAtMouse(move, 0xFFFFFFFF, 0.0f);
        benchmark::DoNotOptimize(field.controller->getHoveredObject());
    }
    state.SetComplexityN(state.range(0));
}

void BM_SelectInRectangle(benchmark::State& state)
{
    Field field(engine(), static_cast<int>(state.range(0)));
    MouseState mouse;
    mouse.buttons = 1;
    KeyboardState keys;
    for (auto _ : state) {
        // Each iteration drags from (320, 180) and releases at (960, 540), half the width by half
        // the height. The message is given a pointer to mouse, so the drag is handled before the
        // fields change for the release.
        mouse.x = 320;
        mouse.y = 180;
        mouse.buttons = 1;
        MouseMessage drag(&mouse, 0, &keys, 4);
        field.controller->onMouseDragged(drag);
        mouse.x = 960;
        mouse.y = 540;
        mouse.buttons = 0;
        MouseMessage release(&mouse, 1, &keys, 3);
        benchmark::DoNotOptimize(field.controller->selectInRectangle(release));
    }
    // Shows how many units the last box selected, so an empty selection would be noticed beside
    // the time.
    state.counters["selected"] = static_cast<double>(field.controller->getSelected().size());
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_PickAtMouse)->RangeMultiplier(2)->Range(100, 5000)->Arg(5000)->Complexity(benchmark::oN);
BENCHMARK(BM_SelectInRectangle)->RangeMultiplier(2)->Range(100, 5000)->Arg(5000)->Complexity(benchmark::oN);

} // namespace
