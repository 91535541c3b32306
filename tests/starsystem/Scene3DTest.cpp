// The star-system scene on a headless engine root: the build, the distance rule, the sun's glow with its
// flare, the visual factory, battle events, pooled effects and pausing, the console's "shadow" command and
// the teardown.
#include <gtest/gtest.h>

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>

#include "core/ObjectEventMessage.h"
#include "core/SceneType.h"
#include "gamedata/Asteroid.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/ConsoleSink.h"
#include "scene/NamedNode.h"
#include "gamedata/Stargate.h"
#include "scene/StargateVisual.h"
#include "scene/VisualEventMessage.h"
#include "starsystem/AsteroidVisual.h"
#include "starsystem/LensFlare.h"
#include "Scene3DWorld.h"

namespace {

// Adds nothing of its own; it gives these tests their suite name on the shared world, where no
// scene exists until a test calls build().
class Scene3DTest : public Scene3DWorld {};

// The console as the scene sees it: the lines it prints.
struct RecordingConsole : ConsoleSink {
    // Lines printed before this object exists are not recorded. The destructor unregisters by
    // pointer, so later output cannot reach a dead object.
    RecordingConsole() { ConsoleSink::registerSink("Console", this); }
    ~RecordingConsole() override { ConsoleSink::unregisterSink(this); }
    void addLine(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};

TEST_F(Scene3DTest, BuildsTheSystemsSceneManagerWithSunSetsAndCamera)
{
    Scene3D& view = build();
    Ogre::SceneManager* manager = view.getSceneManager();
    ASSERT_NE(manager, nullptr);
    // Manager and camera are named after the system number that build() passes in, here 1.
    EXPECT_EQ(manager->getName(), "Starsystem1");
    EXPECT_EQ(view.getViewType(), STARSYSTEM);
    EXPECT_EQ(view.getStarsystem(), 1);
    for (const char* set :
         {"SunGlow", "SunDisc", "PlanetOrbitRadius", "PlanetSensorRadius", "HighlightRadius", "SelectedRadius",
          "HealthIndicators"})
        EXPECT_TRUE(manager->hasBillboardSet(set)) << set;
    EXPECT_EQ(manager->getBillboardSet("SunDisc")->getRenderQueueGroup(), Scene3D::SUN_DISC_QUEUE);
    EXPECT_EQ(manager->getBillboardSet("SunGlow")->getRenderQueueGroup(), Scene3D::SUN_GLOW_QUEUE);
    for (const char* node : {"nodes/sun", "planetOrbits", "beams", "FlareNode"})
        EXPECT_TRUE(manager->hasSceneNode(node)) << node;
    EXPECT_TRUE(manager->hasCamera("Camera/Starsystem1"));
    EXPECT_EQ(view.getCamera()->getFarClipDistance(), 20000.0f);
    // Flags of 0 match no query mask, so a scene query cannot return the camera.
    EXPECT_EQ(view.getCamera()->getQueryFlags(), 0u);
    // A system without a sky box material of its own shows the default one.
    EXPECT_EQ(view.getSkyBox(), Scene3D::DEFAULT_SKYBOX);
    EXPECT_TRUE(logHas("sky box material"));
}

TEST_F(Scene3DTest, ABattleSceneIsOfTypeBattle)
{
    Scene3D& view = build(true);
    EXPECT_EQ(view.getViewType(), BATTLE);
    EXPECT_TRUE(view.isBattle());
}

// The world sets the hide distance to 1000 at scene scale 1, and shipAt() measures from the camera
// at the origin, so 999, 1000 and 1000.5 lie inside, on and just outside the border.
TEST_F(Scene3DTest, ShipsBeyondTheHideDistanceGoAndComeBackAnnouncedOnlyOnChanges)
{
    Scene3D& view = build();
    std::vector<HandledCall> calls;
    RecordingReceiver events("events", calls);
    view.getSceneEventDispatcher().addReceiver(&events, false);
    ShipVisual* inside = shipAt(10, 999.0f);
    ShipVisual* at = shipAt(11, 1000.0f);
    ShipVisual* beyond = shipAt(12, 1000.5f);
    view.update(0.05f, &data);
    EXPECT_TRUE(inside->isVisible());
    EXPECT_TRUE(at->isVisible()) << "a ship exactly at the distance is shown";
    EXPECT_FALSE(beyond->isVisible());
    // One message for three ships: the two that stay in sight count as unchanged and are not
    // announced.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, Scene3D::CHANNEL_HIDDEN);
    EXPECT_EQ(calls[0].typeId, 216);
    view.update(0.05f, &data);
    EXPECT_EQ(calls.size(), 1u) << "no change, no announcement";
    // Unit and node move together, just as shipAt() places them, so the match's position and the
    // drawn one agree at the next distance check.
    beyond->getSpaceUnit()->position = Ogre::Vector3(10.0f, 0.0f, 0.0f);
    beyond->getNode()->setPosition(10.0f, 0.0f, 0.0f);
    view.update(0.05f, &data);
    EXPECT_TRUE(beyond->isVisible());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].channel, Scene3D::CHANNEL_SHOWN);
}

