// The galaxy map of a hosted match on a real GL3+ window under Xvfb: the whole-match host (one human, one
// computer slot) plays a small disc of the fixed seed up to strategy_main, the map is built over the client's
// galaxy and drawn from the start view, and the pixels are probed where the camera projects a system the
// player knows (its sun), a lane the player may use (the known-lane colour) and a lane the player does not
// know (the background: no lane is drawn). The picture is kept in the build folder.
#include "gui/window/GuiWindowRig.h"

#include <algorithm>
#include <memory>

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "app/ShaderSystemSetup.h"
#include "core/Globals.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "network/GamePhase.h"
#include "scene/ScreenProjection.h"
#include "scene/galaxymap/GalaxyMapScene.h"
#include "scene/galaxymap/StarsystemMarker.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class GalaxyMapWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiWindowRig::Options options;
        options.name = "GalaxyMapWindowTest";
        options.logFile = "GalaxyMapWindowTest.log";
        options.width = WIDTH;
        options.height = HEIGHT;
        const std::string content = VR_CONTENT_DIR;
        // The content's groups the map draws from, as resources.cfg lays them out.
        options.locations = {{"/usr/share/OGRE/Media/RTShaderLib/GLSL", "SHADERS"},
                             {"/usr/share/OGRE/Media/ShadowVolume", "SHADERS"},
                             {content + "/media/textures/scene", "TEXTURES_SCENE_GENERAL"},
                             {content + "/media/materials/scene", "TEXTURES_SCENE_GENERAL"},
                             {content + "/media/models/general", "MODELS_GENERAL"}};
        if (!rig.open(options))
            return; // skipped without a display, or failed
        ASSERT_TRUE(ShaderSystemSetup::initialise());
        shaders = true;
        rig.window->removeAllViewports(); // the map's own viewport takes the window
        setGuiRenderWindow(rig.window);
        ASSERT_TRUE(environment.setUp()) << environment.error();
    }
    void TearDown() override
    {
        if (!rig.isOpen())
            return; // SetUp stopped before the window: nothing else was made
        scene.reset();
        host.reset();
        environment.tearDown();
        setGuiRenderWindow(nullptr);
        if (shaders)
            ShaderSystemSetup::shutdown();
        rig.close();
    }

    // The brightest pixel (by its channel sum) within the radius around the point.
    Rgb brightestAround(std::pair<int, int> at, int radius) const
    {
        Rgb best;
        for (int y = std::max(0, at.second - radius); y <= std::min(HEIGHT - 1, at.second + radius); ++y)
            for (int x = std::max(0, at.first - radius); x <= std::min(WIDTH - 1, at.first + radius); ++x) {
                const std::vector<int> p = rig.at(x, y);
                if (p[0] + p[1] + p[2] > best.r + best.g + best.b)
                    best = {p[0], p[1], p[2]};
            }
        return best;
    }
    static bool onScreen(std::pair<int, int> at)
    {
        return at.first >= 12 && at.first < WIDTH - 12 && at.second >= 12 && at.second < HEIGHT - 12;
    }
    Ogre::Vector3 markerAt(int32_t system) const { return scene->getMarker(system)->getPosition(); }
    Ogre::Vector3 midpoint(const Starlane& lane) const { return (markerAt(lane.from) + markerAt(lane.to)) * 0.5f; }

    GuiWindowRig rig;
    bool shaders = false;
    E2eEnvironment environment;
    std::unique_ptr<E2eHost> host;
    std::unique_ptr<GalaxyMapScene> scene;
};

