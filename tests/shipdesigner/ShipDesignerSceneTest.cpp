// The designer's 3-D view on a headless engine root: the model of the shown layout, the camera distance of
// ships and structures, the Arthrox origin, and a deleted layout that the scene lets go of first.
#include <gtest/gtest.h>

#include <memory>

#include <OgreCamera.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include "core/Globals.h"
#include "gamedata/GameData.h"
#include "scene/CameraControl.h"
#include "scene/ShipModel.h"
#include "shipdesigner/ShipDesignerScene.h"
#include "shipdesigner/ShipDesignerSceneController.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

namespace {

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
        globals->setNumberForTest("camera", "shipdesigner", "distanceShips", 60.0f);
        globals->setNumberForTest("camera", "shipdesigner", "distanceStructures", 110.0f);
        model = std::make_unique<ShipModel>();
        model->setMesh("Prefab_Cube");
        ship.hulltype = 0;
        ship.model = model.get();
        station.hulltype = 2;
        station.model = model.get();
    }

    void TearDown() override
    {
        controller.reset();
        scene.reset();
        // The mesh goes before the engine.
        model.reset();
        // The root unloads its meshes through the buffer manager: the root goes first.
        root.reset();
        buffers.reset();
        logs.reset();
    }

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

    scene->forgetLayout(preview.get());
    preview.reset();
    scene->showLayout(nullptr);
    EXPECT_EQ(scene->getLayout(), nullptr);
    EXPECT_FALSE(scene->hasModel());
}

TEST_F(ShipDesignerSceneTest, ArthroxModelsStartAtTheEdgeOfTheirBox)
{
    SpaceshipLayout layout(L"head", 4, &ship);
    for (int race : {0, 2}) {
        SCOPED_TRACE(race);
        controller.reset();
        scene.reset();
        build(race);
        scene->showLayout(&layout);
        ASSERT_TRUE(scene->hasModel());
        const float expected = race == 2 ? scene->getModelBounds().getHalfSize().x : 0.0f;
        EXPECT_GT(scene->getModelBounds().getHalfSize().x, 0.0f);
        EXPECT_FLOAT_EQ(scene->getModelNode()->getPosition().x, expected);
    }
}

} // namespace