TEST_F(Scene3DTest, TheGlowFadesInAtFourAndOutAtEightPerSecondClampedAndTheFlareFollows)
{
    Scene3D& view = build();
    Ogre::Billboard* glow = view.getSceneManager()->getBillboardSet("SunGlow")->getBillboard(0);
    LensFlare* flare = view.getLensFlare();
    // Each updateSunGlow() call moves the intensity by rate times last frame time: 8 * 0.1 = 0.8
    // down without sun fragments, 4 * 0.1 = 0.4 up with them. Setting the time by hand gives known
    // steps without running a frame.
    view.setLastFrameTime(0.1f);
    view.setSunFragments(0);
    view.updateSunGlow();
    EXPECT_FLOAT_EQ(view.getSunGlowIntensity(), 0.0f) << "clamped at 0";
    EXPECT_FALSE(flare->isVisible());
    view.setSunFragments(12);
    // 0.4, 0.8, then 1.2 cut to 1.0, where the fourth call stays.
    const float expected[] = {0.4f, 0.8f, 1.0f, 1.0f};
    for (float value : expected) {
        view.updateSunGlow();
        EXPECT_NEAR(view.getSunGlowIntensity(), value, 1e-5f);
    }
    EXPECT_TRUE(flare->isVisible());
    EXPECT_FLOAT_EQ(glow->getColour().r, 1.0f);
    EXPECT_FLOAT_EQ(glow->getColour().a, 1.0f);
    // Gone within an eighth of a second.
    view.setSunFragments(0);
    // 8 * 0.0625 = 0.5, so two calls take the glow from 1.0 to 0.
    view.setLastFrameTime(0.0625f);
    view.updateSunGlow();
    EXPECT_NEAR(view.getSunGlowIntensity(), 0.5f, 1e-5f);
    // The flare is already off while the glow still stands at 0.5, so it does not wait for the
    // fade to end.
    EXPECT_FALSE(flare->isVisible());
    view.updateSunGlow();
    EXPECT_FLOAT_EQ(view.getSunGlowIntensity(), 0.0f);
    EXPECT_FLOAT_EQ(glow->getColour().g, 0.0f);
}

TEST_F(Scene3DTest, TheFactoryMakesVisualsByKindOnlyForUnitsOfTheSystemWithoutOne)
{
    Scene3D& view = build();
    struct Case {
        int32_t kind;
        int32_t location;
        bool made;
    };
    // The scene shows system 1, so a gate, asteroid or ship is made with location 1 and refused
    // with location 2. A star system and a camera dummy get no visual even with location 1.
    const Case cases[] = {{SPACEUNIT_STARGATE, 1, true},    {SPACEUNIT_ASTEROID, 1, true},
                          {SPACEUNIT_STARGATE, 2, false},   {SPACEUNIT_ASTEROID, 2, false},
                          {SPACEUNIT_SPACESHIP, 1, true},   {SPACEUNIT_SPACESHIP, 2, false},
                          {SPACEUNIT_STRUCTURE, 1, true},   {SPACEUNIT_STARSYSTEM, 1, false},
                          {SPACEUNIT_CAMERA_DUMMY, 1, false}};
    // Ids run with the rows from 100, so the first gate is 100 and the first asteroid 101; the
    // checks after the loop rely on that order.
    int32_t id = 100;
    for (const Case& c : cases) {
        SpaceUnit* made = nullptr;
        // Gates and asteroids need objects of their own classes, while unit() makes a plain
        // SpaceUnit. Each unit joins the match before the factory sees it.
        if (c.kind == SPACEUNIT_STARGATE) {
            made = new Stargate(SpaceUnit(id, SPACEUNIT_STARGATE, -1, c.location, LOCATION_STARSYSTEM,
                                          Ogre::Vector3(50.0f, 0.0f, 0.0f)),
                                -1, "");
            data.addSpaceUnit(made, false);
        } else if (c.kind == SPACEUNIT_ASTEROID) {
            made = new Asteroid(id, c.location, ResourceSet());
            data.addSpaceUnit(made, false);
        } else {
            made = unit(id, c.kind, c.location);
        }
        void* visual = view.createUnitVisual(made);
        EXPECT_EQ(visual != nullptr, c.made) << "kind " << c.kind << " in system " << c.location;
        if (c.made)
            EXPECT_EQ(view.createUnitVisual(made), nullptr) << "a unit with a visual gets no second one";
        ++id;
    }
    EXPECT_NE(view.findObject(100), nullptr) << "the gate's visual is one of the scene's objects";
    // The asteroid in system 2 was refused and the repeated call for unit 101 added nothing, so
    // one entry remains.
    ASSERT_EQ(view.getAsteroidVisuals().size(), 1u);
    EXPECT_EQ(data.getSpaceUnit(101)->getVisual(), view.getAsteroidVisuals()[0].second);
    // The asteroid's visual goes with the scene, before its scene manager.
    scene.reset();
    // The unit outlives the scene, so its pointer to the visual has to be cleared or it would
    // dangle.
    EXPECT_EQ(data.getSpaceUnit(101)->getVisual(), nullptr);
}

