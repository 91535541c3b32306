// The colour chooser's preview scene on a headless engine root: the preview ship of each race (and none for
// a race without one), its unit wearing the definition's faction, the camera and light, a colour refresh
// that keeps the model, a refresh before any model, and the scene freeing the preview layouts it makes
// (the sanitizer run shows a leak otherwise).
#include <gtest/gtest.h>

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
#include <OgreSubEntity.h>

#include "core/ResourceMananger.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameData.h"
#include "scene/ShipModel.h"
#include "shipdesigner/ModelPreviewScene.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/SpaceshipVisual.h"

namespace {

// Drives the preview scene without a window and reads back what it shows: layout, unit, model,
// light and camera. Three hulls, one for each race from 0 to 2, share a single cube model and are
// found through the ResourceMananger singleton, so the registry is filled before the scene is made
// and destroyed before the hulls go. A test hands showRaceShip() a faction definition and then
// inspects the scene. Nothing is rendered, so the checks rest on scene objects and not on pixels.
class ModelPreviewSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log manager comes before the root, which would otherwise make one of its own. The
        // last argument keeps the log from being written to disk.
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog("", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        // Keeps vertex and index data in plain memory, so meshes can be built without a render
        // system. It has to exist before _initialise() below, which builds the prefab meshes,
        // Prefab_Cube among them.
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MeshManager::getSingleton()._initialise();
        model = std::make_unique<ShipModel>();
        model->setMesh("Prefab_Cube");
        for (int race = 0; race < 3; ++race) {
            hulls.push_back(std::make_unique<ShipHull>(ModelPreviewScene::previewHullOf(race)));
            ShipHull* hull = hulls.back().get();
            hull->race = race;
            // Races 0, 1 and 2 get the hull types 0, 4 and 6. Race 1 is the odd one: its preview
            // hull is a module, not a ship.
            hull->hulltype = race == 1 ? 4 : race == 0 ? 0 : 6;
            hull->model = model.get();
            ResourceMananger::getSingleton()->addResource<ShipHull>("ShipHulls", hull->id, hull);
        }
        const int viewport[4] = {0, 0, 200, 100};
        scene = std::make_unique<ModelPreviewScene>(viewport, root.get(), &data);
    }

    // The order is spelled out because the members' own reverse order would free the buffer
    // manager before the root, which still needs it to release its meshes. The scene goes first as
    // it uses everything else, and the registry goes before the hulls it points to.
    void TearDown() override
    {
        scene.reset();
        ResourceMananger::destroySingleton();
        hulls.clear();
        model.reset();
        root.reset();
        buffers.reset();
        logs.reset();
    }

    // Only the faction id and the race matter to these tests; the remaining arguments are fixed
    // filler.
    static FactionDefinition definition(int id, int race)
    {
        return FactionDefinition(id, 0, L"Preview", race, 1, 2, -1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    }

    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<ShipModel> model;
    // The registry holds them without owning them.
    std::vector<std::unique_ptr<ShipHull>> hulls;
    // Declared before the scene, which gets its address, so it outlives the scene.
    GameData data;
    std::unique_ptr<ModelPreviewScene> scene;
};

TEST_F(ModelPreviewSceneTest, OwnSceneManagerAndCameraWithTheViewportsAspectAndFarClip)
{
    ASSERT_NE(scene->getSceneManager(), nullptr);
    EXPECT_EQ(scene->getSceneManager()->getName(), "ModelPreview");
    EXPECT_EQ(scene->getViewType(), 10);
    Ogre::Camera* camera = scene->getCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getName(), "ShipDesigner");
    // 200 / 100 from the viewport in SetUp().
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 2.0f);
    EXPECT_FLOAT_EQ(camera->getNearClipDistance(), 0.01f);
    EXPECT_FLOAT_EQ(camera->getFarClipDistance(), 10000000.0f);
    EXPECT_FALSE(scene->hasModel());
    // Nothing to show yet, and no viewport of its own: the chooser renders it into its texture.
    EXPECT_EQ(scene->getViewport(), nullptr);
}

