// The star-system view's controller on a whole match without a window: the host's client plays a star
// cluster to its first round, the application opens the home system's view on the headless engine root and
// links the view's controller to the server proxy as in the game. A right click into empty space and an armed
// move reach the server as orders of the host's client (141): the server queues the move on its own copy of
// the ship, and the client's copy follows the route the server sends back (142). In the scenario "Kelvar
// Picket" the player's right click on Aster's gate sends the escort through it: on the lane it advances every
// round and stands in Kelvar after the rounds its speed gives, and once it has left, the client's phase change
// takes it off the view and its selection.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <OgreCamera.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>
#include <vector>

#include "client/Client.h"
#include "core/MessageReceiver.h"
#include "core/KeyMessage.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/SceneType.h"
#include "core/ScreenSize.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "gui/RenderWindowSize.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "scene/CameraControl.h"
#include "scene/ScreenProjection.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/MovableSpaceUnit.h"
#include "starsystem/Scene3D.h"
#include "starsystem/StrategyStarsystemController.h"
#include "e2e/support/PlayerScript.h"
#include "support/RepairStatus.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_SECONDS = 3600;
constexpr int ORDER_FRAMES = 40;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
const char* const PASSWORD = "starsystem-orders";
// "Kelvar Picket": the player starts in Aster; Escort1 and the gate of the lane to Kelvar.
constexpr int32_t ASTER = 100;
constexpr int32_t KELVAR = 101;
constexpr int32_t ESCORT = 10021;
constexpr int32_t KELVAR_LANE = 1;
constexpr int ROUND_FRAMES = 4000;
// A round of lane travel is five times the unit's impulse.
constexpr float ROUND_TRAVEL_TIME = 5.0f;

// Every order the view's controller broadcasts, as the server proxy receives it.
struct OrderCapture : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
            orders.push_back(*order);
        return false;
    }
    std::vector<MoveUnitsMessage> orders;
};

class StarsystemOrdersMatch : public E2eMatchTest {
protected:
    ~StarsystemOrdersMatch() override
    {
        clearGuiRenderWindowSize();
        ScreenSize::getSingleton()->width = 0;
        ScreenSize::getSingleton()->height = 0;
    }

    // The host with the views' controllers on the headless engine root, as the application's loader makes them.
    void makeHost()
    {
        setGuiRenderWindowSize(WIDTH, HEIGHT);
        host = std::make_unique<E2eHost>(environment);
        host->useEngineRoot(Ogre::Root::getSingletonPtr());
        host->createViewControllers();
        controller = dynamic_cast<StrategyStarsystemController*>(host->getSceneController(STARSYSTEM));
        ASSERT_NE(controller, nullptr);
    }

    // The view of the star system, as a player opens it from the galaxy map.
    void openView(int32_t starsystem)
    {
        local = host->getLocalFaction();
        ASSERT_NE(local, nullptr);
        host->changeScene(makeSceneChangeMessage(STARSYSTEM, starsystem));
        scene = dynamic_cast<Scene3D*>(host->getCurrentScene());
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(host->getCurrentController(), controller);
        scene->getCamera()->setAspectRatio(float(WIDTH) / float(HEIGHT));
        frames(2);
    }

    void startMatch()
    {
        ASSERT_NO_FATAL_FAILURE(makeHost());
        E2eLobbySetup setup;
        setup.humanSlots = 1;
        setup.computerSlots = 1;
        setup.galaxyType = 0;
        ASSERT_TRUE(host->host(PASSWORD, setup)) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        ASSERT_TRUE(host->setRoundTime(ROUND_SECONDS));
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        ASSERT_EQ(controller->getSenderId(), host->getClient()->getClientId());
        ASSERT_NO_FATAL_FAILURE(openView(host->getLocalFaction()->homeSystemID));
    }

