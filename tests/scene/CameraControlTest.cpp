// The camera control on a headless root: the wheel, pans by keys, edges and drags, orbits, zoom to the cursor
// and to the look-at point, flights, turns, the limits of the map, the parameter sets and their faults, the
// camera events and sounds, and the console's pan speed. Input goes through the input core on a fake clock.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraWorld.h"
#include "audio/SoundMessage.h"
#include "core/CameraMessage.h"
#include "core/KeyMessage.h"
#include "core/SceneType.h"
#include "gamedata/ConsoleSink.h"
#include "missions/Mission.h"
#include "scene/CameraGeometry.h"
#include "scene/ScreenProjection.h"

namespace {

const Ogre::Vector3 kHigh(0.0f, 1000.0f, 1000.0f);

class CameraControlTest : public CameraWorld {
protected:
    // Camera events and sounds as they go out.
    void record()
    {
        camera().getCameraEvents().addReceiver(&events, false);
        camera().getSoundDispatcher().addReceiver(&sounds, false);
    }
    std::vector<const CameraMessage*> eventsOn(int channel) const
    {
        std::vector<const CameraMessage*> found;
        for (const auto& message : events.messages)
            if (message->channel == channel)
                found.push_back(dynamic_cast<const CameraMessage*>(message.get()));
        return found;
    }
    std::vector<const SoundMessage*> soundsOn(int channel) const
    {
        std::vector<const SoundMessage*> found;
        for (const auto& message : sounds.messages)
            if (message->channel == channel)
                found.push_back(dynamic_cast<const SoundMessage*>(message.get()));
        return found;
    }
    float elevation() { return cameraElevation(camera().getLookAtPoint() - camera().getPosition()); }

    KeepingReceiver events;
    KeepingReceiver sounds;
};

TEST_F(CameraControlTest, TheWheelAddsTurnsOneWayAndATurnTheOtherWayReplacesTheAmount)
{
    open(GALAXY_MAP, kHigh, Ogre::Vector3::ZERO);
    input.mouseMoved(0, 0, 120);
    input.mouseMoved(0, 0, 120);
    EXPECT_FLOAT_EQ(camera().getPendingZoom(), 240.0f);
    input.mouseMoved(0, 0, -120);
    EXPECT_FLOAT_EQ(camera().getPendingZoom(), -120.0f);
    // A plain move is no wheel event.
    input.mouseMoved(5, 0, 0);
    EXPECT_FLOAT_EQ(camera().getPendingZoom(), -120.0f);
}

TEST_F(CameraControlTest, PanSpeedGrowsWithTheDistanceToTheLookAtPoint)
{
    // Full pan velocity at once, so one frame shows the speed.
    useCameraGlobals({{"cameraPanRate", "0"}});
    float travelled[2] = {0.0f, 0.0f};
    const float heights[2] = {500.0f, 1000.0f};
    for (int i = 0; i < 2; ++i) {
        open(STARSYSTEM, Ogre::Vector3(0.0f, heights[i], 1.0f), Ogre::Vector3::ZERO);
        step(0.0f);
        const Ogre::Vector3 before = camera().getPosition();
        input.keyPressed(0xCD); // right
        step(0.1f);
        input.keyReleased(0xCD);
        travelled[i] = camera().getPosition().distance(before);
    }
    EXPECT_GT(travelled[0], 0.0f);
    EXPECT_NEAR(travelled[1], 2.0f * travelled[0], travelled[0] * 0.01f);
}

TEST_F(CameraControlTest, TheScreenEdgePansUnlessBothButtonsAreHeld)
{
    struct Case {
        bool bothButtons;
        bool pans;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
        step(0.0f);
        moveCursorTo(0, 360);
        if (c.bothButtons) {
            input.mousePressed(0);
            input.mousePressed(1);
        }
        const Ogre::Vector3 before = camera().getPosition();
        step(0.1f, 3);
        EXPECT_EQ(camera().getPosition().distance(before) > 1.0f, c.pans) << c.bothButtons;
        EXPECT_EQ(camera().isPanActive(), c.pans) << c.bothButtons;
        if (c.bothButtons) {
            input.mouseReleased(0);
            input.mouseReleased(1);
        }
        moveCursorTo(640, 360);
    }
}

TEST_F(CameraControlTest, AnArrowKeyPansAndIsConsumed)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    step(0.0f);
    const Ogre::Vector3 before = camera().getPosition();
    KeyboardState keyboard;
    KeyMessage up(&keyboard, translateKeyCode(0xC8), 1);
    EXPECT_TRUE(input.dispatchKeyEvent(up));
    step(0.1f, 5);
    // Forward is towards the look-at point's side: -z here.
    EXPECT_LT(camera().getPosition().z, before.z - 1.0f);
    KeyMessage release(&keyboard, translateKeyCode(0xC8), 2);
    EXPECT_TRUE(input.dispatchKeyEvent(release));
    KeyMessage other(&keyboard, translateKeyCode(0x1E), 1); // A: no camera action
    EXPECT_FALSE(input.dispatchKeyEvent(other));
}

