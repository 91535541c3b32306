// The designer's 3-D view on a headless engine root: the model of the shown layout (a quiet unit outside
// the match), the camera distance of ships and structures, the Arthrox origin, a deleted layout that the
// scene lets go of first, placing modules on the mounts and structures at the origin or on the plane, and
// the shipped placeholder modules of the mount markers.
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

#include <OgreCamera.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include "core/Globals.h"
#include "core/MouseMessage.h"
#include "core/ResourceMananger.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "scene/CameraControl.h"
#include "scene/ShipModel.h"
#include "scene/ShipModels.h"
#include "shipdesigner/ShipDesignerScene.h"
#include "shipdesigner/ShipDesignerSceneController.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ShipHull.h"
#include "ships/ShipHullDataLoader.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/ShipModuleVisual.h"
#include "starsystem/SpaceshipVisual.h"

namespace {

// Sets up a window-less engine with four hand-made hulls and leaves the scene and controller to
// build(), since the race differs between tests. A test shows a layout in the scene, names it as
// the controller's target and hands over a module or structure with beginPlacement(). The cursor
// is then simulated: lookDown() fixes the camera, moveTo() turns a scene point into a pixel for
// placeAt(), and release() ends the placing. The scene and the controller work on the test's own
// layouts, so pointers can be compared directly.
class ShipDesignerSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MeshManager::getSingleton()._initialise();  // the prefab cube, without a window
        Globals* globals = Globals::getSingleton();
        // Fixed here, ahead of build(), so the expected camera positions do not hang on a
        // configuration file. The tests count on 60 for ships, 110 for structures and the
        // difference of 50.
        globals->setNumberForTest("camera", "shipdesigner", "distanceShips", 60.0f);
        globals->setNumberForTest("camera", "shipdesigner", "distanceStructures", 110.0f);
        model = std::make_unique<ShipModel>();
        model->setMesh("Prefab_Cube");
        // The hull types decide how a layout is treated: 0 is a ship, 2 a structure, 1 a module
        // and 4 a Xor module. Both modules have size 0, so they fit only mounts made with size 0.
        ship.hulltype = 0;
        ship.model = model.get();
        station.hulltype = 2;
        station.model = model.get();
        module.hulltype = 1;
        module.modulesize = 0;
        xorModule.hulltype = 4;
        xorModule.modulesize = 0;
    }

    // A mount of the ship hull at the position (for every module purpose).
    ModuleMount* mount(int id, int size, const Ogre::Vector3& at)
    {
        auto* made = new ModuleMount(id, size, 0);
        // Slot 3 is the position used whatever the purpose of the module, so one entry is enough.
        made->positions[3] = at;
        ship.addModuleMount(made);
        return made;
    }

    // The camera high above the origin, looking straight down, so a cursor ray is vertical.
    void lookDown()
    {
        // The small z offset keeps the view direction from being exactly parallel to the y axis,
        // where the camera's turn about that axis would be undefined. At a height of 80 it tilts
        // the ray by less than a hundredth of a degree.
        controller->getCameraControl()->setPositionAndLookAt(Ogre::Vector3(0.0f, 80.0f, 0.01f), Ogre::Vector3::ZERO);
        // No frame is rendered that would update the node, so its derived transform is brought up
        // to date by hand. Otherwise pixelOf() could work with the camera's earlier view.
        scene->getCameraNode()->_update(true, false);
    }

    // The viewport pixel over a point of the scene.
    std::pair<int, int> pixelOf(const Ogre::Vector3& point) const
    {
        Ogre::Camera* camera = scene->getCamera();
        // Multiplying a Matrix4 by a vector also divides by w, so the result already lies in -1 to
        // 1 for visible points.
        const Ogre::Vector3 ndc = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        // Maps -1..1 to the 560 by 300 viewport of build(); the sizes must stay the same in both
        // places. Pixel rows count downwards, hence 1 - y: (0, 0) becomes (280, 150) and (0.5,
        // 0.5) becomes (420, 75). Rounding to whole pixels shifts the ray a little, so positions
        // on the plane are compared with a tolerance of 0.2.
        return {static_cast<int>(std::lround((ndc.x + 1.0f) * 0.5f * 560.0f)),
                static_cast<int>(std::lround((1.0f - ndc.y) * 0.5f * 300.0f))};
    }

    void moveTo(const Ogre::Vector3& point)
    {
        // Needs build() and normally lookDown() first, because the pixel depends on the current
        // camera.
        const std::pair<int, int> pixel = pixelOf(point);
        controller->placeAt(pixel.first, pixel.second);
    }

    void release()
    {
        // The message holds a default state and not the pixel of the last moveTo(). What happens
        // on release therefore follows from the hit and the mount that the last placeAt() left in
        // the controller.
        MouseState state;
        MouseMessage released(&state, 0, nullptr, 0);
        controller->onMouseReleased(released);
    }

    // The caller passes the result on to beginPlacement(), which takes over ownership. The hull is
    // only pointed to and has to outlive the layout.
    std::unique_ptr<SpaceshipLayout> placed(ShipHull* hull) { return std::make_unique<SpaceshipLayout>(L"", 90, hull); }

    void TearDown() override
    {
        // The controller holds a plain pointer to the scene, so it goes first; the scene in turn
        // needs the root.
        controller.reset();
        scene.reset();
        // The mesh goes before the engine.
        model.reset();
        // The root unloads its meshes through the buffer manager: the root goes first.
        root.reset();
        buffers.reset();
        logs.reset();
    }

    // To build a second time, reset the controller and then the scene beforehand. The assignment
    // below makes the new scene before it frees the old one, and the old controller would still
    // point at the freed scene.
    void build(int race)
    {
        const int viewport[4] = {0, 0, 560, 300};
        scene = std::make_unique<ShipDesignerScene>(viewport, root.get(), &data, race, false);
        controller = std::make_unique<ShipDesignerSceneController>(scene.get(), nullptr, race, false);
    }

    float cameraZ() const { return scene->getCameraNode()->getPosition().z; }

    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    GameData data;
    std::unique_ptr<ShipModel> model;
    ShipHull ship{"Test/Ship"};
    ShipHull station{"Test/Station"};
    ShipHull module{"Test/Module"};
    ShipHull xorModule{"Test/XorModule"};
    std::unique_ptr<ShipDesignerScene> scene;
    std::unique_ptr<ShipDesignerSceneController> controller;
};