TEST_F(Scene3DTest, ALockedGateStaysInSightWithTheLockedLookAndOnlyItsHiddenSetHidesIt)
{
    Scene3D& view = build();
    auto* gate = new Stargate(SpaceUnit(60, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO),
                              -1, "");
    data.addSpaceUnit(gate, false);
    ASSERT_NE(view.createUnitVisual(gate), nullptr);
    auto* visual = dynamic_cast<StargateVisual*>(view.findObject(60));
    ASSERT_NE(visual, nullptr);
    struct Case {
        bool lock;
        bool visible;
        // Expected visibility, which follows the visible flag in every row, whatever the lock
        // says.
        bool shown;
        // Expected look, which follows the lock flag even while the gate is hidden.
        bool lockedLook;
    };
    // As the lock messages for the local faction 0 come in, one after another.
    const Case cases[] = {{true, true, true, true},
                          {false, true, true, false},
                          {true, false, false, true},
                          {false, false, false, false},
                          {false, true, true, false}};
    for (const Case& c : cases) {
        // The visible flag is handed to the gate alone, and setStargateLook() gets just the id and
        // the lock, so the gate is set first for the visual to end up with both.
        gate->setLockedForFaction(0, c.lock, c.visible);
        view.setStargateLook(60, c.lock);
        EXPECT_EQ(visual->isVisible(), c.shown) << "lock " << c.lock << " visible " << c.visible;
        EXPECT_EQ(visual->hasLockedLook(), c.lockedLook) << "lock " << c.lock << " visible " << c.visible;
    }
    // Another faction's lock leaves the local faction's look alone.
    gate->setLockedForFaction(1, true, true);
    view.setStargateLook(60, false);
    EXPECT_TRUE(visual->isVisible());
    EXPECT_FALSE(visual->hasLockedLook());
}

TEST_F(Scene3DTest, BattleEventsAreRepeatedOnEveryChannelAndChannelsZeroTwoAndTenAct)
{
    Scene3D& view = build(true);
    std::vector<HandledCall> calls;
    RecordingReceiver events("events", calls);
    view.getSceneEventDispatcher().addReceiver(&events, false);
    MessageReceiver* effects = view.getBattleReceiver(1);
    ASSERT_NE(effects, nullptr);
    ShipVisual* ship = shipAt(10, 10.0f);
    // Unit 10 is the ship and 9999 belongs to no unit here. Channel 10 gets the ship's id and
    // levels it up; the other ten channels get the unknown id, and just one of them logs the beam
    // error.
    for (int channel = 0; channel <= 10; ++channel) {
        IntMessage event(216, -1, -1, channel == 10 ? 10 : 9999);
        event.channel = channel;
        effects->handleMessage(event);
    }
    // Even an id that cannot be resolved is passed on to the listeners, one message per channel in
    // sending order.
    ASSERT_EQ(calls.size(), 11u);
    for (int channel = 0; channel <= 10; ++channel)
        EXPECT_EQ(calls[size_t(channel)].channel, channel);
    EXPECT_EQ(ship->levelUps, 1);
    EXPECT_EQ(logCount("Scene3D: Error: Beam from unknown interobject 9999"), 1);
    // Channel 0: a unit appeared.
    Stargate* gate = new Stargate(SpaceUnit(50, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO),
                                  -1, "");
    data.addSpaceUnit(gate, false);
    ObjectEventMessage appeared(gate);
    appeared.channel = 0;
    effects->handleMessage(appeared);
    EXPECT_NE(view.findObject(50), nullptr);
}