TEST_F(CameraControlTest, ACursorRayThatMeetsTheZoomPlaneBehindTheCameraZoomsToTheLookAtPoint)
{
    // A shallow view: the top row of the screen looks above the horizon.
    open(STARSYSTEM, Ogre::Vector3(0.0f, 100.0f, 1000.0f), Ogre::Vector3::ZERO);
    step(0.0f);
    moveCursorTo(640, 0);
    const Ogre::Vector3 before = camera().getPosition();
    const Ogre::Vector3 towardsLookAt = (camera().getLookAtPoint() - before).normalisedCopy();
    input.mouseMoved(0, 0, 120);
    step(0.05f);
    const Ogre::Vector3 moved = camera().getPosition() - before;
    ASSERT_GT(moved.length(), 0.1f);
    EXPECT_NEAR(moved.normalisedCopy().dotProduct(towardsLookAt), 1.0f, 1e-3f);
}

TEST_F(CameraControlTest, ZoomingTowardsTheCursorMovesTowardsThePointUnderIt)
{
    open(STARSYSTEM, Ogre::Vector3(0.0f, 1000.0f, 1.0f), Ogre::Vector3::ZERO);
    step(0.0f);
    moveCursorTo(1000, 360); // right of the centre: +x on the ground
    input.mouseMoved(0, 0, 120);
    step(0.05f);
    EXPECT_GT(camera().getPosition().x, 1.0f);
    EXPECT_LT(camera().getPosition().y, 1000.0f);
}

TEST_F(CameraControlTest, AZoomStepPastTheLookAtPointEndsAtExactlyTheSmallestDistance)
{
    useCameraGlobals({{"maxZoomSpeed", "1000000"}});
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    camera().setZoomTowardsLookAt(true);
    step(0.0f);
    input.mouseMoved(0, 0, 1200);
    step(0.1f);
    EXPECT_NEAR(camera().getPosition().distance(camera().getLookAtPoint()), 50.0f, 1e-2f);
}