TEST_F(ShipDesignerSceneTest, CameraStartsAboveTheOriginWithTheViewportsAspect)
{
    build(0);
    ASSERT_NE(scene->getCamera(), nullptr);
    EXPECT_EQ(scene->getViewType(), 4);
    EXPECT_FLOAT_EQ(scene->getCamera()->getAspectRatio(), 560.0f / 300.0f);
    EXPECT_FLOAT_EQ(scene->getCamera()->getNearClipDistance(), 0.1f);
    EXPECT_FLOAT_EQ(scene->getCamera()->getFarClipDistance(), 1000.0f);
    ASSERT_NE(controller->getCameraControl(), nullptr);
    // The z value is the ship distance set in SetUp().
    EXPECT_EQ(scene->getCameraNode()->getPosition(), Ogre::Vector3(0.0f, 12.0f, 60.0f));
    EXPECT_FLOAT_EQ(controller->getShipDistance(), 60.0f);
}

TEST_F(ShipDesignerSceneTest, StructuresMoveTheCameraBackByTheDifferenceOfTheDistances)
{
    build(0);
    SpaceshipLayout shipLayout(L"ship", 1, &ship);
    SpaceshipLayout stationLayout(L"station", 2, &station);
    scene->showLayout(&shipLayout);
    const float shipZ = cameraZ();
    EXPECT_TRUE(scene->hasModel());
    scene->showLayout(&stationLayout);
    // Compares the change and not the absolute position: the camera is shifted by 110 - 60 = 50
    // along z. Going back to the ship has to undo exactly that shift, or the camera would drift
    // with each switch.
    EXPECT_FLOAT_EQ(cameraZ() - shipZ, 110.0f - 60.0f);
    EXPECT_FLOAT_EQ(controller->getShipDistance(), 110.0f);
    scene->showLayout(&shipLayout);
    EXPECT_FLOAT_EQ(cameraZ(), shipZ);
    // Null keeps the camera.
    scene->showLayout(nullptr);
    EXPECT_FLOAT_EQ(cameraZ(), shipZ);
}