TEST_F(Scene3DTest, TheClockReceiverResetsTheSceneTimeOnChannelOne)
{
    Scene3D& view = build(true);
    view.update(0.5f, &data);
    EXPECT_FLOAT_EQ(view.getSceneTime(), 0.5f);
    IntMessage tick(216);
    tick.channel = 2;
    // Receiver 0 is the clock's, unlike receiver 1, which takes the effects. Channel 2 leaves the
    // time alone, so the reset depends on the channel and not on the message's type.
    view.getBattleReceiver(0)->handleMessage(tick);
    EXPECT_FLOAT_EQ(view.getSceneTime(), 0.5f);
    tick.channel = 1;
    view.getBattleReceiver(0)->handleMessage(tick);
    EXPECT_FLOAT_EQ(view.getSceneTime(), 0.0f);
}

TEST_F(Scene3DTest, DeadPooledEffectsAreStoppedAndPushedBackOnlyWithoutOwnerNeverDeleted)
{
    Scene3D& view = build(true);
    std::vector<std::string> free, owned;
    const int owner = 1;
    // Each effect writes to its own log. The owner's address is what counts, not the value behind
    // it: non-null marks the effect as held, null as free to go back to the pool.
    RecordedEffect loose(free), held(owned, &owner);
    view.addPooledEffect(&loose);
    view.addPooledEffect(&held);
    EXPECT_EQ(free, std::vector<std::string>({"start"}));
    view.update(0.05f, &data);
    EXPECT_EQ(free, std::vector<std::string>({"start", "update"}));
    loose.dead = held.dead = true;
    view.update(0.05f, &data);
    // The dead check comes ahead of the update: this frame adds "stop" and "pool" but no second
    // "update".
    EXPECT_EQ(free, std::vector<std::string>({"start", "update", "stop", "pool"}));
    // The held effect is stopped and dropped from the scene's list as well, but it is not pushed
    // back.
    EXPECT_EQ(owned, std::vector<std::string>({"start", "update", "stop"}));
    EXPECT_TRUE(view.getPooledEffects().empty());
    // Both live on (they are the test's): the scene deleted neither.
}

TEST_F(Scene3DTest, PausingPausesObjectsLiveEffectsAndBeamsButNotRockets)
{
    Scene3D& view = build(true);
    std::vector<std::string> log;
    RecordedEffect effect(log);
    view.addPooledEffect(&effect);
    auto* rocket = new CountedEffect();
    auto* beam = new CountedEffect();
    view.addRocket(rocket);
    view.addBeam(beam);
    ShipVisual* ship = shipAt(10, 10.0f);
    view.pauseObjects();
    EXPECT_TRUE(ship->isPaused());
    EXPECT_TRUE(effect.isPaused());
    EXPECT_TRUE(beam->isPaused());
    EXPECT_FALSE(rocket->isPaused());
    // A paused scene still takes updates: the rocket gets its frame, while the 0.05 s are not
    // added to the scene time.
    view.update(0.05f, &data);
    EXPECT_EQ(rocket->frames, 1) << "rockets keep running";
    EXPECT_FLOAT_EQ(view.getSceneTime(), 0.0f) << "the scene's time stands while paused";
    view.resumeObjects();
    EXPECT_FALSE(ship->isPaused());
    EXPECT_FALSE(effect.isPaused());
    EXPECT_FALSE(beam->isPaused());
    // The effect and its log are locals of this test, and the teardown calls returnToPool() on a
    // live effect without owner. Ending the scene here, rather than in the fixture's destructor,
    // keeps that call from reaching a destroyed object.
    scene.reset();
}