TEST_F(CameraControlTest, WheelNotchesTowardsTheCursorNeverCarryTheCameraThroughItsPlane)
{
    // The star-system set the game ships (zoom speed 2000, 100 to 6000), a camera looking down at its plane
    // from afar (camera home) and from close by (the opening view over the home planet), three notches at
    // 60 and at 5 frames a second: the camera stays above the plane it zooms on, at least the smallest
    // distance from the point it looks at, and that point stays ahead of it.
    useCameraGlobals({{"maxZoomSpeed", "2000"}, {"zoomAcceleration", "4"}, {"minZoomDistance", "100"},
                      {"maxZoomDistance", "6000"}, {"cameraMaxPitchDegree", "-5"}, {"cameraMinPitchDegree", "-80"}});
    struct Case {
        Ogre::Vector3 position, point;
        int x, y;
        float dt;
    };
    const Ogre::Vector3 planet(1400.0f, 0.0f, 0.0f);
    const Case cases[] = {
        {Ogre::Vector3(0.0f, 2000.0f, 2000.0f), Ogre::Vector3::ZERO, 640, 360, 1.0f / 60.0f},
        {Ogre::Vector3(0.0f, 2000.0f, 2000.0f), Ogre::Vector3::ZERO, 640, 360, 0.2f},
        {Ogre::Vector3(0.0f, 2000.0f, 2000.0f), Ogre::Vector3::ZERO, 900, 600, 0.2f},
        {planet + Ogre::Vector3(100.0f, 47.0f, 0.0f), planet, 640, 360, 1.0f / 60.0f},
        {planet + Ogre::Vector3(100.0f, 47.0f, 0.0f), planet, 640, 360, 0.2f},
        {planet + Ogre::Vector3(100.0f, 47.0f, 0.0f), planet, 300, 500, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.position << " cursor " << c.x << "," << c.y << " dt "
                                          << c.dt);
        open(STARSYSTEM, c.position, c.point);
        step(0.0f);
        moveCursorTo(c.x, c.y);
        const float plane = camera().getLookAtPoint().y;
        for (int notch = 0; notch < 3; ++notch)
            input.mouseMoved(0, 0, 120);
        for (float t = 0.0f; t < 2.0f; t += c.dt) {
            step(c.dt);
            const Ogre::Vector3 position = camera().getPosition();
            const Ogre::Vector3 ahead = camera().getLookAtPoint() - position;
            ASSERT_GT(position.y, plane) << "at " << t << " s: " << position;
            ASSERT_GE(ahead.length(), 100.0f - 0.5f) << "at " << t << " s";
            ASSERT_GT(ahead.normalisedCopy().dotProduct(camera().getCamera()->getDerivedDirection()), 0.99f)
                << "at " << t << " s";
        }
    }
}

TEST_F(CameraControlTest, OrbitingStopsAtEightyDegreesWhateverTheSetSays)
{
    struct Case {
        int motion;
        float limit;
    } cases[] = {{-400, 80.0f}, {400, -80.0f}};
    for (const Case& c : cases) {
        open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
        step(0.0f);
        input.mousePressed(1); // right
        for (int i = 0; i < 10; ++i)
            input.mouseMoved(0, c.motion / 10, 0);
        EXPECT_TRUE(camera().hasMouseCapture());
        EXPECT_NEAR(elevation(), c.limit, 0.01f) << c.motion;
        // The look-at point and the distance stay.
        EXPECT_NEAR(camera().getPosition().distance(Ogre::Vector3::ZERO), kHigh.length(), 0.5f);
        input.mouseReleased(1);
        EXPECT_FALSE(camera().hasMouseCapture());
    }
}

TEST_F(CameraControlTest, TheLimitsHoldInFreeModeOnlyNotDuringAFlight)
{
    open(GALAXY_MAP, kHigh, Ogre::Vector3::ZERO); // galaxy radius 300: map radius 240
    const float radius = camera().getMapRadius();
    ASSERT_NEAR(radius, 240.0f, 1e-3f);
    const float farthest = camera().getParameters().maxZoomDistance;
    camera().flyTo(Ogre::Vector3(20000.0f, 0.0f, 0.0f), Ogre::Vector3(20000.0f, 1000.0f, 0.0f));
    camera().setFlySpeed(20000.0f);
    step(0.1f, 3);
    ASSERT_EQ(camera().getMode(), CameraControl::MODE_FLY);
    EXPECT_GT(camera().getDistance(), farthest + 1.0f);

    open(GALAXY_MAP, kHigh, Ogre::Vector3::ZERO);
    camera().lookAt(Ogre::Vector3(5000.0f, 0.0f, 0.0f));
    step(0.0f);
    EXPECT_NEAR(camera().getLookAtPoint().x, radius, 1e-2f);
    EXPECT_FLOAT_EQ(camera().getLookAtPoint().y, 0.1f); // the galaxy is flat
    EXPECT_LE(camera().getDistance(), farthest + 0.01f);
    // Pulled in to the largest distance from afar.
    camera().getNode()->setPosition(0.0f, 20000.0f, 0.0f);
    step(0.0f);
    EXPECT_NEAR(camera().getDistance(), farthest, 0.5f);
}

