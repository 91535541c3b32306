// A shipped explosion on a real window under Xvfb: an "Impact" at the centre of a scene's view brightens the
// centre, and once its system reports that it stopped the centre shows the background again and the effect
// is dead. Time is stepped by the test (each frame advances the system by a fixed step).
#include "gui/window/GuiWindowRig.h"

#include <OgreCamera.h>
#include <OgreParticleSystem.h>
#include <OgreSceneNode.h>

#include "app/ShaderSystemSetup.h"
#include "scene/ParticleEffect.h"
#include "scene/ParticleLayerSystem.h"
#include "scene/Scene.h"
#include "ships/ExplosionTemplate.h"

namespace {

// A view of the origin from 10 units down +Z: an impact is about half a unit wide, as the hulls it lights
// are a few units long.
class EffectScene : public Scene {
public:
    explicit EffectScene(Ogre::Root* root) : Scene(root, nullptr, 2)
    {
        makeSceneManager("ParticleWindowTest");
        createCamera();
    }
    ~EffectScene() override { removeViewport(); }
    Ogre::Camera* createCamera() override
    {
        Ogre::Camera* camera = getSceneManager()->createCamera("Camera");
        camera->setNearClipDistance(0.1f);
        camera->setQueryFlags(0);
        Ogre::SceneNode* node = getSceneManager()->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 10));
        node->attachObject(camera);
        setCamera(camera, node);
        createViewport(0, 0.0f, 0.0f, 1.0f, 1.0f);
        return camera;
    }
};

class ParticleWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiWindowRig::Options options;
        options.name = "ParticleWindowTest";
        options.logFile = "ParticleWindowTest.log";
        options.width = 640;
        options.height = 360;
        const std::string content = VR_CONTENT_DIR;
        options.locations = {{"/usr/share/OGRE/Media/RTShaderLib/GLSL", "SHADERS"},
                             {"/usr/share/OGRE/Media/ShadowVolume", "SHADERS"},
                             {content + "/media/textures/scene", "TEXTURES_SCENE_GENERAL"},
                             {content + "/media/particles", "PARTICLES"},
                             {content + "/media/textures/scene", "PARTICLES"}};
        if (!rig.open(options))
            return; // skipped without a display, or failed
        ASSERT_TRUE(ShaderSystemSetup::initialise());
        shaders = true;
        rig.window->removeAllViewports(); // the scene's own viewport takes the window
        setGuiRenderWindow(rig.window);
        scene = std::make_unique<EffectScene>(rig.root);
        ASSERT_NE(scene->getViewport(), nullptr);
    }
    void TearDown() override
    {
        effect.reset();
        scene.reset();
        setGuiRenderWindow(nullptr);
        if (shaders)
            ShaderSystemSetup::shutdown();
        rig.close();
    }

    // The mean brightness (0 to 255) of a square of the given half size around the window's centre.
    double centreBrightness(int half) const
    {
        double sum = 0.0;
        int count = 0;
        for (int y = 180 - half; y <= 180 + half; ++y)
            for (int x = 320 - half; x <= 320 + half; ++x) {
                const std::vector<int> rgb = rig.at(x, y);
                sum += (rgb[0] + rgb[1] + rgb[2]) / 3.0;
                ++count;
            }
        return sum / count;
    }

    GuiWindowRig rig;
    bool shaders = false;
    std::unique_ptr<EffectScene> scene;
    ExplosionTemplate impact;
    std::unique_ptr<ParticleEffect> effect;
};

TEST_F(ParticleWindowTest, ImpactBrightensTheCentreAndLeavesTheBackgroundOnceStopped)
{
    impact.id = "Humans/Explosion/Impact";
    impact.particleSystemNameHigh = "Particles.Explosion.Impact.High";
    impact.scale = 0.8f;
    effect = std::make_unique<ParticleEffect>(impact, ParticleEffect::LOD_HIGH, scene->getSceneManager());
    ASSERT_NE(effect->getSystem(), nullptr) << "the shipped system must load";
    effect->attachToNode(scene->getSceneManager()->getRootSceneNode());

    rig.renderAndRead("ParticleWindowTest-before.png");
    const double background = centreBrightness(20);

    effect->start();
    Ogre::ParticleSystem* system = effect->getSystem()->getSystem();
    const float step = 0.02f;
    for (int frame = 0; frame < 5; ++frame)
        system->_update(step);
    rig.renderAndRead("ParticleWindowTest-burst.png");
    EXPECT_GT(centreBrightness(20), background + 20.0) << "the impact must light up the centre";
    ParticleLayerSystem::checkAll();
    EXPECT_FALSE(effect->isDead()) << "still burning";

    // On until the system reports that it has stopped (bounded: the shipped impact lasts under a second).
    int frames = 0;
    for (; frames < 500 && !effect->isDead(); ++frames) {
        system->_update(step);
        ParticleLayerSystem::checkAll();
    }
    EXPECT_TRUE(effect->isDead());
    EXPECT_EQ(system->getNumParticles(), 0u);
    EXPECT_LT(frames * step, 2.0f);
    rig.renderAndRead("ParticleWindowTest-after.png");
    EXPECT_NEAR(centreBrightness(20), background, 1.0);
    const std::vector<int> centre = rig.at(320, 180);
    // The scene's background colour (0.02, 0.03, 0.08).
    EXPECT_NEAR(centre[0], 5, 2);
    EXPECT_NEAR(centre[1], 8, 2);
    EXPECT_NEAR(centre[2], 20, 2);
}

} // namespace
