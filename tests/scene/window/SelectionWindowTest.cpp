// Box selection drawn on a real window under Xvfb: prefab cubes on the ground seen from above, a controller
// that made its selection rectangle, and a left drag fed through the input core. While dragging, the
// shipped "WhiteTrans33" tints exactly the dragged area; the release selects exactly the cubes inside.
#include "gui/window/GuiWindowRig.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "app/ShaderSystemSetup.h"
#include "core/InputCore.h"
#include "core/ScreenSize.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/RenderWindowSize.h"
#include "scene/FreeCameraController.h"
#include "scene/Scene.h"
#include "scene/SceneInput.h"
#include "scene/SelectionRectangle.h"
#include "scene/SpaceUnitVisual.h"

namespace {

// The window, the screen size, the input core and pixelOf all use this one size. If they differed,
// a cursor position would no longer match the pixel it is meant to hit.
const int kWidth = 640;
const int kHeight = 360;

class GroundScene : public Scene {
public:
    explicit GroundScene(Ogre::Root* root) : Scene(root, nullptr, 2)
    {
        makeSceneManager("SelectionWindowTest");
        createCamera();
    }
    // The viewport belongs to the window, which outlives the scene, so it is taken off before the
    // scene's camera goes away.
    ~GroundScene() override { removeViewport(); }
    Ogre::Camera* createCamera() override
    {
        // The constructor already made the camera, so a later call must return that one. Ogre
        // throws when a second camera of the same name is created in one scene manager.
        if (getCamera())
            return getCamera();
        Ogre::Camera* camera = getSceneManager()->createCamera("Camera");
        camera->setNearClipDistance(1.0f);
        // Left at the origin without a direction, as the view is given by the controller's start
        // position and target.
        Ogre::SceneNode* node = getSceneManager()->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
        setCamera(camera, node);
        createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
        return camera;
    }
};

// Passes no entity to the base class and hangs the cube on the node itself. Ogre's prefab cube is
// 100 units wide, so the scale of 0.3 makes it 30, which leaves wide gaps between cubes placed 120
// apart.
class CubeOnGround : public SpaceUnitVisual {
public:
    CubeOnGround(SpaceUnit* unit, Scene* scene, const Ogre::Vector3& position)
        : SpaceUnitVisual(unit, scene, scene->getSceneManager()->getRootSceneNode()->createChildSceneNode(position),
                          nullptr)
    {
        Ogre::Entity* cube = scene->getSceneManager()->createEntity(Ogre::SceneManager::PT_CUBE);
        getNode()->attachObject(cube);
        getNode()->setScale(Ogre::Vector3(0.3f));
    }
};

class SelectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiWindowRig::Options options;
        options.name = "SelectionWindowTest";
        options.logFile = "SelectionWindowTest.log";
        options.width = kWidth;
        options.height = kHeight;
        const std::string content = VR_CONTENT_DIR;
        options.locations = {{"/usr/share/OGRE/Media/RTShaderLib/GLSL", "SHADERS"},
                             {"/usr/share/OGRE/Media/ShadowVolume", "SHADERS"},
                             {content + "/media/textures/scene", "TEXTURES_SCENE_GENERAL"},
                             {content + "/media/materials/scene", "TEXTURES_SCENE_GENERAL"}};
        if (!rig.open(options))
            return; // skipped without a display, or failed
        ASSERT_TRUE(ShaderSystemSetup::initialise());
        shaders = true;
        // Has to happen before the scene is built, because its constructor puts its own viewport
        // on the window.
        rig.window->removeAllViewports();
        setGuiRenderWindow(rig.window);
        ScreenSize::getSingleton()->width = kWidth;
        ScreenSize::getSingleton()->height = kHeight;
        input.setWindowSize(kWidth, kHeight);
        setSceneInput(&input);
        // This source, the scene input and the render window are set for the whole process, so
        // TearDown has to clear them again.
        LocalFaction::setSource([] { return 1; });
        scene = std::make_unique<GroundScene>(rig.root);
        // Looks down from 600 units up. The single unit along Z keeps the line of sight from being
        // exactly vertical, where the up direction of the picture would be undefined.
        controller = std::make_unique<FreeCameraController>(2, Ogre::Vector3(0.0f, 600.0f, 1.0f), Ogre::Vector3::ZERO,
                                                            true);
        controller->setScene(scene.get());
        input.mouseDispatcher.addReceiver(controller->getMouseListener(), false);
        // A row of cubes across the middle: -240 ... 240.
        for (int i = 0; i < 5; ++i) {
            // The visual keeps a pointer to its unit. Holding the units by unique_ptr keeps their
            // addresses fixed while the vector grows.
            units.push_back(std::make_unique<SpaceUnit>(i + 1, SPACEUNIT_SPACESHIP, 1, 0, 0, Ogre::Vector3::ZERO));
            auto* cube = new CubeOnGround(units.back().get(), scene.get(), Ogre::Vector3(-240.0f + 120.0f * i, 0.0f, 0.0f));
            scene->addObject(cube);
            cubes.push_back(cube);
        }
        controller->update(0.0f, nullptr);
    }
    // Takes things down in reverse: the controller before the scene it works on, the scene while
    // the window and Ogre still exist, and the window last.
    void TearDown() override
    {
        if (!rig.isOpen())
            return; // SetUp stopped before the window: nothing else was made
        controller.reset();
        scene.reset();
        LocalFaction::setSource({});
        setSceneInput(nullptr);
        ScreenSize::destroySingleton();
        setGuiRenderWindow(nullptr);
        if (shaders)
            ShaderSystemSetup::shutdown();
        rig.close();
    }
    std::pair<int, int> pixelOf(const Ogre::Vector3& point) const
    {
        Ogre::Camera* c = scene->getCamera();
        // Multiplying a matrix by a Vector3 in Ogre also divides by w, so d runs from -1 to 1
        // across the view. Window rows count downwards, hence the flipped y: d = (-0.5, 0.5) gives
        // pixel (160, 90).
        const Ogre::Vector3 d = c->getProjectionMatrix() * (c->getViewMatrix() * point);
        return {static_cast<int>((d.x + 1.0f) * 0.5f * kWidth), static_cast<int>((1.0f - d.y) * 0.5f * kHeight)};
    }
    double brightness(int x, int y) const
    {
        const std::vector<int> rgb = rig.at(x, y);
        return (rgb[0] + rgb[1] + rgb[2]) / 3.0;
    }
    // The input core takes relative moves, so the way from the current position is sent: from x =
    // 100 to x = 130 is a move of 30.
    void moveCursorTo(int x, int y) { input.mouseMoved(x - input.mouseState.x, y - input.mouseState.y, 0); }

    GuiWindowRig rig;
    bool shaders = false;
    InputCore input{[] { return 0.0; }};
    std::unique_ptr<GroundScene> scene;
    std::unique_ptr<FreeCameraController> controller;
    std::vector<std::unique_ptr<SpaceUnit>> units;
    std::vector<SpaceUnitVisual*> cubes;
};

