// The building blocks drawn on a real window under Xvfb: a green ring and a red cross of the shipped soft
// dot, a yellow line list, a white marker, a blue two-segment movement line and a group label over the view.
// The pixels where each block's points project carry its colour; the screenshot stays in the build folder.
#include "gui/window/GuiWindowRig.h"

#include <unistd.h>

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include "app/ShaderSystemSetup.h"
#include "gamedata/StarsystemGroup.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/TextArea.h"
#include "scene/Scene.h"
#include "scene/ScreenProjection.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/Line3D.h"
#include "starsystem/MarkerBillboard.h"
#include "starsystem/MovementLine.h"
#include "starsystem/SelectionCircle.h"
#include "starsystem/StarsystemGroupPanel.h"

namespace {

// A view of the origin from above and in front, so that rings in the XZ plane show as ellipses.
class BlocksScene : public Scene {
public:
    // The scene manager has to exist before createCamera() runs, because the camera and its node
    // are both made through getSceneManager().
    explicit BlocksScene(Ogre::Root* root) : Scene(root, nullptr, 2)
    {
        makeSceneManager("SceneBlocksWindowTest");
        createCamera();
    }
    // The viewport draws through this scene's camera, so it goes first, while the base class that
    // holds the camera is still whole: a destructor's body runs before the base destructor.
    ~BlocksScene() override { removeViewport(); }
    Ogre::Camera* createCamera() override
    {
        Ogre::Camera* camera = getSceneManager()->createCamera("Camera");
        camera->setNearClipDistance(1.0f);
        // From (0, 70, 90) the view falls on the origin at about 38 degrees (70 up over 90 back),
        // some 114 units away. The probes in the test compute their pixels from this camera, so a
        // change here moves both the drawing and the expected points.
        Ogre::SceneNode* node = getSceneManager()->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 70, 90));
        node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        node->attachObject(camera);
        setCamera(camera, node);
        // The viewport takes the whole window in relative units, 0 to 1 on both axes, which fits
        // the full 1280 by 720 image that the pixel checks read.
        createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
        return camera;
    }
};

bool loadGroupLabelOverlay(GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays,
                           ChangeListener* listener, float scale)
{
    return GuiLoader::loadIndex("starsystem\\Gui_GroupLabel.xml", elements, overlays, listener, scale);
}

class SceneBlocksWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once, yet googletest still calls TearDown. The same holds for
        // an ASSERT that fails further down, so TearDown has to cope with a fixture built only
        // part of the way.
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        GuiWindowRig::Options options = GuiWindowRig::shippedLook("SceneBlocksWindowTest", "SceneBlocksWindowTest.log");
        const std::string content = VR_CONTENT_DIR;
        // The resource locations are collected before rig.open() receives the options. The shader
        // folders come from the installed OGRE media, the scene textures and materials from the
        // content folder.
        options.locations.push_back({"/usr/share/OGRE/Media/RTShaderLib/GLSL", "SHADERS"});
        options.locations.push_back({"/usr/share/OGRE/Media/ShadowVolume", "SHADERS"});
        options.locations.push_back({content + "/media/textures/scene", "TEXTURES_SCENE_GENERAL"});
        options.locations.push_back({content + "/media/materials/scene", "TEXTURES_SCENE_GENERAL"});
        ASSERT_TRUE(rig.open(options));
        ASSERT_TRUE(ShaderSystemSetup::initialise());
        // Set only after the initialisation has succeeded, so that TearDown shuts down nothing
        // that never started.
        shaders = true;
        rig.window->removeAllViewports(); // the scene's own viewport takes the window
        // removeAllViewports() has destroyed the viewport this pointer referred to, so it must not
        // be used again.
        rig.viewport = nullptr;
        // This function takes the place of the full overlay index: for the one init file it loads
        // just the group label's layout, and for every other file name it reports failure.
        rig.startGui([](const std::string& file, GuiLoader::ElementRegistry& elements,
                        GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" && loadGroupLabelOverlay(elements, overlays, listener, scale);
        });
        scene = std::make_unique<BlocksScene>(rig.root);
        ASSERT_NE(scene->getViewport(), nullptr);
        // The gui is tied to the scene's manager and viewport, since the rig's own viewport is
        // gone. It therefore needs the scene built first, and TearDown stops the gui before it
        // drops the scene.
        rig.manager->getRenderListener()->attach(scene->getSceneManager(), scene->getViewport());
        ASSERT_TRUE(rig.manager->show("GroupLabel"));
    }
    void TearDown() override
    {
        // The label leaves its overlay while the manager still exists. After a skipped or failed
        // SetUp the label is null and the branch is passed over.
        if (label && rig.manager)
            rig.manager->getOverlay("GroupLabel")->getContentPanel()->removeChild(label, true);
        // The drawn blocks were given the raw scene manager, so they all go before scene.reset().
        // The marker also goes before markerOwner, whose pointer it was constructed with.
        ring.reset();
        cross.reset();
        empty.reset();
        marker.reset();
        lanes.reset();
        markerOwner.reset();
        // The line is a plain struct with no smart pointer around it, so its object pointer tells
        // whether there is anything to destroy.
        if (line.object)
            destroyLine3D(line);
        // The order from here on runs against SetUp: gui, scene, shader system, window. Each step
        // still finds what it was built on.
        rig.stopGui();
        scene.reset();
        if (shaders)
            ShaderSystemSetup::shutdown();
        rig.close();
    }

    // A material of one flat colour: lit by nothing but its own emission, so any geometry shows the colour.
    static void flatMaterial(const std::string& name, const Ogre::ColourValue& colour)
    {
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
        // A newly created material already has one technique with one pass, so index 0 is valid
        // for both.
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setAmbient(Ogre::ColourValue::Black);
        pass->setDiffuse(Ogre::ColourValue::Black);
        pass->setSpecular(Ogre::ColourValue::Black);
        // With ambient, diffuse and specular black, emission is the only term left in the lighting
        // sum, and the colour does not depend on which lights the scene has.
        pass->setSelfIllumination(colour);
    }
    // Whether a pixel within the distance of the point has the colour's strong channels (at least 150) and
    // the weak ones low (at most 90), for the channels given as 1 (strong) and 0 (weak).
    bool colourNear(std::pair<int, int> point, int r, int g, int b, int distance = 2) const
    {
        // The search covers a square: distance 2 looks at 5 by 5 pixels, distance 4 at 9 by 9. One
        // matching pixel is enough, which allows for rounding in the projection and for soft
        // edges.
        const int want[3] = {r, g, b};
        for (int y = point.second - distance; y <= point.second + distance; ++y)
            for (int x = point.first - distance; x <= point.first + distance; ++x) {
                // Pixels outside the 1280 by 720 image are passed over, so a point that projects
                // far off the screen gives false and is never read out of range.
                if (x < 0 || y < 0 || x >= 1280 || y >= 720)
                    continue;
                const std::vector<int> p = rig.at(x, y);
                bool match = true;
                // All three channels must agree. For 0, 0, 1 a pixel of (26, 77, 255) matches,
                // while (26, 100, 255) does not because its green is above 90. Values from 91 to
                // 149 count as neither strong nor weak.
                for (int c = 0; c < 3; ++c)
                    match = match && (want[c] ? p[c] >= 150 : p[c] <= 90);
                if (match)
                    return true;
            }
        return false;
    }
    std::pair<int, int> screen(const Ogre::Vector3& world) const { return projectToScreen(world, scene->getCamera()); }

    GuiWindowRig rig;
    bool shaders = false;
    std::unique_ptr<BlocksScene> scene;
    std::unique_ptr<SelectionCircle> ring;
    std::unique_ptr<SelectionCircle> cross;
    std::unique_ptr<SelectionCircle> empty;
    std::unique_ptr<SpaceUnitVisual> markerOwner;
    std::unique_ptr<MarkerBillboard> marker;
    std::unique_ptr<MovementLine> lanes;
    Line3D line;
    // A raw pointer, null until the test makes the label. TearDown uses it to take the label out
    // of the overlay's content panel again.
    StarsystemGroupPanel* label = nullptr;
};