TEST_F(ShipDesignerSceneTest, NullReShowsALiveLayoutButNeverOneThatWasDeleted)
{
    build(0);
    auto preview = std::make_unique<SpaceshipLayout>(L"", 3, &ship);
    scene->showLayout(preview.get());
    scene->showLayout(nullptr);
    EXPECT_EQ(scene->getLayout(), preview.get());
    EXPECT_TRUE(scene->hasModel()) << "the live layout is shown again";

    // Has to come before the layout is freed. The scene keeps a plain pointer and cannot notice
    // the deletion by itself; after this call a null has nothing left to show again.
    scene->forgetLayout(preview.get());
    preview.reset();
    scene->showLayout(nullptr);
    EXPECT_EQ(scene->getLayout(), nullptr);
    EXPECT_FALSE(scene->hasModel());
}

TEST_F(ShipDesignerSceneTest, ArthroxModelsStartAtTheEdgeOfTheirBox)
{
    SpaceshipLayout layout(L"head", 4, &ship);
    // Race 0 is the counter-check: with the same hull and box its model stays at x = 0, while race
    // 2 moves by half the box.
    for (int race : {0, 2}) {
        SCOPED_TRACE(race);
        // The old pair is taken down in this order before build() makes a new one.
        controller.reset();
        scene.reset();
        build(race);
        scene->showLayout(&layout);
        ASSERT_TRUE(scene->hasModel());
        const float expected = race == 2 ? scene->getModelBounds().getHalfSize().x : 0.0f;
        // A box without width would make the expected offset 0 for both races and hide the
        // difference.
        EXPECT_GT(scene->getModelBounds().getHalfSize().x, 0.0f);
        EXPECT_FLOAT_EQ(scene->getModelNode()->getPosition().x, expected);
    }
}

TEST_F(ShipDesignerSceneTest, TheModelIsAQuietUnitOutsideTheMatch)
{
    SpaceshipLayout layout(L"ship", 5, &ship);
    // Editor mode is set before the layout is shown, and none of the checks below may depend on
    // it.
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        controller.reset();
        scene.reset();
        build(0);
        scene->setEditorMode(editor);
        scene->showLayout(&layout);
        const Spaceship* unit = scene->getModelUnit();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->unitType, SPACEUNIT_SPACESHIP);
        EXPECT_EQ(unit->locationType, LOCATION_SHIPDESIGNER);
        EXPECT_EQ(unit->factionID, -1);
        EXPECT_EQ(unit->getLayout(), &layout) << "the scene shows the screen's layout itself";
        ASSERT_NE(scene->getModel(), nullptr);
        EXPECT_TRUE(scene->getModel()->isQuiet());
        // The unit does have an id, but looking it up in the game data finds nothing.
        EXPECT_EQ(data.getSpaceUnit(unit->id), nullptr) << "the unit never enters the game data";
    }
}