TEST_F(SelectionWindowTest, ALeftDragTintsTheDraggedAreaAndSelectsTheCubesInside)
{
    ASSERT_NE(controller->getSelectionRectangle(), nullptr);
    rig.renderAndRead("SelectionWindowTest-before.png");
    // From above the second cube's top left to below the fourth cube's bottom right.
    const std::pair<int, int> from = pixelOf(Ogre::Vector3(-160.0f, 0.0f, -80.0f));
    // The box spans x from -160 to 160. The cubes at -120, 0 and 120 lie well inside, those at
    // -240 and 240 well outside, so a few pixels of rounding cannot change the result.
    const std::pair<int, int> to = pixelOf(Ogre::Vector3(160.0f, 0.0f, 80.0f));
    // A quarter of the box's height above its middle: for rows 100 to 260 that is 180 - 40 = 140.
    // The cubes do not reach that far, so the samples show bare background.
    const int emptyY = (from.second + to.second) / 2 - (to.second - from.second) / 4; // above the row
    const double insideBefore = brightness((from.first + to.first) / 2 + 60, emptyY);
    const double outsideBefore = brightness(from.first - 30, emptyY);

    // The press lands four pixels before the corner and the first short move reaches it, so the
    // drag passes through the corner and then on to the opposite one.
    moveCursorTo(from.first - 4, from.second - 4);
    input.mousePressed(0);
    input.mouseMoved(4, 4, 0);
    moveCursorTo(to.first, to.second);
    ASSERT_TRUE(controller->isDragging());
    rig.renderAndRead("SelectionWindowTest-dragging.png");
    EXPECT_GT(brightness((from.first + to.first) / 2 + 60, emptyY), insideBefore + 40.0) << "the tint inside";
    EXPECT_NEAR(brightness(from.first - 30, emptyY), outsideBefore, 3.0) << "no tint left of the box";
    // Compared with the sample from the left side, which works because both places show the same
    // plain background.
    EXPECT_NEAR(brightness(to.first + 30, emptyY), outsideBefore, 3.0) << "no tint right of the box";

    input.mouseReleased(0);
    rig.renderAndRead("SelectionWindowTest-after.png");
    EXPECT_NEAR(brightness((from.first + to.first) / 2 + 60, emptyY), insideBefore, 3.0) << "the tint is gone";
    // The order counts in this comparison too: the selection must list the cubes in the order in
    // which they were added.
    EXPECT_EQ(controller->getSelected(), (std::vector<SpaceUnitVisual*>{cubes[1], cubes[2], cubes[3]}));
}

} // namespace