TEST_F(CameraControlTest, TheCameraKeepsOutOfTheBodiesOfTheViewAndStillLooksAtItsPoint)
{
    // A body of radius 300 (a sun) at the origin; the camera zooms at it, is put inside it, or zooms to the
    // cursor over a second body (a planet) that lies between the camera and the ground.
    struct Case {
        const char* what;
        Ogre::Vector3 start;
        Ogre::Vector3 lookAt;
        bool zoomAtLookAt;
        Ogre::Vector3 placed; // where the camera is put before the frame (zero: left where it is)
    } cases[] = {
        {"the wheel at the look-at point", kHigh, Ogre::Vector3::ZERO, true, Ogre::Vector3::ZERO},
        {"put inside", kHigh, Ogre::Vector3::ZERO, false, Ogre::Vector3(0.0f, 120.0f, 90.0f)},
        {"the wheel to the cursor", Ogre::Vector3(1500.0f, 800.0f, 1.0f), Ogre::Vector3(1500.0f, 0.0f, 0.0f), false,
         Ogre::Vector3::ZERO},
    };
    for (const Case& c : cases) {
        useCameraGlobals({{"maxZoomSpeed", "2000"}, {"minZoomDistance", "15"}});
        open(STARSYSTEM, c.start, c.lookAt);
        view->obstacles = {{Ogre::Vector3::ZERO, 300.0f}, {Ogre::Vector3(1500.0f, 300.0f, 0.0f), 200.0f}};
        camera().setZoomTowardsLookAt(c.zoomAtLookAt);
        step(0.0f);
        if (c.placed != Ogre::Vector3::ZERO) {
            camera().getNode()->setPosition(c.placed);
            step(0.0f);
        } else {
            moveCursorTo(640, 360);
            input.mouseMoved(0, 0, 2400);
        }
        // Outside every body after every frame: a zoom does not pass through one either.
        float nearest = 1e9f;
        for (int frame = 0; frame < 80; ++frame) {
            step(0.05f);
            for (const auto& body : view->obstacles)
                nearest = std::min(nearest, camera().getPosition().distance(body.centre) - body.radius);
        }
        EXPECT_GE(nearest, -0.01f) << c.what;
        // Still looking at its look-at point.
        const Ogre::Vector3 towards = (camera().getLookAtPoint() - camera().getPosition()).normalisedCopy();
        EXPECT_GT(towards.dotProduct(camera().getCamera()->getDerivedDirection()), 0.999f) << c.what;
    }
    // Without bodies the same wheel comes down to the least zoom distance.
    useCameraGlobals({{"maxZoomSpeed", "2000"}, {"minZoomDistance", "15"}});
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    camera().setZoomTowardsLookAt(true);
    step(0.0f);
    input.mouseMoved(0, 0, 2400);
    step(0.05f, 80);
    EXPECT_NEAR(camera().getPosition().distance(Ogre::Vector3::ZERO), 15.0f, 0.5f);
}

TEST_F(CameraControlTest, AFlightArrivesWithChannelOneAndIdZero)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    record();
    camera().flyTo(Ogre::Vector3(100.0f, 0.0f, 0.0f), Ogre::Vector3(100.0f, 900.0f, 900.0f));
    EXPECT_TRUE(camera().isInputLocked());
    for (int i = 0; i < 400 && camera().getMode() == CameraControl::MODE_FLY; ++i)
        step(0.02f);
    EXPECT_EQ(camera().getMode(), CameraControl::MODE_FREE);
    EXPECT_FALSE(camera().isInputLocked());
    ASSERT_EQ(eventsOn(1).size(), 1u);
    EXPECT_EQ(eventsOn(1)[0]->value, 0);
    EXPECT_FALSE(eventsOn(2).empty());
    EXPECT_LT(camera().getPosition().distance(Ogre::Vector3(100.0f, 900.0f, 900.0f)), 1.0f);
}

TEST_F(CameraControlTest, AQuarterTurnByOrbitToTakesHalfASecond)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    record();
    const Ogre::Quaternion start = camera().getNode()->getOrientation();
    const Ogre::Vector3 z = start * Ogre::Vector3::UNIT_X;
    const Ogre::Vector3 x = start * Ogre::Vector3::NEGATIVE_UNIT_Z;
    camera().orbitTo(z, x, -1.0f);
    step(0.49f);
    EXPECT_EQ(camera().getMode(), CameraControl::MODE_TURN);
    step(0.02f);
    EXPECT_EQ(camera().getMode(), CameraControl::MODE_FREE);
    ASSERT_EQ(eventsOn(1).size(), 1u);
    EXPECT_EQ(eventsOn(1)[0]->value, 0);
}

