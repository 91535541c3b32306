// The star-system view's controller on a whole match without a window: the host's client plays a star
// cluster to its first round, the application opens the home system's view on the headless engine root and
// links the view's controller to the server proxy as in the game. A right click into empty space and an armed
// move reach the server as orders of the host's client (141): the server queues the move on its own copy of
// the ship, and the client's copy follows the route the server sends back (142).
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <OgreCamera.h>
#include <OgreRoot.h>

#include "client/Client.h"
#include "core/KeyMessage.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/SceneType.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/UnitCommandType.h"
#include "gui/RenderWindowSize.h"
#include "network/GamePhase.h"
#include "network/Server.h"
#include "scene/SpaceUnitVisual.h"
#include "starsystem/Scene3D.h"
#include "starsystem/StrategyStarsystemController.h"

namespace {

constexpr int PHASE_BUDGET = 400;
constexpr int ROUND_SECONDS = 3600;
constexpr int ORDER_FRAMES = 40;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
const char* const PASSWORD = "starsystem-orders";

class StarsystemOrdersMatch : public E2eMatchTest {
protected:
    ~StarsystemOrdersMatch() override { clearGuiRenderWindowSize(); }

    void startMatch()
    {
        setGuiRenderWindowSize(WIDTH, HEIGHT);
        host = std::make_unique<E2eHost>(environment);
        host->useEngineRoot(Ogre::Root::getSingletonPtr());
        host->createViewControllers();
        controller = dynamic_cast<StrategyStarsystemController*>(host->getSceneController(STARSYSTEM));
        ASSERT_NE(controller, nullptr);
        E2eLobbySetup setup;
        setup.humanSlots = 1;
        setup.computerSlots = 1;
        setup.galaxyType = 0;
        ASSERT_TRUE(host->host(PASSWORD, setup)) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << host->describePhases();
        ASSERT_TRUE(host->setRoundTime(ROUND_SECONDS));
        host->pressReadyButton();
        ASSERT_TRUE(host->runUntilPhase(PHASE_STRATEGY_MAIN, PHASE_BUDGET)) << host->describePhases();
        local = host->getLocalFaction();
        ASSERT_NE(local, nullptr);
        ASSERT_EQ(controller->getSenderId(), host->getClient()->getClientId());
        host->changeScene(makeSceneChangeMessage(STARSYSTEM, local->homeSystemID));
        scene = dynamic_cast<Scene3D*>(host->getCurrentScene());
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(host->getCurrentController(), controller);
        scene->getCamera()->setAspectRatio(float(WIDTH) / float(HEIGHT));
        frames(2);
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
    // Somewhere in view off the centre: the camera looks at the home planet.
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

} // namespace
