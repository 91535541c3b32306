// The ships' indicators drawn on a real window under Xvfb: a cube ship whose shipped "humans/EngineGlow"
// is about four times longer at full speed than at a quarter of it, and a health bar at half hull showing
// cell 6 of a fixture texture that has one colour per cell. Screenshots stay in the build folder.
#include "gui/window/GuiWindowRig.h"

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include "app/ShaderSystemSetup.h"
#include "core/DefinitionGroup.h"
#include "scene/EngineGlow.h"
#include "scene/HealthIndicator.h"
#include "scene/Scene.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/ExhaustPoint.h"
#include "ships/Spaceship.h"

namespace {

// Also sets the camera's aspect ratio, so the projection used by pixelOf matches the shape of the
// window.
const int WIDTH = 640;
const int HEIGHT = 360;

// The origin seen from 20 units down +Z.
class IndicatorScene : public Scene {
public:
    explicit IndicatorScene(Ogre::Root* root) : Scene(root, nullptr, 2)
    {
        makeSceneManager("ShipIndicatorWindowTest");
        createCamera();
    }
    ~IndicatorScene() override { removeViewport(); }
    Ogre::Camera* createCamera() override
    {
        Ogre::Camera* camera = getSceneManager()->createCamera("Camera");
        camera->setNearClipDistance(1.0f);
        camera->setAspectRatio(static_cast<float>(WIDTH) / HEIGHT);
        // An Ogre camera looks along its own negative Z, so from z = 20 it faces the origin
        // without being turned.
        Ogre::SceneNode* node = getSceneManager()->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 20));
        node->attachObject(camera);
        setCamera(camera, node);
        createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
        return camera;
    }
};

// One solid colour per bar cell; everything else, the empty rectangle too, clear.
Ogre::ColourValue cellColour(int cell)
{
    // The whole-number remainder and quotient place the cell in rows of five. Cell 6 gives 60, 50,
    // 195. For cells 0 to 23 each channel stays between 0 and 255, and two different cells are at
    // least 60 apart in red or 50 apart in green.
    return Ogre::ColourValue(static_cast<float>(cell % 5) * 60.0f / 255.0f, static_cast<float>(cell / 5) * 50.0f / 255.0f,
                             static_cast<float>(255 - cell * 10) / 255.0f);
}