TEST_F(ShipDesignerSceneTest, ModulesSnapToTheFirstFittingMountSphereInSetOrder)
{
    // Two mounts on one vertical line: the cursor ray from above meets the higher one first, but the set
    // is tested in its order (by x, then y, then z), so the lower one wins.
    ModuleMount* low = mount(1, 0, Ogre::Vector3(0.0f, 0.0f, 0.0f));
    mount(2, 0, Ogre::Vector3(0.0f, 2.0f, 0.0f));
    ModuleMount* side = mount(3, 0, Ogre::Vector3(6.0f, 0.0f, 0.0f));
    mount(4, 1, Ogre::Vector3(-6.0f, 0.0f, 0.0f));  // a mount of another size never takes the module
    build(0);
    SpaceshipLayout target(L"ship", 5, &ship);
    scene->showLayout(&target);
    controller->setTargetLayout(&target);
    controller->beginPlacement(placed(&module));
    ASSERT_TRUE(controller->isModulePlacement());
    EXPECT_FALSE(controller->isStructurePlacement());
    // Four mounts less the one of size 1.
    EXPECT_EQ(controller->getMountPoints().size(), 3u);
    ASSERT_NE(scene->getGhostNode(), nullptr);
    lookDown();

    moveTo(Ogre::Vector3::ZERO);
    ASSERT_TRUE(controller->hasHit());
    ASSERT_NE(controller->getSelectedMount(), nullptr);
    EXPECT_EQ(controller->getSelectedMount()->mount, low);
    // The ghost sits at the centre of the mount and not where the ray meets the sphere, hence the
    // tight tolerance.
    EXPECT_TRUE(scene->getGhostNode()->getPosition().positionEquals(Ogre::Vector3::ZERO, 1e-3f));

    // The model turns the hull to its heading: the side mount is where the scene has it.
    Ogre::Vector3 sideAt = Ogre::Vector3::ZERO;
    // The given position (6, 0, 0) cannot be used for the cursor, because the model's heading
    // turns the mounts too. The position is looked up by mount pointer instead; a turn about the
    // origin keeps the distance, so its length must still be 6.
    for (const auto& entry : controller->getMountPoints())
        if (entry.second.mount == side)
            sideAt = entry.second.position;
    EXPECT_FLOAT_EQ(sideAt.length(), 6.0f);
    moveTo(sideAt);
    ASSERT_TRUE(controller->hasHit());
    EXPECT_EQ(controller->getSelectedMount()->mount, side);

    // Released on a mount: the module sits there in the layout and the placing ends.
    release();
    EXPECT_FALSE(controller->isBusy());
    EXPECT_EQ(scene->getGhost(), nullptr);
    // Looked up by the mount's pointer, which is the same object in the hull, the controller's
    // list and the layout.
    const LayoutHullBinding* attached = target.findModuleAtMount(side);
    ASSERT_NE(attached, nullptr);
    ASSERT_NE(attached->getSubLayout(), nullptr);
    EXPECT_EQ(attached->getSubLayout()->getHull(), &module);
    EXPECT_TRUE(scene->hasModel()) << "the layout's model is rebuilt with its module";
    // The taken mount is no longer offered.
    controller->beginPlacement(placed(&module));
    // The three fitting mounts less the side mount, which now holds a module.
    EXPECT_EQ(controller->getMountPoints().size(), 2u);
    controller->cancelPlacement();
}

TEST_F(ShipDesignerSceneTest, AModuleAwayFromTheMountsFollowsThePlaneFlipsWithTheSideAndIsDroppedOnRelease)
{
    mount(1, 0, Ogre::Vector3(0.0f, 0.0f, 0.0f));
    build(0);
    SpaceshipLayout target(L"ship", 5, &ship);
    scene->showLayout(&target);
    controller->setTargetLayout(&target);
    controller->beginPlacement(placed(&module));
    lookDown();

    struct Case {
        Ogre::Vector3 at;
        bool flipped;
    };
    // The sign of z alone decides the flip: both rows with z above 0 are flipped, whether x is 4
    // or -4. All four points lie more than 6 units from the only mount at the origin, so none of
    // them hits its sphere.
    const Case cases[] = {{{4.0f, 0.0f, -5.0f}, false}, {{4.0f, 0.0f, 5.0f}, true}, {{-4.0f, 0.0f, 6.0f}, true},
                          {{-4.0f, 0.0f, -6.0f}, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.at);
        moveTo(row.at);
        EXPECT_FALSE(controller->hasHit());
        EXPECT_TRUE(scene->getGhostNode()->getPosition().positionEquals(row.at, 0.2f));
        EXPECT_EQ(controller->isFlipped(), row.flipped);
        // A flipped module is mirrored, not turned: the ghost gets a negative scale along z.
        EXPECT_EQ(scene->getGhostNode()->getScale().z < 0.0f, row.flipped);
    }
    // The last case left the cursor away from the mount, so the release finds no hit. The placing
    // still ends and the ghost goes.
    release();
    EXPECT_FALSE(controller->isBusy());
    EXPECT_EQ(scene->getGhost(), nullptr);
    EXPECT_TRUE(target.getModules().empty()) << "a module dropped away from the mounts changes nothing";
}