TEST_F(SceneBlocksWindowTest, EveryBlockDrawsInItsColourWhereItsPointsProject)
{
    Ogre::SceneManager* sceneManager = scene->getSceneManager();
    ASSERT_TRUE(Ogre::MaterialManager::getSingleton().getByName("WhiteSelectionCircle", Ogre::RGN_AUTODETECT))
        << "the shipped material must load";

    const Ogre::ColourValue green(0, 1, 0, 1);
    const Ogre::ColourValue red(1, 0, 0, 1);
    // The ring has 27 dots on a radius of 12, so neighbours lie 360 / 27 = 13.3 degrees apart. The
    // probe loop below repeats this radius, count and centre and must change with them.
    ring = std::make_unique<SelectionCircle>(green, nullptr, sceneManager, 12.0f, 27, "WhiteSelectionCircle",
                                             Ogre::Vector2(3, 3), "unit_selected", false, 1.0f, SelectionCircle::RING);
    ring->setPosition(-35, 0, 0);
    cross = std::make_unique<SelectionCircle>(red, nullptr, sceneManager, 10.0f, 12, "WhiteSelectionCircle",
                                              Ogre::Vector2(3, 3), "waypoint", false, 1.0f, SelectionCircle::CROSS);
    cross->setPosition(35, 0, 0);
    // An empty set in the drawn scene: nothing to draw, nothing to fail on.
    empty = std::make_unique<SelectionCircle>(green, nullptr, sceneManager, 5.0f, 0, "WhiteSelectionCircle",
                                              Ogre::Vector2(3, 3), "level_up", false, 1.0f, SelectionCircle::TRIANGLE);

    // The line receives no colour of its own in the calls below; the yellow that its probes look
    // for is this material's emission. The material is therefore made before the line.
    flatMaterial("scene/indicator", Ogre::ColourValue(1, 1, 0));
    createLine3D(sceneManager, "indicator", line);
    // The points are set between the begin and the end call, which together enclose one rebuild of
    // the line.
    beginLine3DUpdate(line);
    setLine3DPoints(line, {-50, 0, 30}, {-10, 0, 30}, 1.0f);
    endLine3DUpdate(line);

    Ogre::BillboardSet* markers = sceneManager->createBillboardSet("SelectedRadius", 4);
    markers->setMaterialName("WhiteSelectionCircle", Ogre::RGN_AUTODETECT);
    // The set hangs on the root node, which has no offset, so billboard positions in it are world
    // positions.
    sceneManager->getRootSceneNode()->attachObject(markers);
    // The marker is given no position: it is probed at (0, 0, -20), the place of the unit it
    // belongs to.
    markerOwner = std::make_unique<SpaceUnitVisual>(Ogre::Vector3(0, 0, -20), nullptr, nullptr);
    marker = std::make_unique<MarkerBillboard>(markerOwner.get(), 8.0f, markers);
    marker->show();

    Ogre::MaterialPtr laneMaterial = Ogre::MaterialManager::getSingleton().create("TestLane", Ogre::RGN_DEFAULT);
    laneMaterial->setLightingEnabled(false);
    laneMaterial->getTechnique(0)->getPass(0)->setVertexColourTracking(Ogre::TVC_DIFFUSE); // the chain's colour
    // The weak channels are chosen to pass the colour check: 0.1 and 0.3 of 255 are about 26 and
    // 77, both under the limit of 90. A brighter green share would make the blue probes fail.
    const Ogre::ColourValue blue(0.1f, 0.3f, 1.0f, 1.0f);
    lanes = std::make_unique<MovementLine>(sceneManager->getRootSceneNode(), sceneManager, "TestLane", 1, 2.0f,
                                           "lanes", 0, blue);
    // setPoints answers with the index of the segment it filled, 0 and then 1. The second segment
    // starts where the first ends, at (50, 0, 30).
    EXPECT_EQ(lanes->setPoints({10, 0, 30}, {50, 0, 30}), 0u);
    EXPECT_EQ(lanes->setPoints({50, 0, 30}, {50, 0, 5}), 1u);

    StarsystemGroup group{L"Core Worlds"};
    label = new StarsystemGroupPanel(StarsystemGroupPanel::GalaxyMapForm{}, &group, nullptr);
    // The label is 130 wide, so a left edge at 575 puts its middle at 575 + 65 = 640, the centre
    // of the 1280 wide window.
    label->setPosition(575, 30);
    rig.manager->getOverlay("GroupLabel")->getContentPanel()->add(label);
    rig.manager->update(0.0f);

    empty->update(0.5f);
    // Every colour check below reads the image taken here, so all blocks must be in place and
    // updated before this call.
    rig.renderAndRead("SceneBlocksWindowTest.png");

    // Every third dot is probed, which gives nine points 40 degrees apart. The rotation about the
    // Y axis keeps them in the XZ plane around the ring's centre at x -35.
    for (int i = 0; i < 27; i += 3) {
        const Ogre::Vector3 dot = Ogre::Quaternion(Ogre::Degree(i * 360.0f / 27), Ogre::Vector3::UNIT_Y) *
                                  Ogre::Vector3(12, 0, 0);
        EXPECT_TRUE(colourNear(screen(Ogre::Vector3(-35, 0, 0) + dot), 0, 1, 0)) << "ring dot " << i;
    }
    // 10 is the tip of one arm and -6.67 lies two thirds of the way out on the opposite arm, so
    // the two values touch both halves of each bar.
    for (float along : {10.0f, -10.0f * 2 / 3}) {
        EXPECT_TRUE(colourNear(screen({35 + along, 0, 0}), 1, 0, 0)) << "cross bar along x at " << along;
        EXPECT_TRUE(colourNear(screen({35, 0, along}), 1, 0, 0)) << "cross bar along z at " << along;
    }
    // The wider distance of 4 makes this check stricter: no pixel in a 9 by 9 square around the
    // centre may be green.
    EXPECT_FALSE(colourNear(screen({-35, 0, 0}), 0, 1, 0, 4)) << "the ring's middle stays empty";
    for (float x : {-45.0f, -30.0f, -15.0f})
        EXPECT_TRUE(colourNear(screen({x, 0, 30}), 1, 1, 0)) << "line at x " << x;
    EXPECT_TRUE(colourNear(screen({0, 0, -20}), 1, 1, 1)) << "marker";
    // The first two points lie on segment 0, which runs along x at z 30; the third lies on segment
    // 1, which runs from z 30 to z 5 at x 50.
    for (const Ogre::Vector3& point : {Ogre::Vector3(20, 0, 30), Ogre::Vector3(40, 0, 30), Ogre::Vector3(50, 0, 15)})
        EXPECT_TRUE(colourNear(screen(point), 0, 0, 1)) << "movement line at " << point;

    const GuiRect box = label->getScreenRect();
    EXPECT_EQ(box.w, 130);
    EXPECT_EQ(box.h, 75);
    const GuiRect text = label->getTextArea()->getScreenRect();
    EXPECT_TRUE(text.x >= box.x && text.x + text.w <= box.x + box.w && text.y >= box.y &&
                text.y + text.h <= box.y + box.h);
    // The pixel one step inside the corner serves as the background colour for the count, so the
    // label's corner has to stay free of text.
    EXPECT_GT(rig.inkIn(box, rig.at(box.x + 1, box.y + 1)), 80) << "the group's name is drawn";
}

} // namespace