TEST_F(Scene3DTest, TheShadowCommandSetsTheTechniqueAndAColourOnlyWithFourNumbers)
{
    Scene3D& view = build();
    Ogre::SceneManager* manager = view.getSceneManager();
    ConsoleCommandListener* console = view.getConsoleListener();
    const struct {
        const char* argument;
        Ogre::ShadowTechnique technique;
    } table[] = {// The stencil kinds ask the render system, which a headless root lacks.
                 {"texturemod", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE},
                 {"add", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE},
                 {"mod", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE},
                 {"textureadd", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE},
                 {"bogus", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE},
                 {"off", Ogre::SHADOWTYPE_NONE}};
    // The rows build on each other: each known word switches away from the technique of the row
    // before, and "bogus" has to keep what "textureadd" set.
    for (const auto& row : table) {
        // True means the command name was recognised; an unknown argument such as "bogus" still
        // counts as handled.
        EXPECT_TRUE(console->consoleCommand("shadow", {row.argument}));
        EXPECT_EQ(manager->getShadowTechnique(), row.technique) << row.argument;
    }
    const Ogre::ColourValue before = manager->getShadowColour();
    console->consoleCommand("shadow", {"color", "0.1", "0.2", "0.3"});
    EXPECT_EQ(manager->getShadowColour(), before) << "three values change nothing";
    console->consoleCommand("shadow", {"color", "0.1", "0.2", "0.3", "x"});
    EXPECT_EQ(manager->getShadowColour(), before) << "a value that is no number changes nothing";
    console->consoleCommand("shadow", {"color", "0.1", "0.2", "0.3", "0.4"});
    EXPECT_EQ(manager->getShadowColour(), Ogre::ColourValue(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(console->consoleCommand("shade", {"off"}));
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("shadow", {"mod"})) << "registered while it lives";
}

TEST_F(Scene3DTest, TheTeardownStopsSpeechReturnsFreeEffectsAndLeavesNoSceneManager)
{
    Scene3D& view = build(true);
    std::vector<HandledCall> calls;
    RecordingReceiver speech("speech", calls);
    view.getSpeechDispatcher().addReceiver(&speech, false);
    std::vector<std::string> free, owned;
    const int owner = 1;
    RecordedEffect loose(free), held(owned, &owner);
    view.addPooledEffect(&loose);
    view.addPooledEffect(&held);
    shipAt(10, 10.0f);
    scene.reset();
    // Unlike an effect that dies during a frame, a live one is returned at teardown without a
    // "stop", and the held one is not touched.
    EXPECT_EQ(free, std::vector<std::string>({"start", "pool"}));
    EXPECT_EQ(owned, std::vector<std::string>({"start"}));
    // The message is sent while the scene goes down, so the receiver has to be alive then; hence
    // the reset() inside the test.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].channel, 6);
    EXPECT_FALSE(root->hasSceneManager("Starsystem1"));
    EXPECT_FALSE(ConsoleCommandListener::offerCommand("shadow", {"off"})) << "the console listener left";
}

} // namespace

namespace {

TEST_F(Scene3DTest, TheSkyboxReloadSaysWhetherItFoundTheMaterial)
{
    Scene3D& view = build();
    RecordingConsole console;
    view.reloadSkyboxShader();
    view.setSkyBox("Skybox/Milkyway");  // unknown here: the default stays
    EXPECT_EQ(view.getSkyBox(), Scene3D::DEFAULT_SKYBOX);
    // Name and group are those the world created the material with. Once it is gone, the second
    // reload finds nothing and prints the other line.
    Ogre::MaterialManager::getSingleton().remove(Scene3D::DEFAULT_SKYBOX, Ogre::RGN_DEFAULT);
    view.reloadSkyboxShader();
    EXPECT_EQ(console.lines, std::vector<std::wstring>({L"+++ reload done", L"skybox material not found"}));
}

TEST_F(Scene3DTest, OneAsteroidFieldRadiusCircleAtATime)
{
    Scene3D& view = build();
    AsteroidField first, second;
    first.center = Ogre::Vector3(100.0f, 0.0f, 0.0f);
    second.center = Ogre::Vector3(-300.0f, 0.0f, 50.0f);
    view.setAsteroidFieldRadiusVisible(&first, true);
    // The first circle has to go before the second is made: the node's name is fixed, and OGRE
    // refuses two scene nodes of the same name in one manager.
    view.setAsteroidFieldRadiusVisible(&second, true);
    ASSERT_NE(view.getAsteroidFieldRadiusCircle(), nullptr);
    EXPECT_EQ(view.getAsteroidFieldRadiusCircle()->getNode()->getPosition(), second.center);
    EXPECT_EQ(view.getAsteroidFieldRadiusCircle()->getNode()->getName(), "nodes/asteroidfield_radius");
    view.setAsteroidFieldRadiusVisible(&second, false);
    EXPECT_EQ(view.getAsteroidFieldRadiusCircle(), nullptr);
    EXPECT_FALSE(view.getSceneManager()->hasSceneNode("nodes/asteroidfield_radius"));
}

} // namespace