// SetUp builds the window, the scene and a cube ship. Each test then sets the ship's values and
// adds its own glow or health bar, which read them through the visual. The visual is owned here
// and not added to the scene.
class ShipIndicatorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiWindowRig::Options options;
        options.name = "ShipIndicatorWindowTest";
        options.logFile = "ShipIndicatorWindowTest.log";
        options.width = WIDTH;
        options.height = HEIGHT;
        const std::string content = VR_CONTENT_DIR;
        options.locations = {{"/usr/share/OGRE/Media/RTShaderLib/GLSL", "SHADERS"},
                             {"/usr/share/OGRE/Media/ShadowVolume", "SHADERS"},
                             {content + "/media/textures/scene", "TEXTURES_SCENE_GENERAL"},
                             {content + "/media/materials/scene", "TEXTURES_SCENE_GENERAL"}};
        if (!rig.open(options))
            return; // skipped without a display, or failed
        ASSERT_TRUE(ShaderSystemSetup::initialise());
        // Remembered because TearDown also runs when an assertion in SetUp fails, and only a
        // shader system that was started may be shut down.
        shaders = true;
        rig.window->removeAllViewports();
        setGuiRenderWindow(rig.window);
        scene = std::make_unique<IndicatorScene>(rig.root);
        ASSERT_NE(scene->getViewport(), nullptr);
        Ogre::SceneManager* manager = scene->getSceneManager();
        Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode("ship");
        Ogre::Entity* cube = manager->createEntity(Ogre::SceneManager::PT_CUBE);
        // An Ogre built-in material that ignores lights, so the hull shows although the scene has
        // none.
        cube->setMaterialName("BaseWhiteNoLighting");
        // The cube gets a node of its own because child nodes inherit scale: 0.02 on the ship's
        // node would shrink the glow as well. It turns the prefab cube's 100 units into 2, so the
        // hull reaches from -1 to 1.
        Ogre::SceneNode* hull = node->createChildSceneNode();
        hull->attachObject(cube);
        hull->setScale(Ogre::Vector3(0.02f));
        visual = std::make_unique<SpaceUnitVisual>(&ship, scene.get(), node, nullptr);
    }
    void TearDown() override
    {
        if (!rig.isOpen())
            return; // SetUp stopped before the window: nothing else was made
        // The glow and the health bar were made from the visual and the scene manager, so they go
        // before both.
        glow.reset();
        health.reset();
        visual.reset();
        scene.reset();
        // Only the health test makes these resources, hence the checks. They would outlast the
        // scene, since Ogre's managers hold them, and must be removed while Ogre is still running.
        if (Ogre::MaterialManager::getSingleton().resourceExists("HealthFixture", "General"))
            Ogre::MaterialManager::getSingleton().remove("HealthFixture", "General");
        if (Ogre::TextureManager::getSingleton().resourceExists("HealthFixture", "General"))
            Ogre::TextureManager::getSingleton().remove("HealthFixture", "General");
        setGuiRenderWindow(nullptr);
        if (shaders)
            ShaderSystemSetup::shutdown();
        rig.close();
    }

    // Where a world point lands on the window.
    std::pair<int, int> pixelOf(const Ogre::Vector3& point) const
    {
        Ogre::Camera* camera = scene->getCamera();
        // The product is already divided by w and runs from -1 to 1, with y pointing up, while
        // window rows count downwards. For d = (0.5, 0.5) the pixel is (480, 90).
        const Ogre::Vector3 d = camera->getProjectionMatrix() * (camera->getViewMatrix() * point);
        return {static_cast<int>((d.x + 1.0f) * 0.5f * WIDTH), static_cast<int>((1.0f - d.y) * 0.5f * HEIGHT)};
    }
    // How many pixels of the row left of the column are brighter than the background by a margin.
    int litRun(int y, int beforeX) const
    {
        int count = 0;
        for (int x = 0; x < beforeX; ++x) {
            const std::vector<int> rgb = rig.at(x, y);
            // The mean is a whole number and must exceed 60: a pixel of 61, 61, 61 counts, one of
            // 90, 60, 30 does not. Lit pixels are counted wherever they lie in the row, so other
            // bright things must stay out of it. The end column itself is excluded.
            count += (rgb[0] + rgb[1] + rgb[2]) / 3 > 60 ? 1 : 0;
        }
        return count;
    }

    // Paints each bar cell where healthCell places it and wraps the picture in an unlit material,
    // so the colour read from the window tells which cell was drawn.
    void makeFixtureMaterial()
    {
        const int size = 256;
        // Four bytes per pixel, all zero at first. Zero alpha makes everything outside the cells
        // invisible once it is blended.
        fixture.assign(static_cast<size_t>(size) * size * 4, 0);
        for (int cell = 0; cell < 24; ++cell) {
            const Ogre::FloatRect rect = healthCell(cell);
            const Ogre::ColourValue colour = cellColour(cell);
            // The rectangle holds fractions of the texture, so 0.25 becomes pixel 64. The end is
            // excluded, which keeps cells that share an edge from painting over each other.
            for (int y = static_cast<int>(rect.top * size); y < static_cast<int>(rect.bottom * size); ++y)
                for (int x = static_cast<int>(rect.left * size); x < static_cast<int>(rect.right * size); ++x) {
                    uint8_t* p = &fixture[(static_cast<size_t>(y) * size + x) * 4];
                    // Adding a half rounds to the nearest value. Without it, 60 / 255 * 255 could
                    // come out just below 60 and be cut to 59.
                    p[0] = static_cast<uint8_t>(colour.r * 255.0f + 0.5f);
                    p[1] = static_cast<uint8_t>(colour.g * 255.0f + 0.5f);
                    p[2] = static_cast<uint8_t>(colour.b * 255.0f + 0.5f);
                    p[3] = 255;
                }
        }
        Ogre::Image image;
        // The image uses these bytes in place and does not take ownership, so the buffer must
        // outlive it. The byte format fixes the order as red, green, blue, alpha on any machine.
        image.loadDynamicImage(fixture.data(), size, size, 1, Ogre::PF_BYTE_RGBA);
        Ogre::TextureManager::getSingleton().loadImage("HealthFixture", "General", image);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("HealthFixture", "General");
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass->setDepthWriteEnabled(false);
        // Without filtering, a pixel takes the colour of one texel and neighbouring cells cannot
        // mix.
        pass->createTextureUnitState("HealthFixture")->setTextureFiltering(Ogre::TFO_NONE);
    }

    GuiWindowRig rig;
    bool shaders = false;
    std::unique_ptr<IndicatorScene> scene;
    Spaceship ship;
    std::unique_ptr<SpaceUnitVisual> visual;
    std::unique_ptr<EngineGlow> glow;
    std::unique_ptr<HealthIndicator> health;
    std::vector<uint8_t> fixture;
};