    // "Kelvar Picket" hosted as the menus start it, to its first round, with Aster's view open.
    void startKelvarPicket()
    {
        ASSERT_NO_FATAL_FAILURE(makeHost());
        // The window's size, which the pick under the pointer measures it by.
        ScreenSize::getSingleton()->width = WIDTH;
        ScreenSize::getSingleton()->height = HEIGHT;
        ASSERT_TRUE(host->hostScenario("", "mission-01", PASSWORD)) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        ASSERT_NO_FATAL_FAILURE(openView(ASTER));
    }

    // The pointer moves to the pixel and the controller picks what lies under it, as in a mouse move.
    void pointAt(int x, int y)
    {
        mouse.x = x;
        mouse.y = y;
        mouse.relZ = 0;
        MouseMessage moved(&mouse, 0, &keys, 3);
        controller->onMouseMoved(moved);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            host->frame();
            controller->update(E2eHost::FRAME_SECONDS, host->getClientGameData());
        }
    }

    // The first own ship with a visual in the view that can move.
    SpaceUnitVisual* ownShip() const
    {
        for (auto& entry : scene->getObjectsById()) {
            SpaceUnitVisual* visual = entry.second;
            SpaceUnit* unit = visual ? visual->getSpaceUnit() : nullptr;
            if (unit && unit->unitType == SPACEUNIT_SPACESHIP && unit->factionID == local->id &&
                unit->isCommandAllowed(UNITCOMMAND_MOVE))
                return visual;
        }
        return nullptr;
    }

    // The unit's queue on that side ends with a move to the point (the server may route it around planets
    // first; the route's positions travel packed, so they come back within a fraction of a unit).
    static bool queuedMoveTo(const GameData& match, int32_t id, const Ogre::Vector3& point)
    {
        const SpaceUnit* unit = match.getSpaceUnit(id);
        if (!unit || unit->getCommands().empty())
            return false;
        for (auto command = unit->getCommands().rbegin(); command != unit->getCommands().rend(); ++command)
            if (command->type == UNITCOMMAND_MOVE)
                return command->position.distance(point) < 1.0f;
        return false;
    }

    bool orderArrives(int32_t id, const Ogre::Vector3& point)
    {
        GameData& server = *host->getServer()->getGameData();
        GameData& client = *host->getClientGameData();
        for (int i = 0; i < ORDER_FRAMES; ++i) {
            if (queuedMoveTo(server, id, point) && queuedMoveTo(client, id, point))
                return true;
            frames(1);
        }
        return false;
    }

    StrategyStarsystemController* controller = nullptr;
    Scene3D* scene = nullptr;
    Faction* local = nullptr;
    MouseState mouse;
    KeyboardState keys;
};

TEST_F(StarsystemOrdersMatch, ARightClickAndAnArmedMoveReachTheServerAndComeBackAsTheRoute)
{
    ASSERT_NO_FATAL_FAILURE(startMatch());
    SpaceUnitVisual* ship = ownShip();
    ASSERT_NE(ship, nullptr) << "the home fleet in the view";
    const int32_t id = ship->getUnitId();
    controller->add(ship);
    // The opening view lies close to the home planet, which fills much of it; from above the fleet a point
    // off the centre is open space beside it.
    controller->getCameraControl()->setPositionAndLookAt(ship->getPosition() + Ogre::Vector3(0.0f, 200.0f, 260.0f),
                                                         ship->getPosition());
    frames(2);
    mouse.x = WIDTH / 2 + 150;
    mouse.y = HEIGHT / 2 + 100;
    controller->setCommandMode(controller->computeDefaultCommand(nullptr, nullptr, mouse.x, mouse.y), false);
    ASSERT_EQ(UNITCOMMAND_MOVE, controller->getCurrentCommand());
    const Ogre::Vector3 first = controller->getOrderPoint();
    MouseMessage right(&mouse, 2, &keys, 2);
    EXPECT_TRUE(controller->onRightClick(right));
    EXPECT_TRUE(orderArrives(id, first)) << "the right click's move, on the server and back on the client";

    // The HUD arms a move; a left click elsewhere gives it.
    mouse.x = WIDTH / 2 - 200;
    mouse.y = HEIGHT / 2 + 50;
    controller->setCommandMode(UNITCOMMAND_MOVE, true);
    mouse.relZ = 1;  // no picking in this event: nothing lies under the cursor
    MouseMessage moved(&mouse, 0, &keys, 3);
    controller->onMouseMoved(moved);
    ASSERT_TRUE(controller->isArmedTargetValid());
    MouseMessage left(&mouse, 1, &keys, 2);
    controller->onLeftClick(left);
    EXPECT_FALSE(controller->isCommandArmed());
    const Ogre::Vector3 second = controller->getOrderPoint();
    EXPECT_GT(second.distance(first), 10.0f);
    EXPECT_TRUE(orderArrives(id, second)) << "the armed move, on the server and back on the client";
    // Back to the galaxy map, as a player leaves the view: the star-system view goes before the host's
    // teardown deletes the client's match, whose star system and asteroid fields the view still points at.
    host->changeScene(makeSceneChangeMessage(GALAXY_MAP, -1));
    EXPECT_NE(host->getCurrentController(), controller);
}