TEST_F(ShipDesignerSceneTest, StructuresTakeTheOriginSphereElseThePlane)
{
    // No layout is shown and no target is set, which is the state in which a structure is placed.
    build(0);
    lookDown();
    controller->beginPlacement(placed(&station));
    ASSERT_TRUE(controller->isStructurePlacement());
    // About 0.58 from the origin and so inside its sphere: the ghost jumps to exactly zero instead
    // of staying under the cursor.
    moveTo(Ogre::Vector3(0.5f, 0.0f, 0.3f));
    EXPECT_TRUE(controller->hasHit());
    EXPECT_TRUE(scene->getGhostNode()->getPosition().positionEquals(Ogre::Vector3::ZERO, 1e-3f));
    // About 7.6 from the origin and so outside the sphere: the ghost follows the cursor on the
    // plane y = 0.
    moveTo(Ogre::Vector3(7.0f, 0.0f, -3.0f));
    EXPECT_FALSE(controller->hasHit());
    EXPECT_TRUE(scene->getGhostNode()->getPosition().positionEquals(Ogre::Vector3(7.0f, 0.0f, -3.0f), 0.2f));
    EXPECT_FALSE(controller->isFlipped()) << "structures never flip";
    release();
    EXPECT_FALSE(controller->isBusy());
    // The structure was released off the origin sphere, so it is not kept as the placed layout.
    EXPECT_EQ(controller->getPlacedLayout(), nullptr);

    // A Xor module with nothing edited is placed as a structure.
    controller->beginPlacement(placed(&xorModule));
    EXPECT_TRUE(controller->isStructurePlacement());
    controller->cancelPlacement();
    EXPECT_EQ(scene->getGhost(), nullptr);
}

TEST_F(ShipDesignerSceneTest, TheRaceModulePlaceholdersOfTheMountMarkersAreShipped)
{
    // The shipped data is read from the content folder; the folder before comes back however the test ends.
    struct Folder {
        // Remembers the folder before the chdir below. If getcwd() fails, "." is stored, and the
        // destructor's chdir then changes nothing.
        Folder()
        {
            char here[4096];
            previous = getcwd(here, sizeof(here)) ? here : ".";
        }
        // Runs on every way out of the test, also when a failed ASSERT returns early.
        ~Folder() { EXPECT_EQ(chdir(previous.c_str()), 0); }
        std::string previous;
    } folder;
    ASSERT_EQ(chdir(VR_CONTENT_DIR), 0);
    testing::internal::CaptureStdout();
    // The models come before the hulls, whose model pointers are checked below.
    ShipModels::loadXml("data/ShipModels.xml");
    ASSERT_TRUE(ShipHullDataLoader::load("data/shiphulldata.xml"));
    testing::internal::GetCapturedStdout();
    ResourceMananger* registry = ResourceMananger::getSingleton();
    struct Row {
        int race;
        int size;
        int hullType;
    };
    std::vector<Row> rows;
    // Three races with sizes 0 to 3 make twelve rows. The module hull type follows from the race
    // as race * 3 + 1, which gives 1, 4 and 7.
    for (int race = 0; race < 3; ++race)
        for (int size = 0; size < 4; ++size)
            rows.push_back({race, size, race * 3 + 1});
    // Race 2 alone has a fifth size, with the same hull type 7 as its others.
    rows.push_back({2, 4, 7});
    for (const Row& row : rows) {
        const std::string name = ShipModuleVisual::designerHullName(row.race, row.size);
        SCOPED_TRACE(name);
        // The table itself can be null, so it is tested before the lookup. Either way a missing
        // hull ends in the ASSERT below and not in a crash.
        auto* hull = registry->getTable<ShipHull>("ShipHulls") ? registry->getTable<ShipHull>("ShipHulls")->get(name)
                                                                : nullptr;
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->hulltype, row.hullType);
        EXPECT_EQ(hull->modulesize, row.size);
        EXPECT_NE(hull->model, nullptr) << "on one of the race's module models";
        EXPECT_EQ(hull->getTechnology(), nullptr) << "no technology unlocks it, so no list offers it";
    }
    // The registry is a singleton that TearDown() does not clear, so the loaded data would stay
    // for later tests. The hulls are released before the models they point to.
    for (const char* category : {"ShipHulls", "ShipHullGroups", "ShipModels"})
        registry->releaseCategory(category, true);
}

} // namespace