TEST_F(CameraControlTest, AMoveToAPointStopsAtTheSmallestDistanceAndReportsArrival)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    record();
    const Ogre::Vector3 target(300.0f, 1000.0f, 1000.0f);
    camera().moveTo(target);
    EXPECT_TRUE(camera().isInputLocked());
    for (int i = 0; i < 200 && camera().getMode() == CameraControl::MODE_MOVE; ++i)
        step(0.02f);
    EXPECT_EQ(camera().getMode(), CameraControl::MODE_FREE);
    EXPECT_NEAR(camera().getPosition().distance(target), 50.0f, 0.5f);
    ASSERT_EQ(eventsOn(1).size(), 1u);
    EXPECT_EQ(eventsOn(1)[0]->value, -1);
}

// A move to a place for the camera itself (a home view) ends on it: pressed again near there, it still
// brings the camera back, where a stop short of the place would not move it at all.
TEST_F(CameraControlTest, AMoveToACameraPlaceEndsOnItFromFarAndFromNear)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    const Ogre::Vector3 place(300.0f, 1000.0f, 1000.0f), point(300.0f, 0.0f, 700.0f);
    for (const Ogre::Vector3& start : {kHigh, place + Ogre::Vector3(30.0f, 0.0f, 0.0f)}) {
        camera().setPositionAndLookAt(start, Ogre::Vector3::ZERO);
        camera().startMove(place, point);
        for (int i = 0; i < 200 && camera().getMode() == CameraControl::MODE_MOVE; ++i)
            step(0.02f);
        EXPECT_EQ(camera().getMode(), CameraControl::MODE_FREE);
        EXPECT_FALSE(camera().isInputLocked());
        EXPECT_LT(camera().getPosition().distance(place), 0.5f) << start.x;
    }
}

TEST_F(CameraControlTest, ARestoredViewStandsLooksAndZoomsAsBefore)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    camera().setPositionAndLookAt(Ogre::Vector3(200.0f, 800.0f, 600.0f), Ogre::Vector3(100.0f, 0.0f, 100.0f));
    const Ogre::Vector3 position = camera().getPosition();
    const Ogre::Quaternion orientation = camera().getNode()->getOrientation();
    const Ogre::Vector3 point = camera().getLookAtPoint();
    camera().setPositionAndLookAt(Ogre::Vector3(-900.0f, 300.0f, 0.0f), Ogre::Vector3(500.0f, 0.0f, 500.0f));
    camera().restoreView(position, orientation, point);
    step(0.02f);
    EXPECT_LT(camera().getPosition().distance(position), 0.01f);
    EXPECT_TRUE(camera().getNode()->getOrientation().equals(orientation, Ogre::Radian(0.001f)));
    EXPECT_LT(camera().getLookAtPoint().distance(point), 0.01f);
    EXPECT_FLOAT_EQ(camera().getZoomPlane().d, Ogre::Plane(Ogre::Vector3::UNIT_Y, point).d);
}

TEST_F(CameraControlTest, AMissionWithoutTheGalaxyMapCapsTheStarSystemZoom)
{
    auto* mission = new Mission();
    mission->galaxyMapAllowed = false;
    MissionManager::getSingleton()->setMission(mission);
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    EXPECT_FLOAT_EQ(camera().getParameters().maxZoomDistance, 1234.0f);
    mission->galaxyMapAllowed = true;
    camera().readParameters();
    EXPECT_FLOAT_EQ(camera().getParameters().maxZoomDistance, 4000.0f);
    // The star system's map: first orbit, eight orbits and the rim.
    EXPECT_FLOAT_EQ(camera().getMapRadius(), 600.0f + 8 * 400.0f + 800.0f);
}