TEST_F(GalaxyMapWindowTest, TheStartViewShowsAKnownSunAKnownLaneAndNoUnknownLane)
{
    host = std::make_unique<E2eHost>(environment);
    E2eLobbySetup setup;
    setup.humanSlots = 1;
    setup.computerSlots = 1;
    setup.galaxyType = 2; // disc
    setup.galaxySize = 1; // small: a tiny disc has two systems and one lane, which both players know
    ASSERT_TRUE(host->host("galaxy-map", setup)) << host->error();
    ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
    host->pressReadyButton();
    ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
    GameData* data = host->getClientGameData();
    const Faction* local = host->getLocalFaction();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(local, nullptr);

    // As the application builds it for the match, from the start view.
    scene = std::make_unique<GalaxyMapScene>(rig.root, data);
    scene->build();
    ASSERT_NE(scene->createCamera(), nullptr);
    scene->getCameraNode()->setPosition(0.0f, 2000.0f, 400.0f);
    scene->getCameraNode()->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    ASSERT_NE(scene->getViewport(), nullptr);
    rig.renderAndRead(); // the first frame compiles the shaders
    rig.renderAndRead("galaxymap-start-view.png");
    const Ogre::Camera* camera = scene->getCamera();

    // A sun of a system the player has explored: its white-hot core.
    ASSERT_FALSE(local->exploredStarsystems.empty());
    const int32_t known = *local->exploredStarsystems.begin();
    ASSERT_NE(scene->getMarker(known), nullptr);
    const std::pair<int, int> sun = projectToScreen(markerAt(known), camera);
    ASSERT_TRUE(onScreen(sun)) << sun.first << ", " << sun.second;
    const Rgb core = brightestAround(sun, 2);
    EXPECT_GT(std::min({core.r, core.g, core.b}), 200) << core.r << " " << core.g << " " << core.b;

    // A lane with one explored end is drawn in the known-lane colour; one with none is not drawn: the
    // picture there is the one without any lane. Midpoints clear of every sun, so no corona is measured.
    const std::vector<unsigned char> withLanes = rig.pixels;
    scene->getStarlanesNode()->setVisible(false);
    rig.renderAndRead("galaxymap-without-lanes.png");
    const std::vector<unsigned char> withoutLanes = rig.pixels;
    const Starlane* knownLane = nullptr;
    const Starlane* unknownLane = nullptr;
    for (const auto& entry : data->getGalaxy()->getStarlanes()) {
        const Starlane* lane = entry.second;
        if (!lane || !scene->getMarker(lane->from) || !scene->getMarker(lane->to))
            continue;
        const std::pair<int, int> middle = projectToScreen(midpoint(*lane), camera);
        bool clear = onScreen(middle);
        for (const auto& marker : scene->getMarkers()) {
            const std::pair<int, int> other = projectToScreen(marker.second->getPosition(), camera);
            clear = clear && std::abs(other.first - middle.first) + std::abs(other.second - middle.second) > 12;
        }
        if (!clear)
            continue;
        if (!knownLane && lane->chainIndex != -1 && lane->chainIndex % 2 == 1)
            knownLane = lane;
        if (!unknownLane && lane->chainIndex == -1 && !local->canUseStarlane(*lane))
            unknownLane = lane;
    }
    ASSERT_NE(knownLane, nullptr) << "the disc has a known lane in view";
    ASSERT_NE(unknownLane, nullptr) << "the disc has an unknown lane in view: " << scene->getMarkers().size()
                                    << " systems, " << data->getGalaxy()->getStarlanes().size() << " lanes";
    // The largest change the lanes make around a point (the lane is dashed: the largest lies on a dash).
    const auto laneAround = [&](std::pair<int, int> at) {
        Rgb best;
        for (int y = at.second - 4; y <= at.second + 4; ++y)
            for (int x = at.first - 4; x <= at.first + 4; ++x) {
                const size_t i = (static_cast<size_t>(y) * WIDTH + x) * 4;
                const Rgb added{withLanes[i] - withoutLanes[i], withLanes[i + 1] - withoutLanes[i + 1],
                                withLanes[i + 2] - withoutLanes[i + 2]};
                if (added.r + added.g + added.b > best.r + best.g + best.b)
                    best = added;
            }
        return best;
    };
    const Ogre::ColourValue laneColour = Globals::getSingleton()->getColourValue("hudColors", "knownStarlane");
    const Rgb lane = laneAround(projectToScreen(midpoint(*knownLane), camera));
    const auto near = [](int value, float wanted) { return std::abs(value - static_cast<int>(wanted * 255)) < 50; };
    EXPECT_TRUE(near(lane.r, laneColour.r) && near(lane.g, laneColour.g) && near(lane.b, laneColour.b))
        << lane.r << " " << lane.g << " " << lane.b;
    const Rgb none = laneAround(projectToScreen(midpoint(*unknownLane), camera));
    EXPECT_EQ(none.r + none.g + none.b, 0) << none.r << " " << none.g << " " << none.b;
}

} // namespace