TEST_F(ModelPreviewSceneTest, EachRaceShowsItsPreviewHullWornByTheDefinitionsFaction)
{
    const struct {
        int race;
        const char* hull;
    } cases[] = {{0, "Humans/ShipHull/Cruiser1"}, {1, "Xor/Module/Heavy_Civil_A1"}, {2, "Arthrox/ShipHull/Giant_Head1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        // The same scene serves all three cases, so every race after the first also has to replace
        // the ship before it. Faction id 4 differs from every race number, so a mix-up of the two
        // would show.
        scene->showRaceShip(definition(4, c.race));
        ASSERT_TRUE(scene->hasModel());
        ASSERT_NE(scene->getLayout(), nullptr);
        EXPECT_EQ(scene->getLayout()->getHull()->id, c.hull);
        EXPECT_EQ(scene->getLayout()->name, L"ColorChooser/Model");
        Spaceship* unit = scene->getModelUnit();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->factionID, 4);
        EXPECT_EQ(unit->name, L"__ShipEditorPreview");
        EXPECT_TRUE(scene->getSceneManager()->hasLight("CamLight"));
    }
}

TEST_F(ModelPreviewSceneTest, ArthroxModelSitsHalfItsBoxAlongX)
{
    scene->showRaceShip(definition(1, 2));
    ASSERT_TRUE(scene->hasModel());
    // The model's node moved by half its box (the body's, padding included), so the model starts at x = 0.
    const float half = scene->getModel()->getEntity()->getBoundingBox().getHalfSize().x;
    // Without this check an empty box would make both sides of the next comparison 0, and it would
    // pass with no shift at all.
    EXPECT_GT(half, 0.0f);
    EXPECT_FLOAT_EQ(scene->getModel()->getNode()->getPosition().x, half);
}

TEST_F(ModelPreviewSceneTest, ARaceWithoutPreviewShipShowsNothingAndDropsTheOldOne)
{
    // A ship is shown first so that there is something to drop. The race is remembered even when
    // it has no ship: getShownRace() gives 7 afterwards.
    scene->showRaceShip(definition(1, 0));
    ASSERT_TRUE(scene->hasModel());
    scene->showRaceShip(definition(1, 7));
    EXPECT_FALSE(scene->hasModel());
    EXPECT_EQ(scene->getLayout(), nullptr);
    EXPECT_EQ(scene->getShownRace(), 7);
}

TEST_F(ModelPreviewSceneTest, AMissingPreviewHullShowsNothing)
{
    // Unlike race 7 above, race 1 does have a preview hull id, but the registry no longer finds a
    // hull under it. The hull object itself stays alive in the fixture's vector.
    ResourceMananger::getSingleton()->removeResource<ShipHull>("ShipHulls", ModelPreviewScene::previewHullOf(1));
    scene->showRaceShip(definition(1, 1));
    EXPECT_FALSE(scene->hasModel());
    EXPECT_EQ(scene->getLayout(), nullptr);
}

TEST_F(ModelPreviewSceneTest, ColourRefreshKeepsTheModelAndAppliesTheColoursAgain)
{
    // Before any model: nothing happens.
    scene->refreshColours();
    EXPECT_FALSE(scene->hasModel());

    scene->showRaceShip(definition(2, 0));
    SpaceshipVisual* shown = scene->getModel();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->getEntity(), nullptr);
    Ogre::SubEntity* body = shown->getEntity()->getSubEntity(0);
    // A value outside the usual 0 to 1 colour range, so no real colour can equal it. If it is gone
    // after the refresh, the parameter was written again; the unchanged model pointer shows that
    // nothing was rebuilt.
    const Ogre::Vector4 marker(9.0f, 9.0f, 9.0f, 9.0f);
    body->setCustomParameter(1, marker);
    scene->refreshColours();
    EXPECT_EQ(scene->getModel(), shown);
    EXPECT_NE(body->getCustomParameter(1), marker);
}

TEST_F(ModelPreviewSceneTest, EveryPreviewMakesAFreshLayoutAndFreesTheOneBefore)
{
    scene->showRaceShip(definition(1, 0));
    // The id is copied, and ids are compared instead of pointers, because the first layout is
    // freed and the new one could land at the same address.
    const int32_t first = scene->getLayout()->id;
    scene->showRaceShip(definition(1, 0));
    EXPECT_NE(scene->getLayout()->id, first);
    // A null layout shows the live one again.
    SpaceshipLayout* live = scene->getLayout();
    scene->showLayout(nullptr);
    EXPECT_TRUE(scene->hasModel());
    EXPECT_EQ(scene->getLayout(), live);
}

TEST_F(ModelPreviewSceneTest, WithoutAnEngineRootThereIsNothingToShow)
{
    const int viewport[4] = {0, 0, 200, 100};
    ModelPreviewScene bare(viewport, nullptr, &data);
    EXPECT_EQ(bare.getCamera(), nullptr);
    // With no root there is no camera either, so this call and the refresh below have to return
    // without touching the engine.
    bare.showRaceShip(definition(1, 0));
    EXPECT_FALSE(bare.hasModel());
    bare.refreshColours();
}

} // namespace