TEST_F(StarsystemOrdersMatch, ARightClickOnTheGateSendsTheEscortOverTheLaneToKelvarInTheRoundsItsSpeedGives)
{
    ASSERT_NO_FATAL_FAILURE(startKelvarPicket());
    const GameData& served = *host->getServer()->getGameData();
    const Starsystem* aster = served.getGalaxy()->getStarsystem(ASTER);
    const Starsystem* kelvar = served.getGalaxy()->getStarsystem(KELVAR);
    ASSERT_TRUE(aster && kelvar);
    const Stargate* gate = aster->findStargateByStarlane(KELVAR_LANE);
    ASSERT_NE(gate, nullptr);
    SpaceUnitVisual* escort = scene->findObject(ESCORT);
    SpaceUnitVisual* gateVisual = scene->findObject(gate->id);
    ASSERT_TRUE(escort && gateVisual) << "Escort1 and the Kelvar gate in Aster's view";
    const auto* mover = dynamic_cast<const MovableSpaceUnit*>(served.getSpaceUnit(ESCORT));
    ASSERT_NE(mover, nullptr);
    const float step = mover->impulse * ROUND_TRAVEL_TIME;
    const float laneLength = aster->position.distance(kelvar->position);
    ASSERT_GT(step, 0.0f);
    const int laneRounds = int(std::ceil(laneLength / step));
    EXPECT_EQ(laneRounds, 7) << "605 units at 100 a round";

    // The player selects the escort, looks at the gate, passes the pointer over empty space on the way (the
    // last order point lies there) and right-clicks the gate.
    controller->add(escort);
    controller->getCameraControl()->setPositionAndLookAt(gate->position + Ogre::Vector3(0.0f, 120.0f, 160.0f),
                                                         gate->position);
    frames(2);
    // The scene graph's bounds as a rendered frame leaves them: the pick meets them.
    scene->getSceneManager()->getRootSceneNode()->_update(true, false);
    const std::pair<int, int> onGate = projectToScreen(gate->position, scene->getCamera());
    pointAt(onGate.first - 300, onGate.second + 150);
    ASSERT_EQ(controller->getHoveredObject(), nullptr);
    ASSERT_EQ(controller->getCurrentCommand(), UNITCOMMAND_MOVE);
    ASSERT_GT(controller->getOrderPoint().distance(gate->position), 50.0f);
    pointAt(onGate.first, onGate.second);
    ASSERT_EQ(controller->getHoveredObject(), gateVisual) << "the gate under the pointer at " << onGate.first
                                                          << ", " << onGate.second;
    ASSERT_EQ(controller->getCurrentCommand(), UNITCOMMAND_JUMP);
    OrderCapture sent;
    controller->getUnitCommandSender().addReceiver(&sent, false);
    MouseMessage right(&mouse, 2, &keys, 2);
    EXPECT_TRUE(controller->onRightClick(right));
    controller->getUnitCommandSender().removeReceiver(&sent);
    ASSERT_EQ(sent.orders.size(), 1u);
    const MoveUnitsMessage& jump = sent.orders.front();
    EXPECT_EQ(jump.commandKind, UNITCOMMAND_JUMP);
    EXPECT_EQ(jump.targetId, gate->id);
    EXPECT_TRUE(jump.targetPosition.positionEquals(gate->position, 0.01f)) << jump.targetPosition;
    EXPECT_EQ(jump.unitIds, std::vector<int32_t>{ESCORT});

    // Rounds are ended as the player does; at each round's start the escort's place on the server and on the
    // client is noted: round 1 in Aster, then on the lane, then in Kelvar.
    struct Sample {
        int round, locationType, locationId;
        Ogre::Vector3 position, shown;
        bool visualInAster, selected;
    };
    std::vector<Sample> samples;
    PlayerScript player(*host->getClient());
    player.strategyMain = [&](int round) {
        const SpaceUnit* there = host->getServer()->getGameData()->getSpaceUnit(ESCORT);
        const SpaceUnit* here = host->getClientGameData()->getSpaceUnit(ESCORT);
        // The view open now (a scene change builds a new one).
        auto* shown = dynamic_cast<Scene3D*>(host->getCurrentScene());
        const bool inAster = shown && shown->getStarsystem() == ASTER;
        if (there && here)
            samples.push_back({round, there->locationType, there->locationID, there->position, here->position,
                               inAster && shown->findObject(ESCORT) != nullptr, controller->containsUnit(ESCORT, false)});
        return !(there && there->locationType == LOCATION_STARSYSTEM && there->locationID == KELVAR);
    };
    bool arrived = false;
    for (int frame = 0; frame < ROUND_FRAMES * (laneRounds + 4) && !arrived; ++frame) {
        host->frame();
        controller->update(E2eHost::FRAME_SECONDS, host->getClientGameData());
        player.act(E2eHost::FRAME_SECONDS);
        arrived = !samples.empty() && samples.back().locationType == LOCATION_STARSYSTEM &&
                  samples.back().locationId == KELVAR;
    }
    ASSERT_TRUE(arrived) << "phases: " << host->describePhases() << ", rounds " << samples.size();
    ASSERT_GE(samples.size(), 3u);
    EXPECT_EQ(samples[0].locationId, ASTER);
    EXPECT_EQ(samples[0].locationType, LOCATION_STARSYSTEM);
    // The escort reaches the gate in its own round (no one else is in Aster) and stands on the lane at the
    // next; each round after it advances one step, the last one into Kelvar.
    int onLane = 0;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        const Sample& sample = samples[i];
        EXPECT_EQ(sample.locationType, LOCATION_STARLANE) << "round " << sample.round;
        EXPECT_EQ(sample.locationId, KELVAR_LANE) << "round " << sample.round;
        const float travelled = sample.position.distance(aster->position);
        EXPECT_NEAR(travelled, step * float(i - 1), 0.5f) << "round " << sample.round;
        EXPECT_LT(sample.shown.distance(sample.position), 0.5f) << "the client's copy, round " << sample.round;
        ++onLane;
        // The client's phase change took the ship that left off Aster's view and off the selection.
        repair_status::step(!sample.visualInAster && !sample.selected, 103,
                            "round " + std::to_string(sample.round) + ": the escort on the lane " +
                                (sample.visualInAster ? "still has its visual in Aster's view" : "") +
                                (sample.selected ? " and stays selected" : ""));
    }
    EXPECT_EQ(onLane, laneRounds) << "rounds on the lane";
    EXPECT_EQ(int(samples.size()), laneRounds + 2) << "Kelvar is reached at the start of round "
                                                   << samples.back().round;
    // Back to the galaxy map before the host's teardown deletes the client's match.
    host->changeScene(makeSceneChangeMessage(GALAXY_MAP, -1));
}

} // namespace