TEST_F(CameraControlTest, TheGalaxyViewsScaleByTheGalaxysRadiusInMapUnits)
{
    struct Case {
        float radius;
        float expectedSize;
    } cases[] = {{512.0f, 512.0f}, {0.0f, 256.0f}, {-3.0f, 256.0f}, {NAN, 256.0f}};
    for (const Case& c : cases) {
        galaxy->galaxyRadius = c.radius;
        open(GALAXY_MAP, kHigh, Ogre::Vector3::ZERO);
        EXPECT_FLOAT_EQ(camera().getParameters().maxZoomDistance, 4000.0f * c.expectedSize / 256.0f) << c.radius;
        EXPECT_FLOAT_EQ(camera().getMapRadius(), c.expectedSize * 0.8f) << c.radius;
        EXPECT_TRUE(camera().isGalaxyFlat());
    }
}

TEST_F(CameraControlTest, BrokenSetsStillGiveACameraThatStops)
{
    // No largest distance: no pan (and no collapse onto the look-at point).
    useCameraGlobals({{"maxZoomDistance", "0"}});
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    step(0.0f);
    input.keyPressed(0xCD);
    step(0.1f, 3);
    input.keyReleased(0xCD);
    EXPECT_LT(camera().getPosition().distance(kHigh), 1e-3f);

    // No pan rate: full velocity at once. No zoom factor: the wheel's amount is used up in one frame.
    useCameraGlobals({{"cameraPanRate", "-1"}, {"zoomFactor", "0"}});
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    step(0.0f);
    input.keyPressed(0xCD);
    step(0.01f);
    EXPECT_FLOAT_EQ(camera().getPanVelocityX(), 1.0f);
    input.keyReleased(0xCD);
    input.mouseMoved(0, 0, 120);
    step(0.01f);
    EXPECT_FLOAT_EQ(camera().getPendingZoom(), 0.0f);
    for (int i = 0; i < 100 && camera().getZoomVelocity() != 0.0f; ++i)
        step(0.01f);
    EXPECT_FLOAT_EQ(camera().getZoomVelocity(), 0.0f);
}

TEST_F(CameraControlTest, TheCameraSoundStartsOnceItsVolumeFollowsTheSpeedAndTheWindowEmptiesAfterTheFade)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    step(0.0f);
    step(1.0f); // the start's sample fades out
    EXPECT_TRUE(camera().getSpeedSamples().empty());
    record();
    Ogre::SceneNode* node = camera().getNode();
    node->translate(Ogre::Vector3(25.0f, 0.0f, 0.0f));
    camera().notifyMoved(CameraControl::EVENT_PANNED);
    node->translate(Ogre::Vector3(0.0f, 0.0f, 0.0f));
    camera().notifyMoved(CameraControl::EVENT_PANNED);
    node->translate(Ogre::Vector3(500.0f, 0.0f, 0.0f)); // cut to 50
    camera().notifyMoved(CameraControl::EVENT_PANNED);
    const auto volumes = soundsOn(SoundMessage::TRIGGER_CUE);
    ASSERT_EQ(volumes.size(), 3u);
    const float expected[] = {0.5f, 0.2f, 0.5f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(volumes[i]->value, expected[i], 1e-5f) << i;
        EXPECT_EQ(volumes[i]->soundBank, "camera");
        EXPECT_EQ(volumes[i]->cue, "camera_movement");
    }
    EXPECT_TRUE(soundsOn(SoundMessage::PLAY_CUE).empty()); // started with the first event, before recording
    EXPECT_EQ(eventsOn(4).size(), 3u);
    EXPECT_EQ(camera().getSpeedSamples().size(), 3u);
    step(0.7f);
    EXPECT_EQ(camera().getSpeedSamples().size(), 3u);
    step(0.11f);
    EXPECT_TRUE(camera().getSpeedSamples().empty());
}

