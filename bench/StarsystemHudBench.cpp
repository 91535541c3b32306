// The star system's heads-up screen on the shipped GUI files over a headless scene: one frame's update with
// 30, 300 and 3,000 selected ships (the capability mask of the selection is worked out every frame), and the
// ship list's half-second prune with 50, 500 and 2,000 single-ship rows (each row's ship looked up in the
// faction's ships in the system). Both should grow linearly. The labels over the view (a panel and an icon
// per ship, a plate per planet) placed in one frame with 100, 1,000 and 3,000 units, also linear: with a still
// camera and while it slides so that every label moves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <OgreSceneManager.h>

#include "BenchGalaxyGlobals.h"
#include "core/Globals.h"
#include "core/ResourceMananger.h"
#include "core/ScreenSize.h"
#include "core/StartupOptions.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommands.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiFont.h"
#include "gui/GuiLoader.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "scene/CameraControl.h"
#include "scene/SpaceUnitVisual.h"
#include "screens/SpaceshipScheme.h"
#include "starsystem/Scene3D.h"
#include "starsystem/StarsystemScenePanel.h"
#include "starsystem/StrategyStarsystemController.h"
#include "starsystem/StrategyStarsystemGui.h"

namespace {

// Headless Ogre plus the shipped GUI, set up once per process and shared by every benchmark below
// through engine(). The constructor's order matters: each singleton has to exist before the first
// call that reaches for it.
struct Engine {
    Engine()
    {
        // The log manager is made before Root because Root creates one of its own when it finds
        // none.
        logs.createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        // This manager keeps hardware buffers in plain memory, so meshes and billboards can be
        // built without a graphics device.
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MaterialManager::getSingleton().create(Scene3D::DEFAULT_SKYBOX, Ogre::RGN_DEFAULT);
        benchgalaxy::loadGlobals();
        // Written after loadGlobals so that the load cannot replace the value.
        Globals::getSingleton()->setNumberForTest("sceneVariables", "starsystem", "sceneScale", 1.0f);
        StartupOptions::getSingleton()->editor = true;
        // The working directory changes for the whole process: the relative paths below, and later
        // relative lookups, start from the content folder.
        std::filesystem::current_path(VR_CONTENT_DIR);
        loadUnitCommands("data/UnitCommands.xml");
        // The window size is held in two places, ScreenSize and the GUI's own render window size;
        // keep the two calls on the same numbers.
        ScreenSize::getSingleton()->width = 1280;
        ScreenSize::getSingleton()->height = 720;
        setGuiRenderWindowSize(1280, 720);
        GuiAnimator::replaceSingleton(new GuiAnimator());
        GuiLoader::guiScale = 1.0f;
        GuiManager::replaceSingleton(new GuiManager());
        gui = GuiManager::getSingleton();
        auto* font = new GuiFont("Humans/Font1");
        font->setTexture(new GuiTextureInfo("FontTexture", "font.png", 0, 0, 0, 0, 0, 0, nullptr));
        // All 95 printable ASCII characters (32 to 126) share one texture cell and one width, so
        // text can be laid out without a real font image.
        for (unsigned int c = 32; c <= 126; ++c) {
            const float uv[4] = {0.0f, 0.0f, 0.1f, 0.1f};
            font->createGlyph(c, uv, 0.5f);
        }
        ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", "Humans/Font1", font);
        for (const char* file : {"gui\\Gui_InitOverlay.xml", "gui\\Gui_Humans.xml", "gui\\Gui_General.xml"})
            gui->loadGuiFile(file);
        ScreenManager::getSingleton()->setGuiManager(gui);
        textures = std::make_unique<Ogre::DefaultTextureManager>();
        // Ogre does not place resources in a group that was never created, so the group comes
        // before the HUD.
        Ogre::ResourceGroupManager::getSingleton().createResourceGroup(SpaceshipScheme::MATERIAL_GROUP);
        hud = new StrategyStarsystemGui(gui, gui->getOverlay("StrategyStarsystem"));
        hud->init();
        // Faction 0 is also the owner of the ships in HudWorld, which makes them the local
        // player's own.
        LocalFaction::setSource([] { return 0; });
    }
    // Members are destroyed in reverse order: textures and buffers go before Root, and the log
    // goes last.
    Ogre::LogManager logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::DefaultTextureManager> textures;
    GuiManager* gui = nullptr;
    StrategyStarsystemGui* hud = nullptr;
};

Engine& engine()
{
    // Built on the first call and then reused, since Ogre allows only one Root at a time.
    static Engine made;
    return made;
}

// A match with the local faction's ships in system 1 and the scene showing them.
struct HudWorld {
    // Builds the match first, then the scene over it, and hands the scene to the shared HUD once
    // the ships are in. As the HUD holds one scene, only one HudWorld should be alive at a time.
    explicit HudWorld(int ships)
    {
        Engine& bench = engine();
        auto* galaxy = new GalaxyData(&data);
        data.setGalaxy(galaxy);
        galaxy->addStarsystem(new Starsystem(&data, 1, L"Bench"));
        FactionDefinition definition;
        definition.id = 0;
        data.createFaction(definition, true);
        scene = std::make_unique<Scene3D>(bench.root.get(), 1, &data, false);
        scene->createCamera();
        for (int i = 0; i < ships; ++i) {
            auto* unit = new SpaceUnit(1000 + i, SPACEUNIT_SPACESHIP, 0, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
            // Each ship gets a single capability bit, from 1 to 20 in turn: ship 0 has bit 1, ship
            // 19 bit 20, ship 20 bit 1 again. From 20 ships on, the selection covers all twenty.
            unit->commandMask = 1u << (1 + i % 20);
            data.addSpaceUnit(unit, false);
            // The node stays at the origin, so the ships share one point unless a benchmark moves
            // them.
            Ogre::SceneNode* node = scene->getSceneManager()->getRootSceneNode()->createChildSceneNode();
            scene->addObject(new SpaceUnitVisual(unit, scene.get(), node, nullptr));
        }
        bench.hud->setScene(scene.get());
        bench.hud->setActive(true);
    }
    ~HudWorld()
    {
        // Runs before the members are destroyed, so the HUD has let go of the scene by the time it
        // is freed.
        engine().hud->setActive(false);
        engine().hud->setScene(nullptr);
    }
    // Declared before the scene, and so destroyed after it, because the scene is given a pointer
    // to this data.
    GameData data;
    std::unique_ptr<Scene3D> scene;
};

void BM_HudUpdateWithSelection(benchmark::State& state)
{
    const int count = int(state.range(0));
    HudWorld world(count);
    StrategyStarsystemGui* hud = engine().hud;
    // The selection is filled outside the timed loop; the measured part is the per-frame update
    // alone.
    for (auto& entry : world.scene->getObjectsById())
        hud->onUnitSelected(entry.second);
    for (auto _ : state)
        benchmark::DoNotOptimize(hud->update(0.016f));
    state.SetComplexityN(count);
}
BENCHMARK(BM_HudUpdateWithSelection)->Arg(30)->Arg(300)->Arg(3000)->Complexity(benchmark::oN);

void BM_ShipListPrune(benchmark::State& state)
{
    const int count = int(state.range(0));
    HudWorld world(count);
    StrategyStarsystemGui* hud = engine().hud;
    // Called directly because hud->update at 0.016 s a frame would reach a half-second prune only
    // about once in 31 calls.
    for (auto _ : state)
        hud->updateShipList();
    state.SetComplexityN(count);
}
BENCHMARK(BM_ShipListPrune)->Arg(50)->Arg(500)->Arg(2000)->Complexity(benchmark::oN);

void BM_LabelsUpdate(benchmark::State& state)
{
    const int count = int(state.range(0));
    HudWorld world(count);
    // Declared after world, so it is destroyed first, while the scene still exists.
    StrategyStarsystemController controller(nullptr);
    controller.setScene(world.scene.get());
    controller.setActive(true);
    StarsystemScenePanel* labels = controller.getInfoPanel();
    // Without a panel there is nothing to time, so the run is reported as an error instead of as a
    // very fast result.
    if (!labels) {
        state.SkipWithError("no labels");
        return;
    }
    for (auto _ : state)
        labels->update();
    state.SetComplexityN(count);
    controller.detachScene();
}
BENCHMARK(BM_LabelsUpdate)->Arg(100)->Arg(1000)->Arg(3000)->Complexity(benchmark::oN);

// The same while the camera slides, so that every label moves each frame (the player scrolling the view).
void BM_LabelsUpdateWhileTheCameraMoves(benchmark::State& state)
{
    const int count = int(state.range(0));
    HudWorld world(count);
    // Spreads the ships over a 40 by 40 grid, 5 apart: key 1000 lands on x 0, z 125 and key 1039
    // on x 195, z 125. After 1,600 ships the places repeat.
    for (auto& entry : world.scene->getObjectsById())
        entry.second->getNode()->setPosition(float(entry.first % 40) * 5.0f, 0.0f, float(entry.first / 40 % 40) * 5.0f);
    StrategyStarsystemController controller(nullptr);
    controller.setScene(world.scene.get());
    controller.setActive(true);
    StarsystemScenePanel* labels = controller.getInfoPanel();
    CameraControl* camera = controller.getCameraControl();
    if (!labels || !camera) {
        state.SkipWithError("no labels");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        // The camera advances one unit a frame for 50 frames, then jumps back to 0. Position and
        // target shift together, so the view slides without turning and stays over the grid.
        const float x = float(frame++ % 50);
        camera->setPositionAndLookAt(Ogre::Vector3(100.0f + x, 250.0f, 300.0f), Ogre::Vector3(100.0f + x, 0.0f, 100.0f));
        // No frame is rendered here, so the node's derived transform is refreshed by hand before
        // the labels are placed from it.
        world.scene->getCamera()->getParentSceneNode()->_update(true, false);
        labels->update();
    }
    state.SetComplexityN(count);
    controller.detachScene();
}
BENCHMARK(BM_LabelsUpdateWhileTheCameraMoves)->Arg(100)->Arg(1000)->Arg(3000)->Complexity(benchmark::oN);

} // namespace