TEST_F(ShipIndicatorWindowTest, TheGlowIsAboutFourTimesLongerAtFullSpeedThanAtAQuarter)
{
    DefinitionGroup<ExhaustPoint> exhausts("humans/EngineGlow", true);
    auto* point = new ExhaustPoint();
    // Well to the left of the hull, whose edge is at -1, so the glow can be measured without the
    // white cube.
    point->x = -6.0f;
    point->size = 2;
    exhausts.setItem(0, point);
    ship.topSpeed = 100.0f;
    // Set before the glow is built: the first picture is taken without a call to update, so the
    // constructor must already size the glow for a quarter of the top speed.
    ship.velocity = 25.0f;
    glow = std::make_unique<EngineGlow>(&exhausts, visual.get(), visual->getNode(), scene->getSceneManager());
    ASSERT_EQ("humans/EngineGlow", glow->getBillboardSet()->getMaterialName()) << "the shipped material must load";
    // The row through the exhaust, left of the cube.
    const int row = pixelOf(Ogre::Vector3(-6.0f, 0.0f, 0.0f)).second;
    // Counting stops one unit short of the hull, which would otherwise add the same number of
    // bright pixels to both pictures and push the ratio towards one.
    const int end = pixelOf(Ogre::Vector3(-2.0f, 0.0f, 0.0f)).first;
    rig.renderAndRead("ShipIndicatorWindowTest-quarter.png");
    const int quarter = litRun(row, end);
    ship.velocity = 100.0f;
    glow->update();
    rig.renderAndRead("ShipIndicatorWindowTest-full.png");
    const int full = litRun(row, end);
    // Stops the test before the division below: a count of zero has no ratio, and with a handful
    // of pixels one more or less would distort it.
    ASSERT_GT(quarter, 5) << "a quarter-speed glow must show";
    // Accepts ratios from 3.2 to 4.8, which leaves room for soft edges: 20 and 75 pixels give 3.75
    // and pass.
    EXPECT_NEAR(4.0, static_cast<double>(full) / quarter, 0.8) << full << " against " << quarter << " pixels";
}

TEST_F(ShipIndicatorWindowTest, AHealthBarAtHalfHullShowsCellSix)
{
    makeFixtureMaterial();
    // Made under the indicator's own set name and before the indicator, so that the bars are drawn
    // with the fixture material.
    Ogre::BillboardSet* set = scene->getSceneManager()->createBillboardSet(HealthIndicator::BILLBOARD_SET);
    set->setMaterialName("HealthFixture", "General");
    scene->getSceneManager()->getRootSceneNode()->attachObject(set);
    ship.hitpointsmax = 100;
    ship.hitpoints = 50;  // no shield: its bar shows the clear rectangle
    visual->getNode()->setPosition(0.0f, 3.15f, 0.0f);  // the bars at y = 3
    health = std::make_unique<HealthIndicator>(visual.get(), scene->getSceneManager());
    health->create();
    rig.renderAndRead("ShipIndicatorWindowTest-health.png");
    // Inside the bar, beside the cube that stands in front of its middle.
    const std::pair<int, int> at = pixelOf(Ogre::Vector3(1.6f, 3.0f, 0.0f));
    // The ship's node was raised, so the cube now covers x from -1 to 1 in front of the bar. At x
    // = 1.6 the bar is in plain view.
    const std::vector<int> rgb = rig.at(at.first, at.second);
    const Ogre::ColourValue expected = cellColour(6);
    // The expected colour is 60, 50, 195. A tolerance of 12 allows for rounding in drawing, yet is
    // far smaller than the gap to any other cell's colour.
    EXPECT_NEAR(rgb[0], expected.r * 255.0f, 12.0f);
    EXPECT_NEAR(rgb[1], expected.g * 255.0f, 12.0f);
    EXPECT_NEAR(rgb[2], expected.b * 255.0f, 12.0f);
}

} // namespace