TEST_F(CameraControlTest, TheWindowHoldsTwentySamplesAndTheSoundStartsWithTheFirstEvent)
{
    ViewScene scene(root.get(), &data, STARSYSTEM);
    FreeCameraController owner(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    owner.setScene(&scene);
    // A camera with its sound recorded from the start.
    KeepingReceiver started;
    owner.getCameraControl()->getSoundDispatcher().addReceiver(&started, false);
    for (int i = 0; i < 25; ++i)
        owner.getCameraControl()->notifyMoved(CameraControl::EVENT_PANNED);
    EXPECT_EQ(owner.getCameraControl()->getSpeedSamples().size(), CameraControl::SPEED_WINDOW);
    int starts = 0;
    for (const auto& message : started.messages)
        if (message->channel == SoundMessage::PLAY_CUE) {
            ++starts;
            EXPECT_EQ(dynamic_cast<const SoundMessage&>(*message).category, 44);
        }
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(owner.getCameraControl()->isSoundPlaying());
}

TEST_F(CameraControlTest, GoingAwayStopsTheCameraSound)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    KeepingReceiver stops;
    camera().getSoundDispatcher().addReceiver(&stops, false);
    controller.reset();
    ASSERT_EQ(stops.messages.size(), 1u);
    const auto& stop = dynamic_cast<const SoundMessage&>(*stops.messages[0]);
    EXPECT_EQ(stop.channel, SoundMessage::STOP_OBJECT_SOUNDS);
    EXPECT_EQ(stop.category, 46);
}

class RecordingConsole : public ConsoleSink {
public:
    void addLine(const std::wstring& text) override { lines.push_back(text); }
    std::vector<std::wstring> lines;
};

TEST_F(CameraControlTest, TheConsoleSetsThePanSpeedAndIgnoresWhatIsNoNumber)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    RecordingConsole console;
    ConsoleSink::registerSink("Console", &console);
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("camera", {"maxpanspeed", "5"}));
    EXPECT_FLOAT_EQ(camera().getParameters().cameraMaxPanSpeed, 5.0f);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], L"PanSpeed set to: 5");
    for (const char* bad : {"-1", "fast", "inf", "nan", "", "5x"})
        EXPECT_FALSE(ConsoleCommandListener::offerCommand("camera", {"maxpanspeed", bad})) << bad;
    EXPECT_FALSE(ConsoleCommandListener::offerCommand("camera", {"maxpanspeed"}));
    EXPECT_FLOAT_EQ(camera().getParameters().cameraMaxPanSpeed, 5.0f);
    EXPECT_EQ(console.lines.size(), 1u);
    ConsoleSink::unregisterSink(&console);
}

TEST_F(CameraControlTest, ABothButtonDragPansWithTheMouseAndARightDragOrbits)
{
    open(STARSYSTEM, Ogre::Vector3(0.0f, 1000.0f, 1.0f), Ogre::Vector3::ZERO);
    step(0.0f);
    input.mousePressed(0);
    input.mousePressed(1);
    for (int i = 0; i < 5; ++i)
        input.mouseMoved(10, 0, 0);
    // Dragging the world to the right moves the camera to the left, at the height's rate.
    EXPECT_LT(camera().getPosition().x, -1.0f);
    EXPECT_NEAR(camera().getPosition().y, 1000.0f, 1e-3f);
    input.mouseReleased(0);
    input.mouseReleased(1);
    EXPECT_FALSE(camera().hasMouseCapture());
}

} // namespace

namespace {

// A point in the camera's own place divides by zero in the projection, and one just beside its eye plane lands
// far past the int range: both come out as pixels far off the screen, never as an undefined conversion.
TEST_F(CameraControlTest, APointAtOrBesideTheCameraProjectsFarOffTheScreen)
{
    open(STARSYSTEM, kHigh, Ogre::Vector3::ZERO);
    step(0.02f);
    const Ogre::Camera* eye = view->getCamera();
    const Ogre::Vector3 at = eye->getDerivedPosition();
    const Ogre::Vector3 right = eye->getDerivedRight();
    const Ogre::Vector3 forward = eye->getDerivedDirection();
    const std::pair<int, int> centre = projectToScreen(at + forward * 500.0f, eye);
    EXPECT_NEAR(640, centre.first, 1);
    EXPECT_NEAR(360, centre.second, 1);
    for (const Ogre::Vector3& point : {at, at + right * 1.0e6f + forward * 1.0e-4f}) {
        const std::pair<int, int> pixel = projectToScreen(point, eye);
        EXPECT_TRUE(std::abs(pixel.first) > 100000 || std::abs(pixel.second) > 100000)
            << pixel.first << ", " << pixel.second;
    }
}

} // namespace
