// The strategy controller's rules on a headless scene: the default command under the cursor, the armed
// command's validity, the orders its clicks send (captured on the unit-command sender), the HUD's dead
// zones, the group, pause and height keys, and the way back to the galaxy map.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/InputCore.h"
#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/MouseMessage.h"
#include "core/MouseState.h"
#include "core/SceneType.h"
#include "core/ValueMessage.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/NebularData.h"
#include "gamedata/NebularTemplate.h"
#include "gamedata/NebularTemplates.h"
#include "gamedata/Stargate.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/UnitCommands.h"
#include "gui/RenderWindowSize.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "scene/CameraControl.h"
#include "scene/NamedNode.h"
#include "scene/ObjectMessage.h"
#include "scene/SceneInput.h"
#include "scene/ScenePanel.h"
#include "ships/MoveUnitsMessage.h"
#include "starsystem/CutSceneEditorFactory.h"
#include "starsystem/StrategyStarsystemController.h"
#include "Scene3DWorld.h"

namespace {

// These keys are missing from the bindings the fixture makes, so the controller reacts to them
// without a configured action. The height and tactical keys below reach it through KeyConfig.
const int32_t KEY_P = 15, KEY_NUMBER_1 = 26, KEY_NUMBER_3 = 28, KEY_SPACE = 48, KEY_CONTROL_LEFT = 54;
const int32_t KEY_HEIGHT = 40;  // bound to action 13 in the test
const int32_t KEY_TACTICAL = 41, KEY_TACTICAL_FREE = 42;  // actions 11 and 12
const int32_t KEY_ALT = 56;
// Given to the controller in the fixture and expected back as the issuer of its orders.
const int32_t SENDER = 7;

// Builds a command mask with one bit per command, so command n adds 1 << n and an empty list gives
// 0. A command must lie between 0 and 31, because shifting a 32-bit value further is undefined.
uint32_t bits(std::initializer_list<int> commands)
{
    uint32_t mask = 0;
    for (int command : commands)
        mask |= 1u << command;
    return mask;
}

// Notes every order and every other message it is sent.
class Capture : public MessageReceiver {
public:
    // Sorts by the message's dynamic type and stores copies, so a test can read them after the
    // sender's own message is gone. The channel is kept with a value message because the tests
    // check it too. Messages of other types leave no trace.
    bool handleMessage(GameMessage& message) override
    {
        if (auto* order = dynamic_cast<MoveUnitsMessage*>(&message))
            orders.push_back(*order);
        else if (auto* value = dynamic_cast<ValueMessage*>(&message))
            values.push_back({*value, message.channel});
        return false;
    }
    std::vector<MoveUnitsMessage> orders;
    std::vector<std::pair<ValueMessage, int32_t>> values;
};

// Makes setHoveredObject reachable, so a test can put a visual under the cursor without a pick
// through the camera.
class TestController : public StrategyStarsystemController {
public:
    TestController() : StrategyStarsystemController(nullptr) {}
    void hover(SpaceUnitVisual* visual) { setHoveredObject(visual); }
};

// Three captures listen on the controller's three senders, so a test sees not just what was sent
// but also which way it went. A test selects visuals with add(), sets a command through
// setCommandMode() or a mouse move, clicks, and then reads the captures.
class StrategyControllerTest : public Scene3DWorld {
protected:
    // The key bindings, the window size and the command definitions are in place before the scene
    // is built and the controller attached. The captures are registered last, so they hold nothing
    // from the set-up that was sent before.
    StrategyControllerTest()
    {
        // Maps an action number to a key. KeyConfig is one object for the whole process, so the
        // destructor clears the map again.
        KeyConfig::getSingleton()->general = {{13, KEY_HEIGHT}, {11, KEY_TACTICAL}, {12, KEY_TACTICAL_FREE}};
        StartupOptions::getSingleton()->editor = false;
        // Makes (640, 512) the window's centre, the point that most clicks and picks below use.
        setGuiRenderWindowSize(1280, 1024);
        loadUnitCommands(std::string(VR_CONTENT_DIR) + "/data/UnitCommands.xml");
        build();
        controller.setScene(scene.get());
        controller.setActive(true);
        controller.setSenderId(SENDER);
        controller.getUnitCommandSender().addReceiver(&orders, false);
        controller.getBattleSender().addReceiver(&battle, false);
        controller.getEventSender().addReceiver(&events, false);
    }
    // Undoes what the constructor and the tests left in objects shared by the process: the
    // mission, the key bindings, the window size and the command definitions. The controller lets
    // go of the scene first, while the scene still exists.
    ~StrategyControllerTest() override
    {
        controller.detachScene();
        MissionManager::getSingleton()->setMission(nullptr);
        KeyConfig::getSingleton()->general.clear();
        clearGuiRenderWindowSize();
        ResourceMananger::getSingleton()->releaseCategory(UnitCommands::CATEGORY, true);
    }
    // A visual of the scene for a unit of the kind, faction and command mask.
    ShipVisual* visualOf(SpaceUnit* made, uint32_t mask, const Ogre::Vector3& position)
    {
        // The mask decides which commands the ship counts as capable of, so a test sets up its
        // whole ability here.
        made->commandMask = mask;
        // The unit and the scene node hold separate positions; both are set so that what an order
        // reads and what the scene shows agree.
        made->position = position;
        auto* visual = new ShipVisual(made, scene.get());
        visual->getNode()->setPosition(position);
        scene->addObject(visual);
        return visual;
    }
    // The faction is the second argument here, but the last one of unit().
    ShipVisual* ship(int32_t id, int32_t faction, uint32_t mask, const Ogre::Vector3& position = {50, 100, 0})
    {
        return visualOf(unit(id, SPACEUNIT_SPACESHIP, 1, faction), mask, position);
    }
    // The stargate is made at the origin, and visualOf() then moves the unit and its node to (300,
    // 0, 0), the point the jump order must carry later. Its mask is 0, since it is a target and
    // takes no commands.
    ShipVisual* gate(int32_t id)
    {
        SpaceUnit base(id, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
        auto* made = new Stargate(base, 1, "");
        data.addSpaceUnit(made, false);
        return visualOf(made, 0, {300, 0, 0});
    }
    // Hands a new mission to the shared manager in place of the current one. Until a test calls
    // this no mission runs, which the controller treats as a case of its own.
    void runMission(bool galaxyMap, bool pause)
    {
        auto* mission = new Mission();
        mission->id = "test";
        mission->galaxyMapAllowed = galaxyMap;
        mission->pauseEnabled = pause;
        MissionManager::getSingleton()->setMission(mission);
    }
    // Calls the controller's handler directly, past the GUI. The result tells whether the
    // controller took the key, even when it then had nothing to do.
    bool release(int32_t key)
    {
        KeyMessage message(&keys, key, 1);
        return controller.onKeyReleased(message);
    }
    bool press(int32_t key)
    {
        KeyMessage message(&keys, key, 0);
        return controller.onKeyPressed(message);
    }
    // Puts the cursor in the middle of the window, where the camera looks, and makes a click of
    // the given button there.
    MouseMessage click(int32_t button)
    {
        mouse.x = 640;
        mouse.y = 512;
        return MouseMessage(&mouse, button, &keys, 2);
    }

    // Hides the base fixture's member of the same name, which holds global settings and not the
    // keyboard.
    KeyboardState keys;
    MouseState mouse;
    // Declared before the controller, so they are destroyed after it; the controller's senders
    // hold their addresses.
    Capture orders, battle, events;
    TestController controller;
};

TEST_F(StrategyControllerTest, DefaultCommandFollowsTheTargetTable)
{
    // A mask with all the commands the table asks for. The rows take bits away to show what the
    // same target gives to a ship that lacks the ability.
    const uint32_t full = bits({UNITCOMMAND_MOVE, UNITCOMMAND_JUMP, UNITCOMMAND_ATTACK,
                                UNITCOMMAND_BUILD_MININGSTATION});
    ShipVisual* own = ship(10, 0, full);
    ShipVisual* otherOwn = ship(11, 0, 0);
    ShipVisual* enemy = ship(20, 1, 0);
    ShipVisual* planet = visualOf(unit(30, SPACEUNIT_PLANET), 0, {200, 0, 0});
    ShipVisual* stargate = gate(40);
    ShipVisual* asteroid = visualOf(unit(50, SPACEUNIT_ASTEROID), 0, {0, 0, 300});
    AsteroidField field;
    // hovered and field are not set together in any row. A missing ability mostly ends in idle: an
    // enemy under a ship that can move but not attack gives no move. The asteroid field is
    // different, where a ship that cannot build a mining station still gets the move.
    struct Row {
        const char* name;
        uint32_t mask;
        SpaceUnitVisual* hovered;
        AsteroidField* field;
        int32_t expected;
    } rows[] = {
        {"empty space", full, nullptr, nullptr, UNITCOMMAND_MOVE},
        {"empty space, no move", bits({UNITCOMMAND_ATTACK}), nullptr, nullptr, UNITCOMMAND_IDLE},
        {"own ship", full, otherOwn, nullptr, UNITCOMMAND_IDLE},
        {"enemy ship", full, enemy, nullptr, UNITCOMMAND_ATTACK},
        {"enemy ship, no attack", bits({UNITCOMMAND_MOVE}), enemy, nullptr, UNITCOMMAND_IDLE},
        {"planet", full, planet, nullptr, UNITCOMMAND_MOVE},
        {"planet, no move", bits({UNITCOMMAND_ATTACK}), planet, nullptr, UNITCOMMAND_IDLE},
        {"stargate", full, stargate, nullptr, UNITCOMMAND_JUMP},
        {"stargate, no jump", bits({UNITCOMMAND_MOVE}), stargate, nullptr, UNITCOMMAND_IDLE},
        {"asteroid field", full, nullptr, &field, UNITCOMMAND_BUILD_MININGSTATION},
        {"asteroid field, no miner", bits({UNITCOMMAND_MOVE}), nullptr, &field, UNITCOMMAND_MOVE},
        {"asteroid", full, asteroid, nullptr, UNITCOMMAND_IDLE},
    };
    // The selected ship's ability counts, not the target's, so one own ship has to be selected
    // before the rows run.
    controller.add(own);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The selection stays the same and just its mask changes from row to row.
        own->getSpaceUnit()->commandMask = row.mask;
        EXPECT_EQ(row.expected, controller.computeDefaultCommand(row.hovered, row.field, 640, 512));
    }
    own->getSpaceUnit()->commandMask = full;
    // A locked gate, a mission that keeps the galaxy map closed, and no own selection give nothing.
    static_cast<Stargate*>(stargate->getSpaceUnit())->lockedFactions.insert(0);
    // Faction 0 is the local one; a gate locked for it gives no jump although the ship is able to.
    EXPECT_EQ(UNITCOMMAND_IDLE, controller.computeDefaultCommand(stargate, nullptr, 640, 512));
    static_cast<Stargate*>(stargate->getSpaceUnit())->lockedFactions.clear();
    // No mission ran while the table was tested, and the jump was allowed then. With a mission the
    // jump depends on its permission for the galaxy map.
    runMission(false, true);
    EXPECT_EQ(UNITCOMMAND_IDLE, controller.computeDefaultCommand(stargate, nullptr, 640, 512));
    runMission(true, true);
    EXPECT_EQ(UNITCOMMAND_JUMP, controller.computeDefaultCommand(stargate, nullptr, 640, 512));
    clearSelection(controller);
    // A selected ship of another faction counts as no selection for commands.
    controller.add(enemy);
    EXPECT_EQ(UNITCOMMAND_IDLE, controller.computeDefaultCommand(nullptr, nullptr, 640, 512));
}

TEST_F(StrategyControllerTest, TheMovePointLiesAtTheFirstSelectedShipsHeight)
{
    // The heights 100 and -300 are far apart, so a point at their mean, -100, or at the second
    // ship's height could not pass for the first ship's.
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE}), {0, 100, 0}));
    controller.add(ship(11, 0, bits({UNITCOMMAND_MOVE}), {0, -300, 0}));
    // Besides returning the command, this call stores the order point that is read next. The line
    // of sight falls by as much in y as it moves in z, so it crosses the height 100 at z = 100.
    ASSERT_EQ(UNITCOMMAND_MOVE, controller.computeDefaultCommand(nullptr, nullptr, 640, 512));
    // The camera stands at (0, 2000, 2000) and looks at the origin through the window's centre.
    EXPECT_TRUE(controller.getOrderPoint().positionEquals(Ogre::Vector3(0, 100, 100), 0.5f))
        << controller.getOrderPoint();
}

TEST_F(StrategyControllerTest, ArmedCommandsAreValidByTheirTable)
{
    // All bits are set, so the validity in the rows depends on the target alone.
    ShipVisual* own = ship(10, 0, ~0u);
    ShipVisual* enemy = ship(20, 1, 0);
    ShipVisual* stargate = gate(40);
    controller.add(own);
    // Used by the repair check further down, which compares the hitpoints with this maximum.
    enemy->getSpaceUnit()->hitpointsmax = 100;
    // Move, structure and sublight field are valid over empty space, and a visual under the cursor
    // spoils the move. Attack and scan need a target, and the jump needs a gate. A ship is no
    // target for colonizing, and a mining station over empty space has no asteroid field to stand
    // on.
    struct Row {
        int32_t command;
        SpaceUnitVisual* hovered;
        bool valid;
    } rows[] = {
        {UNITCOMMAND_MOVE, nullptr, true},       {UNITCOMMAND_MOVE, enemy, false},
        {UNITCOMMAND_BUILD_STRUCTURE, nullptr, true}, {UNITCOMMAND_ATTACK, enemy, true},
        {UNITCOMMAND_ATTACK, nullptr, false},    {UNITCOMMAND_SCAN, enemy, true},
        {UNITCOMMAND_JUMP, stargate, true},      {UNITCOMMAND_JUMP, enemy, false},
        {UNITCOMMAND_SUBLIGHTFIELD, nullptr, true}, {UNITCOMMAND_COLONIZE, enemy, false},
        {UNITCOMMAND_BUILD_MININGSTATION, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // The second argument tells an armed command (true), which the player chose and a left
        // click carries out, from the default one (false), which follows the cursor and belongs to
        // the right click.
        controller.setCommandMode(row.command, true);
        EXPECT_EQ(row.valid, controller.isArmedCommandValid(row.hovered, 640, 512));
    }
    // Repair wants a damaged target.
    controller.setCommandMode(UNITCOMMAND_REPAIR, true);
    // 100 of 100 is undamaged, so there is nothing to repair; at 40 the same ship becomes a valid
    // target.
    enemy->getSpaceUnit()->hitpoints = 100;
    EXPECT_FALSE(controller.isArmedCommandValid(enemy, 640, 512));
    enemy->getSpaceUnit()->hitpoints = 40;
    EXPECT_TRUE(controller.isArmedCommandValid(enemy, 640, 512));
    // An armed jump needs the galaxy map only when a mission runs.
    controller.setCommandMode(UNITCOMMAND_JUMP, true);
    // The table above accepted the same jump to the same gate while no mission was running.
    runMission(false, true);
    EXPECT_FALSE(controller.isArmedCommandValid(stargate, 640, 512));
    clearSelection(controller);
    EXPECT_FALSE(controller.isArmedCommandValid(nullptr, 640, 512)) << "nothing is valid without a selection";
}

TEST_F(StrategyControllerTest, RightClickSendsTheCapableSelectedShipsInSelectionOrder)
{
    ShipVisual* third = ship(12, 0, bits({UNITCOMMAND_MOVE}));
    ShipVisual* unable = ship(11, 0, 0);
    ShipVisual* first = ship(10, 0, bits({UNITCOMMAND_MOVE}));
    // The order of selection is 12, 11, 10, the reverse of the ids, so a list sorted by id would
    // be noticed.
    for (ShipVisual* visual : {third, unable, first})
        controller.add(visual);
    // The command is computed first because that also sets the order point the click uses.
    controller.setCommandMode(controller.computeDefaultCommand(nullptr, nullptr, 640, 512), false);
    ASSERT_EQ(UNITCOMMAND_MOVE, controller.getCurrentCommand());
    MouseMessage right = click(2);
    EXPECT_TRUE(controller.onRightClick(right));
    ASSERT_EQ(1u, orders.orders.size());
    const MoveUnitsMessage& order = orders.orders[0];
    EXPECT_EQ(SENDER, order.issuerId());
    EXPECT_EQ(UNITCOMMAND_MOVE, order.commandKind);
    // Ship 11 lacks the move bit and is left out, and the others keep the order in which they were
    // selected.
    EXPECT_EQ((std::vector<int32_t>{12, 10}), order.unitIds);
    // A move goes to a point, so no unit is named as its target.
    EXPECT_EQ(-1, order.targetId);
    EXPECT_FALSE(order.queued);
    EXPECT_TRUE(order.targetPosition.positionEquals(controller.getOrderPoint(), 0.01f));
    EXPECT_TRUE(scene->areMoveLinesShowing());
    // Only ships that cannot move: no order at all.
    clearSelection(controller);
    controller.add(unable);
    controller.setCommandMode(UNITCOMMAND_MOVE, false);
    // The click counts as taken although no selected ship can move and nothing is sent.
    EXPECT_TRUE(controller.onRightClick(right));
    EXPECT_EQ(1u, orders.orders.size());
}

TEST_F(StrategyControllerTest, RightClickOnAGateJumpsToTheGateNotToTheLastPointInEmptySpace)
{
    ShipVisual* jumper = ship(10, 0, bits({UNITCOMMAND_MOVE, UNITCOMMAND_JUMP}));
    ShipVisual* stargate = gate(30);
    controller.add(jumper);
    // The pointer passes over empty space (the order point lies there), then rests on the gate; the wheel
    // moved in that event, so the gate stays the hovered visual.
    mouse.x = 640;
    mouse.y = 512;
    // A wheel step in the event keeps the controller from picking the hovered visual anew, so what
    // hover() set stays in place.
    mouse.relZ = 1;
    MouseMessage moved(&mouse, 0, &keys, 3);
    controller.onMouseMoved(moved);
    // Shows that the first move event really left an order point in empty space, the stale value
    // this test is about.
    ASSERT_EQ(UNITCOMMAND_MOVE, controller.getCurrentCommand());
    // Copied, because the next mouse event may change the controller's order point.
    const Ogre::Vector3 lastPoint = controller.getOrderPoint();
    controller.hover(stargate);
    controller.onMouseMoved(moved);
    ASSERT_EQ(UNITCOMMAND_JUMP, controller.getCurrentCommand());
    // If the two points lay close together, the position check below could not tell the gate from
    // the old point.
    ASSERT_GT(lastPoint.distance(stargate->getSpaceUnit()->position), 50.0f);
    MouseMessage right = click(2);
    EXPECT_TRUE(controller.onRightClick(right));
    ASSERT_EQ(1u, orders.orders.size());
    const MoveUnitsMessage& jump = orders.orders[0];
    EXPECT_EQ(UNITCOMMAND_JUMP, jump.commandKind);
    EXPECT_EQ(30, jump.targetId);
    // The order carries the gate's own position along with its id.
    EXPECT_TRUE(jump.targetPosition.positionEquals(Ogre::Vector3(300, 0, 0), 0.01f)) << jump.targetPosition;
    EXPECT_EQ((std::vector<int32_t>{10}), jump.unitIds);
    // The gate gone from under the pointer before the click: no jump goes anywhere.
    controller.hover(nullptr);
    // Sets the jump without a gate under the cursor. The click is still taken, but no order
    // leaves, as a jump without a target would have nowhere to go.
    controller.setCommandMode(UNITCOMMAND_JUMP, false);
    EXPECT_TRUE(controller.onRightClick(right));
    EXPECT_EQ(1u, orders.orders.size());
}

TEST_F(StrategyControllerTest, RightClickOnAnEnemyAttacksWithTheArmedShips)
{
    ShipVisual* gun = ship(10, 0, bits({UNITCOMMAND_MOVE, UNITCOMMAND_ATTACK}));
    ShipVisual* freighter = ship(11, 0, bits({UNITCOMMAND_MOVE}));
    ShipVisual* enemy = ship(20, 1, 0);
    // The freighter is selected first and cannot attack. That neither keeps the attack from
    // becoming the default command nor puts the freighter into the order.
    controller.add(freighter);
    controller.add(gun);
    controller.hover(enemy);
    // Passes the enemy as the hovered visual, the same one hover() has set, so the computed
    // command and the click agree on the target.
    controller.setCommandMode(controller.computeDefaultCommand(enemy, nullptr, 640, 512), false);
    ASSERT_EQ(UNITCOMMAND_ATTACK, controller.getCurrentCommand());
    MouseMessage right = click(2);
    EXPECT_TRUE(controller.onRightClick(right));
    ASSERT_EQ(1u, orders.orders.size());
    EXPECT_EQ(UNITCOMMAND_ATTACK, orders.orders[0].commandKind);
    EXPECT_EQ(20, orders.orders[0].targetId);
    EXPECT_EQ((std::vector<int32_t>{10}), orders.orders[0].unitIds);
    EXPECT_EQ(SENDER, orders.orders[0].issuerId());
}

TEST_F(StrategyControllerTest, RightClickWhileArmedOnlyDisarms)
{
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE})));
    controller.setCommandMode(UNITCOMMAND_MOVE, true);
    MouseMessage right = click(2);
    // Returning false leaves the click to others. No order goes out although the ship could move,
    // since a right click on an armed command cancels it.
    EXPECT_FALSE(controller.onRightClick(right)) << "the click goes on";
    EXPECT_FALSE(controller.isCommandArmed());
    // The command falls back to idle and not to the default for the place under the cursor; that
    // has to be computed again.
    EXPECT_EQ(UNITCOMMAND_IDLE, controller.getCurrentCommand());
    EXPECT_TRUE(orders.orders.empty());
}

TEST_F(StrategyControllerTest, ArmedLeftClickSendsAValidOrderAndAlwaysDisarms)
{
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE}), {0, 100, 0}));
    // Armed before the mouse event below, because it is the move of the mouse that checks the
    // target and stores the answer.
    controller.setCommandMode(UNITCOMMAND_MOVE, true);
    MouseMessage left = click(1);
    // Invalid (a visual under the cursor): nothing sent, disarmed all the same. The wheel moved in this
    // event, so the hovered visual is not picked anew.
    controller.hover(ship(20, 1, 0));
    mouse.x = 640;
    mouse.y = 512;
    mouse.relZ = 1;
    MouseMessage moved(&mouse, 0, &keys, 3);
    // Evaluates the armed command against the hovered visual; isArmedTargetValid() and the left
    // click then use that result.
    controller.onMouseMoved(moved);
    EXPECT_FALSE(controller.isArmedTargetValid());
    EXPECT_FALSE(controller.onLeftClick(left));
    EXPECT_TRUE(orders.orders.empty());
    EXPECT_FALSE(controller.isCommandArmed());
    // Valid: a move to the point at the ship's height.
    controller.hover(nullptr);
    // The first click has disarmed the command, so it is armed again for the valid case, and the
    // same mouse event is replayed to check the target anew.
    controller.setCommandMode(UNITCOMMAND_MOVE, true);
    controller.onMouseMoved(moved);
    ASSERT_TRUE(controller.isArmedTargetValid());
    // The return value is false here as well, whether an order was sent or not.
    EXPECT_FALSE(controller.onLeftClick(left));
    ASSERT_EQ(1u, orders.orders.size());
    EXPECT_EQ(UNITCOMMAND_MOVE, orders.orders[0].commandKind);
    EXPECT_EQ(-1, orders.orders[0].targetId);
    // The ship lies at height 100 and the cursor in the window's centre, so the point is the one
    // from the test on the move point's height.
    EXPECT_TRUE(orders.orders[0].targetPosition.positionEquals(Ogre::Vector3(0, 100, 100), 0.5f));
    EXPECT_FALSE(controller.isCommandArmed());
}

TEST_F(StrategyControllerTest, MiddleClickMovesOnlyForPointCommands)
{
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE, UNITCOMMAND_ATTACK})));
    MouseMessage middle = click(4);
    // The ship has the attack bit, so it is the kind of command, not a missing ability, that makes
    // the middle click do nothing.
    controller.setCommandMode(UNITCOMMAND_ATTACK, false);
    EXPECT_FALSE(controller.onMiddleClick(middle));
    EXPECT_TRUE(orders.orders.empty());
    controller.setCommandMode(UNITCOMMAND_MOVE, false);
    // The middle click sends the move without the command being armed.
    EXPECT_TRUE(controller.onMiddleClick(middle));
    ASSERT_EQ(1u, orders.orders.size());
    EXPECT_EQ((std::vector<int32_t>{10}), orders.orders[0].unitIds);
}

TEST_F(StrategyControllerTest, TheHudBarsAreDeadZonesOnBothSidesOfTheirEdges)
{
    // The points mostly come in pairs one pixel apart, one on each side of an edge: y 35 and 36 at
    // x 200, x 571 and 572 as well as 1092 and 1093 at y 61, x 393 and 394 at y 928. Moving an
    // edge by a single pixel makes a row fail.
    struct Point {
        int32_t x, y;
        bool dead;
    } points[] = {
        {200, 35, true},   {200, 36, false},  {572, 61, true},  {571, 61, false}, {1092, 61, true},
        {1093, 61, false}, {800, 62, false},  {393, 928, true}, {394, 928, false}, {100, 927, false},
    };
    for (const Point& p : points)
        EXPECT_EQ(p.dead, StrategyStarsystemController::inHudDeadZone(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(StrategyControllerTest, ControlAndANumberStoreAGroupThatTheNumberRecalls)
{
    ShipVisual* a = ship(10, 0, 0);
    ShipVisual* b = ship(11, 0, 0);
    ShipVisual* c = ship(12, 0, 0);
    // Ship 11 is selected before ship 10, and the stored group must keep that order.
    controller.add(b);
    controller.add(a);
    // Control has to be held while the number is released, for the number keys act on release;
    // without control the same key recalls the group.
    press(KEY_CONTROL_LEFT);
    EXPECT_TRUE(release(KEY_NUMBER_3));
    release(KEY_CONTROL_LEFT);
    // The key 3 writes to index 2, as the groups are counted from 0. The group holds unit ids and
    // lives in the star system, not in the controller.
    EXPECT_EQ((std::vector<int32_t>{11, 10}), system->shipGroups[2]);
    clearSelection(controller);
    controller.add(c);
    // Ship 11 is gone since: the recall takes what is left and replaces the selection.
    scene->removeObject(b);
    // The stored group is still 11 and 10, but 11 no longer has a visual, so it is passed over.
    // Ship 12, selected in between, is dropped.
    EXPECT_TRUE(release(KEY_NUMBER_3));
    ASSERT_EQ(1u, controller.getSelected().size());
    EXPECT_EQ(a, controller.getSelected()[0]);
    // An empty group leaves the selection alone.
    EXPECT_TRUE(release(KEY_NUMBER_1));
    EXPECT_EQ(1u, controller.getSelected().size());
}

TEST_F(StrategyControllerTest, PausesABattleOnlyWhenTheMissionAllowsIt)
{
    std::vector<std::pair<bool, int32_t>> calls;
    // Notes the calls as pairs of the wanted pause state and the battle's id.
    controller.setBattlePauseHandler([&calls](bool pause, int32_t id) { calls.push_back({pause, id}); });
    EXPECT_TRUE(release(KEY_P)) << "outside a battle: taken, nothing done";
    // The 4 is the battle's id, which the handler must get back below.
    controller.setBattleMode(true, 4);
    EXPECT_TRUE(release(KEY_P)) << "no mission: taken, nothing done";
    // The galaxy map is allowed and the pause is not, so it must be the pause permission that is
    // asked.
    runMission(true, false);
    EXPECT_TRUE(release(KEY_P));
    EXPECT_TRUE(calls.empty());
    runMission(true, true);
    EXPECT_TRUE(release(KEY_P));
    // The key just asks the handler and does not stop the scene itself. The test pauses the
    // objects in its place, so that the second release finds a paused scene and asks for the
    // opposite.
    scene->pauseObjects();
    EXPECT_TRUE(release(KEY_P));
    EXPECT_EQ((std::vector<std::pair<bool, int32_t>>{{true, 4}, {false, 4}}), calls);
}

TEST_F(StrategyControllerTest, HeightKeyTogglesTheIndicatorsAndSpaceClearsTheTacticalBit)
{
    // One ship in the scene gives exactly one height circle.
    ship(10, 0, 0);
    EXPECT_TRUE(release(KEY_HEIGHT));
    EXPECT_TRUE(scene->areHeightIndicatorsOn());
    EXPECT_TRUE(controller.areHeightIndicatorsOn());
    EXPECT_EQ(1u, scene->getHeightCircles().size());
    // A second release takes the circles away again instead of merely hiding them, as the empty
    // list shows.
    EXPECT_TRUE(release(KEY_HEIGHT));
    EXPECT_FALSE(scene->areHeightIndicatorsOn());
    EXPECT_TRUE(scene->getHeightCircles().empty());
    // Two bits are set at once: the space key takes away the 8 and must leave the 1, so 9 becomes
    // 1.
    controller.setSelectionModifiers(8 | 1);
    EXPECT_TRUE(release(KEY_SPACE));
    EXPECT_EQ(1, controller.getSelectionModifiers());
}

TEST_F(StrategyControllerTest, BackToTheGalaxyIsARetreatInABattleAndASceneChangeOutside)
{
    controller.backToGalaxyMap();
    // Outside a battle the request is a value message on the event sender, and the battle sender
    // hears nothing.
    ASSERT_EQ(1u, events.values.size());
    EXPECT_EQ(GALAXY_MAP, events.values[0].first.value1);
    EXPECT_EQ(0, events.values[0].second);
    EXPECT_TRUE(battle.values.empty());
    // With a battle on, the same call must go to the battle sender and carry the battle's id, 6,
    // in value2.
    controller.setBattleMode(true, 6);
    controller.backToGalaxyMap();
    ASSERT_EQ(1u, battle.values.size());
    const ValueMessage& retreat = battle.values[0].first;
    EXPECT_EQ(MSG_BATTLE_VALUE, retreat.typeId);
    EXPECT_EQ(-1, retreat.firstId);
    EXPECT_EQ(2, retreat.secondId);
    EXPECT_EQ(-1, retreat.value1);
    EXPECT_EQ(6, retreat.value2);
    EXPECT_EQ(9, battle.values[0].second);
    // Still the one message from the first call.
    EXPECT_EQ(1u, events.values.size()) << "no scene change from a battle";
    EXPECT_TRUE(orders.orders.empty());
}

TEST_F(StrategyControllerTest, TheHudSelectsByUnitIdAndAnIdWithoutAVisualClears)
{
    ShipVisual* a = ship(10, 0, 0);
    ship(11, 0, 0);
    ObjectMessage select(10);
    // Event 5 selects the unit whose id the message carries, and event 6 takes it out again. The
    // id is looked up among the scene's visuals.
    controller.sceneEvent(5, select);
    ASSERT_EQ(1u, controller.getSelected().size());
    EXPECT_EQ(a, controller.getSelected()[0]);
    // Ship 11 is in the scene but not selected, so taking out ship 10 has to leave nothing.
    ObjectMessage deselect(10);
    controller.sceneEvent(6, deselect);
    EXPECT_TRUE(controller.isEmpty());
    controller.add(a);
    ObjectMessage unknown(99);
    controller.sceneEvent(5, unknown);
    EXPECT_TRUE(controller.isEmpty()) << "an id without a visual clears the selection";
    // Events 7 and 8 get a message that matches nothing in this scene and must leave the selection
    // empty.
    ObjectMessage noFleet(5, 1);
    controller.sceneEvent(7, noFleet);
    controller.sceneEvent(8, noFleet);
    EXPECT_TRUE(controller.isEmpty());
}

// ---- the 3-D move goal and the tactical view ----

// The move goal on a window of 1280 x 1024 with the cursor in its middle, where the camera looks.
class MoveIndicatorTest : public StrategyControllerTest {
protected:
    // The base constructor has already attached the controller. From here on it finds its cursor
    // in this fixture's own input object, so a test can see the cursor being put back.
    MoveIndicatorTest()
    {
        input.mouseState.x = 640;
        input.mouseState.y = 512;
        setSceneInput(&input);
    }
    // The input object is a member and dies with the fixture, so the shared pointer to it is
    // cleared first.
    ~MoveIndicatorTest() override { setSceneInput(nullptr); }
    // The camera at that distance from the point, looking at it from above and aside.
    void lookAt(const Ogre::Vector3& point, float distance)
    {
        // The direction (0, 0.8, 0.6) has the length 1, as 0.64 + 0.36 = 1, so the camera ends up
        // at exactly the given distance.
        const Ogre::Vector3 from = point + Ogre::Vector3(0.0f, 0.8f, 0.6f) * distance;
        controller.getCameraControl()->setPositionAndLookAt(from, point);
        scene->getCamera()->getParentSceneNode()->_update(true, false);
    }
    // Moves the cursor and notes the step, as a real mouse event would. The message is built on
    // the input object and not on the member mouse, because the controller writes the cursor back
    // there.
    bool move(int32_t dx, int32_t dy)
    {
        input.mouseState.x += dx;
        input.mouseState.y += dy;
        input.mouseState.relX = dx;
        input.mouseState.relY = dy;
        MouseMessage event(&input.mouseState, 0, &keys, 0);
        return controller.onMouseMoved(event);
    }
    // The camera's own flights (into and out of the tactical view) run to their ends.
    void settle()
    {
        // At most 200 steps of 0.1 s, or 20 s of flight. The bound makes a camera that never
        // arrives fail the check below instead of hanging the test.
        for (int frame = 0; frame < 200 && controller.getCameraControl()->getMode() != CameraControl::MODE_FREE; ++frame)
            controller.getCameraControl()->update(0.1f);
        ASSERT_EQ(CameraControl::MODE_FREE, controller.getCameraControl()->getMode());
    }
    // A null circle counts as not visible, so the check also works when the rings have not been
    // made.
    bool visible(NamedNode* circle) const { return circle && circle->getManualObject()->getVisible(); }

    InputCore input;
};

TEST_F(MoveIndicatorTest, OnlyForeignShipsSelectedShowNothing)
{
    // The ship could move, but it belongs to faction 1, so its ability must not be enough to show
    // the goal.
    controller.add(ship(20, 1, bits({UNITCOMMAND_MOVE})));
    // The key is taken although the indicator stays off.
    EXPECT_TRUE(press(KEY_ALT));
    EXPECT_FALSE(controller.isMoveIndicatorActive());
    EXPECT_FALSE(visible(controller.getGoalCircle()));
    controller.update(0.1f, &data);
    EXPECT_TRUE(controller.getIndicatorSegments().empty());
}

// s = camera distance x 0.01 within [0.01, 15]; the goal's rings have the radius 2s (scale 2s).
TEST_F(MoveIndicatorTest, TheRingsScaleWithTheCameraDistanceWithinTheirBounds)
{
    // The ship stands at height 101 while the goal lies at 100: the indicator's centre is expected
    // one unit below the ships, as base in the next test shows.
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE}), {300, 101, 0}));
    const Ogre::Vector3 goal(0, 100, 0);
    // The rows reach both bounds: 3000 x 0.01 = 30 is cut to 15, 1500 gives exactly 15, 50 gives
    // 0.5, and 0.5 would give 0.005 and is raised to 0.01.
    const struct {
        float distance;
        float scale;
    } rows[] = {{3000.0f, 15.0f}, {1500.0f, 15.0f}, {50.0f, 0.5f}, {0.5f, 0.01f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.distance);
        lookAt(goal, row.distance);
        controller.updateMoveIndicator(StrategyStarsystemController::INDICATOR_ON);
        // A step of 0 s is enough, since the rings follow from the cursor and the camera and not
        // from the time passed.
        controller.update(0.0f, &data);
        // The tolerance grows with the distance, to 0.65 at 3000 units, because small errors in
        // the line of sight weigh more far away.
        EXPECT_TRUE(controller.getMoveGoal().positionEquals(goal, 0.05f + row.distance * 2e-4f))
            << controller.getMoveGoal();
        EXPECT_NEAR(row.scale, controller.getIndicatorScale(), row.scale * 0.01f);
        EXPECT_NEAR(2.0f * row.scale, controller.getGoalCircle()->getNode()->getScale().x, row.scale * 0.02f);
        EXPECT_TRUE(visible(controller.getGoalCircle()));
    }
}

// The five segments: centre to the goal ring, up to the height ring, centre to the height ring, and the radius
// ring's two diameters; the ring points lie 2s short of the goal on the line from the centre's axis.
TEST_F(MoveIndicatorTest, TheLinesJoinTheCentreAndBothRingsThroughTheRingPoints)
{
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE}), {300, 101, 0}));
    // A distance of 100 makes s = 1, so the rings have the radius 2 and the numbers below can be
    // worked out by hand.
    lookAt({0, 100, 0}, 100.0f);
    EXPECT_TRUE(press(KEY_ALT));
    // With this modifier set the vertical movement of the mouse changes the height of the goal,
    // not its place on the plane.
    controller.setSelectionModifiers(SceneController::MODIFIER_ADD);
    EXPECT_TRUE(move(0, -30));
    controller.update(0.0f, &data);
    const float offset = controller.getHeightOffset();
    // 30 pixels up at s = 1 give 3 units, a tenth of s for each pixel. Moving up is negative in
    // window coordinates, so the sign turns round.
    ASSERT_NEAR(3.0f, offset, 0.01f);
    const std::vector<Ogre::Vector3>& points = controller.getIndicatorSegments();
    // Two points for each of the five segments.
    ASSERT_EQ(10u, points.size());
    const Ogre::Vector3 base(300, 100, 0);
    // The goal is (0, 100, 0) and the centre lies at x = 300, so the ring point sits 2s = 2
    // towards the centre, at x = 2. The second is the same point raised by the height offset.
    const Ogre::Vector3 ring1(2, 100, 0), ring2(2, 100 + offset, 0);
    EXPECT_TRUE(points[0].positionEquals(base, 0.01f));
    EXPECT_TRUE(points[1].positionEquals(ring1, 0.05f)) << points[1];
    EXPECT_TRUE(points[2].positionEquals(ring1, 0.05f));
    EXPECT_TRUE(points[3].positionEquals(ring2, 0.05f)) << points[3];
    EXPECT_TRUE(points[4].positionEquals(base, 0.01f));
    EXPECT_TRUE(points[5].positionEquals(ring2, 0.05f));
    // The radius ring runs through the goal, 300 units from the centre. Its diameters therefore
    // end at z = 300 in one direction and at the goal itself in the other.
    EXPECT_TRUE(points[6].positionEquals(Ogre::Vector3(300, 100, 300), 0.1f)) << points[6];
    EXPECT_TRUE(points[9].positionEquals(Ogre::Vector3(0, 100, 0), 0.1f)) << points[9];
    EXPECT_TRUE(controller.getHeightCircle()->getNode()->getPosition().positionEquals(Ogre::Vector3(0, 103, 0), 0.05f));
    // The scale of the ring is its radius, the distance of 300 from the centre to the goal.
    EXPECT_NEAR(300.0f, controller.getRadiusCircle()->getNode()->getScale().x, 0.1f);
}

TEST_F(MoveIndicatorTest, ShiftAndTheMouseLiftTheGoalAndTheCursorGoesBack)
{
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE}), {300, 101, 0}));
    lookAt({0, 100, 0}, 100.0f);  // s = 1
    EXPECT_TRUE(press(KEY_ALT));
    controller.setSelectionModifiers(SceneController::MODIFIER_ADD);
    EXPECT_TRUE(move(0, 20));
    // 20 pixels down lower the goal by 2 units at s = 1.
    EXPECT_NEAR(-2.0f, controller.getHeightOffset(), 0.01f);
    // Putting the cursor back keeps the goal's place on the plane while its height changes.
    EXPECT_EQ(640, input.mouseState.x);
    EXPECT_EQ(512, input.mouseState.y) << "the cursor is put back";
    // Without shift the goal follows the cursor again.
    controller.setSelectionModifiers(0);
    EXPECT_TRUE(move(40, 0));
    // Without the modifier the new cursor position, 640 + 40, becomes the one to return to, and
    // the height set before is kept.
    EXPECT_EQ(680, controller.getSavedCursor()[0]);
    EXPECT_NEAR(-2.0f, controller.getHeightOffset(), 0.01f);
    // A right click sends the ships to the point under the cursor, lowered by the offset.
    controller.computeDefaultCommand(nullptr, nullptr, 640, 512);
    // The order point lies on the plane without the offset; the offset of -2 is added when the
    // order is sent.
    const Ogre::Vector3 point = controller.getOrderPoint();
    MouseMessage right = click(2);
    EXPECT_TRUE(controller.onRightClick(right));
    ASSERT_EQ(1u, orders.orders.size());
    EXPECT_NEAR(point.y - 2.0f, orders.orders[0].targetPosition.y, 0.01f);
}

TEST_F(MoveIndicatorTest, SwitchingOffResetsEverything)
{
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE}), {300, 101, 0}));
    lookAt({0, 100, 0}, 100.0f);
    // The indicator switches the height lines on by itself while it is shown. The two rows make
    // sure that the player's own setting comes back afterwards, whichever it was.
    const struct {
        const char* name;
        bool heightLines;  // the player's own toggle
        bool heightsAfter;
    } rows[] = {{"heights off", false, false}, {"heights on", true, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The height key toggles, so it is pressed just when the state differs from the one the
        // row needs.
        if (row.heightLines != controller.areHeightIndicatorsOn())
            release(KEY_HEIGHT);
        EXPECT_TRUE(press(KEY_ALT));
        EXPECT_TRUE(scene->areHeightIndicatorsOn());
        controller.setSelectionModifiers(SceneController::MODIFIER_ADD);
        // Gives the goal a height offset first, so that the reset to 0 below has something to
        // undo.
        move(0, 20);
        controller.update(0.0f, &data);
        EXPECT_FALSE(controller.getIndicatorSegments().empty());
        EXPECT_TRUE(release(KEY_ALT));
        EXPECT_FALSE(controller.isMoveIndicatorActive());
        EXPECT_EQ(0.0f, controller.getHeightOffset());
        EXPECT_TRUE(controller.getIndicatorSegments().empty());
        // The rings are hidden and also moved back to the origin, so the next goal does not start
        // from the old place.
        for (NamedNode* circle : {controller.getGoalCircle(), controller.getHeightCircle(), controller.getRadiusCircle()}) {
            EXPECT_FALSE(visible(circle));
            EXPECT_EQ(Ogre::Vector3::ZERO, circle->getNode()->getPosition());
        }
        EXPECT_EQ(row.heightsAfter, scene->areHeightIndicatorsOn());
        // The modifier belongs to the controller and would otherwise carry over into the next row.
        controller.setSelectionModifiers(0);
    }
    // A left drag ends the goal too.
    EXPECT_TRUE(press(KEY_ALT));
    // The button state is set as well as the event's button, so the event describes a drag with
    // the left button held.
    mouse.buttons = 1;
    MouseMessage drag(&mouse, 1, &keys, 5);
    controller.onMouseDragged(drag);
    EXPECT_FALSE(controller.isMoveIndicatorActive());
}

// A goal straight above or below the ships' centre has no ring points: the rings are drawn, the three
// segments to the ring points left out.
TEST_F(MoveIndicatorTest, AGoalStraightAboveTheCentreDrawsRingsWithoutRingPoints)
{
    lookAt({0, 100, 0}, 100.0f);
    // The goal's place is asked for first, and the ship is then put one unit above it. The centre
    // lies one unit below the ship and so falls exactly on the goal, which leaves no direction
    // along which a ring point could be set.
    const Ogre::Vector3 under = controller.pointUnderCursorAtHeight(640, 512, 100.0f);
    controller.add(ship(10, 0, bits({UNITCOMMAND_MOVE}), under + Ogre::Vector3(0, 1, 0)));
    EXPECT_TRUE(press(KEY_ALT));
    controller.update(0.0f, &data);
    EXPECT_TRUE(visible(controller.getGoalCircle()));
    EXPECT_TRUE(visible(controller.getHeightCircle()));
    // Four points are two segments. With a radius of 0 both diameters shrink to the goal itself,
    // so all the points are the same.
    ASSERT_EQ(4u, controller.getIndicatorSegments().size()) << "only the two (empty) diameters";
    for (const Ogre::Vector3& point : controller.getIndicatorSegments())
        EXPECT_TRUE(point.positionEquals(under, 0.05f));
}

TEST_F(MoveIndicatorTest, TheTacticalKeysSwitchTheViewAndItsDecorations)
{
    ship(10, 0, 0);
    EXPECT_TRUE(press(KEY_TACTICAL));
    EXPECT_TRUE(controller.isTacticalView());
    EXPECT_TRUE(controller.getCameraControl()->isTacticalView());
    // Switching on starts the fade at 0.1 and switching off at 0.9. No frame runs in between, so
    // these are the bare starting values.
    EXPECT_FLOAT_EQ(0.1f, controller.getTacticalFade());
    EXPECT_TRUE(scene->areHeightIndicatorsOn());
    EXPECT_TRUE(press(KEY_TACTICAL));
    EXPECT_FALSE(controller.isTacticalView());
    EXPECT_FALSE(controller.getCameraControl()->isTacticalView());
    EXPECT_FLOAT_EQ(0.9f, controller.getTacticalFade());
    EXPECT_FALSE(scene->areHeightIndicatorsOn()) << "the player never asked for them";
    // The free key too; with the player's own height lines on they stay after the view.
    settle();
    // This time the player switches the height lines on, so they have to survive the tactical
    // view.
    release(KEY_HEIGHT);
    EXPECT_TRUE(press(KEY_TACTICAL_FREE));
    EXPECT_TRUE(controller.isTacticalView());
    // The camera refuses to switch while it is flying, so its flight into the view must end before
    // the key is pressed again.
    settle();
    EXPECT_TRUE(press(KEY_TACTICAL_FREE));
    EXPECT_FALSE(controller.isTacticalView());
    EXPECT_TRUE(scene->areHeightIndicatorsOn());
    // The height key does nothing while the view is on.
    settle();
    press(KEY_TACTICAL);
    // The key is taken, but the player's setting stays on, so it still holds when the view ends.
    EXPECT_TRUE(release(KEY_HEIGHT));
    EXPECT_TRUE(controller.areHeightIndicatorsOn());
}

TEST_F(MoveIndicatorTest, ACameraThatRefusesLeavesTheViewAsItWas)
{
    // Starts a flight that no update finishes, which keeps the camera in a mode where it refuses
    // the tactical view.
    controller.getCameraControl()->flyTo({0, 0, 0}, {0, 500, 500});
    ASSERT_EQ(CameraControl::MODE_FLY, controller.getCameraControl()->getMode());
    controller.setTacticalView(true, 0, true);
    // The controller must follow the camera's answer. If it changed its own state first, the flag,
    // the fade and the height lines would claim a view the camera is not in.
    EXPECT_FALSE(controller.isTacticalView());
    EXPECT_EQ(0.0f, controller.getTacticalFade());
    EXPECT_FALSE(scene->areHeightIndicatorsOn());
}

// With speed 2 the fade goes from 0.1 to 1 in 0.45 s of frames and stops there; off, it runs down to 0.
TEST_F(MoveIndicatorTest, TheSkyBoxFadesOverFramesAndStopsAtItsEnds)
{
    // Speed 2 and frames of 0.05 s make a step of 0.1.
    controller.setTacticalFadeSpeed(2.0f);
    controller.setTacticalView(true, 0, true);
    for (int frame = 0; frame < 8; ++frame)
        controller.update(0.05f, &data);
    // 0.1 plus eight steps of 0.1 is 0.9. Two more would make 1.1, so the check after them shows
    // that the fade is held at 1.
    EXPECT_NEAR(0.9f, controller.getTacticalFade(), 1e-4f);
    controller.update(0.05f, &data);
    controller.update(0.05f, &data);
    EXPECT_FLOAT_EQ(1.0f, controller.getTacticalFade());
    // Switching off starts at 0.9, and twelve steps would take away 1.2, so the fade must stop at
    // 0.
    controller.setTacticalView(false, 0, false);
    for (int frame = 0; frame < 12; ++frame)
        controller.update(0.05f, &data);
    EXPECT_FLOAT_EQ(0.0f, controller.getTacticalFade());
    // At speed 0 the fade never moves.
    settle();
    controller.setTacticalFadeSpeed(0.0f);
    // The start value is still set at speed 0; it is the frames that no longer change it.
    controller.setTacticalView(true, 0, false);
    controller.update(1.0f, &data);
    EXPECT_FLOAT_EQ(0.1f, controller.getTacticalFade());
}

TEST_F(StrategyControllerTest, AUnitGoneFromTheBattleLeavesTheSelection)
{
    ShipVisual* a = ship(10, 0, 0);
    controller.add(a);
    // Takes the id of the unit, whose visual is still in the scene here, so the selection must be
    // cleaned by this call and not by the removal of the visual.
    controller.onUnitRemoved(10);
    EXPECT_TRUE(controller.isEmpty());
    // With nothing selected no command can remain.
    EXPECT_EQ(UNITCOMMAND_IDLE, controller.getCurrentCommand());
}

} // namespace

// The console's "spawnship" arms the next left click's spawn while the view is attached: the layout and the
// faction come from its words, words left out keep the last request's, a faction that is no number reads -1
// (the local faction); other words are not this controller's, and a detached controller hears nothing.
TEST_F(StrategyControllerTest, TheConsoleArmsASpawnWithItsLayoutAndFaction)
{
    // The rows build on each other and must keep their order: the second gives no words and takes
    // both values from the first, the third gives a layout and keeps the faction 1. A number too
    // large for 32 bits reads as no number, so 99999999999 gives -1.
    const struct {
        std::string word;
        std::vector<std::string> arguments;
        bool handled;
        std::wstring layout;
        int32_t faction;
    } cases[] = {
        {"spawnship", {"_Humans_Corvette", "1"}, true, L"_Humans_Corvette", 1},
        {"spawnship", {}, true, L"_Humans_Corvette", 1},
        {"spawnship", {"_Xor_Solo"}, true, L"_Xor_Solo", 1},
        {"spawnship", {"_Xor_Solo", "two"}, true, L"_Xor_Solo", -1},
        {"spawnship", {"_Xor_Solo", "99999999999"}, true, L"_Xor_Solo", -1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.word + " " + std::to_string(entry.arguments.size()));
        // Drops the pending request but not the last layout and faction, or the row without words
        // would have nothing to fall back on.
        controller.clearSpawnRequest();
        // Goes the way of the real console, through the listeners that are registered at the time.
        EXPECT_EQ(entry.handled, ConsoleCommandListener::offerCommand(entry.word, entry.arguments));
        EXPECT_TRUE(controller.hasSpawnRequest());
        EXPECT_EQ(entry.layout, controller.getSpawnLayoutName());
        EXPECT_EQ(entry.faction, controller.getSpawnFactionId());
    }
    controller.clearSpawnRequest();
    // Asks this controller's listener directly, so the answer is its own. The extra letter shows
    // that the whole word is compared and not its beginning.
    EXPECT_FALSE(controller.getConsoleListener()->consoleCommand("spawnships", {}));
    EXPECT_FALSE(controller.hasSpawnRequest());
    controller.detachScene();
    // The layout alone would be enough for a request, so it is the detached listener that makes
    // the answer false.
    EXPECT_FALSE(ConsoleCommandListener::offerCommand("spawnship", {"_Humans_Corvette"}));
    EXPECT_FALSE(controller.hasSpawnRequest());
}

// ---- the other console commands ----

namespace {

using Words = std::vector<std::string>;

// "fog" reads the five values, changes one with exactly two arguments (five for the colour, whose alpha stays
// and whose fourth number is not read) and sets all five again.
TEST_F(StrategyControllerTest, TheFogCommandChangesOneValueWithItsArgumentCount)
{
    Ogre::SceneManager* manager = scene->getSceneManager();
    // The alpha of 0.5 differs from Ogre's default of 1, so a colour command that lost the old
    // alpha would be seen.
    const Ogre::ColourValue grey(0.1f, 0.2f, 0.3f, 0.5f);
    // A row with a wrong count, an unknown mode or a capital letter, such as "Exp", expects the
    // starting values back. The colour needs all five words, so three numbers after "color" change
    // nothing.
    const struct {
        Words arguments;
        Ogre::FogMode mode;
        Ogre::ColourValue colour;
        float density, start, end;
    } cases[] = {
        {{"mode", "exp2"}, Ogre::FOG_EXP2, grey, 0.01f, 10, 100},
        {{"mode", "none"}, Ogre::FOG_NONE, grey, 0.01f, 10, 100},
        {{"mode", "Exp"}, Ogre::FOG_LINEAR, grey, 0.01f, 10, 100},
        {{"mode", "thick"}, Ogre::FOG_LINEAR, grey, 0.01f, 10, 100},
        {{"density", "0.5"}, Ogre::FOG_LINEAR, grey, 0.5f, 10, 100},
        {{"start", "20"}, Ogre::FOG_LINEAR, grey, 0.01f, 20, 100},
        {{"end", "300"}, Ogre::FOG_LINEAR, grey, 0.01f, 10, 300},
        {{"color", "1", "0", "0", "1"}, Ogre::FOG_LINEAR, Ogre::ColourValue(1, 0, 0, 0.5f), 0.01f, 10, 100},
        {{"color", "1", "0", "0"}, Ogre::FOG_LINEAR, grey, 0.01f, 10, 100},
        {{"density", "0.5", "1"}, Ogre::FOG_LINEAR, grey, 0.01f, 10, 100},
        {{"mode"}, Ogre::FOG_LINEAR, grey, 0.01f, 10, 100},
        {{}, Ogre::FOG_LINEAR, grey, 0.01f, 10, 100},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.arguments.empty() ? std::string("no arguments") : entry.arguments[0] + " " +
                                                                                  std::to_string(entry.arguments.size()));
        // Sets the same start for each row, as the fog would otherwise keep the change of the row
        // before.
        manager->setFog(Ogre::FOG_LINEAR, grey, 0.01f, 10.0f, 100.0f);
        // The command is claimed by its name, so the answer is true even when the arguments change
        // nothing.
        EXPECT_TRUE(ConsoleCommandListener::offerCommand("fog", entry.arguments));
        EXPECT_EQ(entry.mode, manager->getFogMode());
        EXPECT_EQ(entry.colour, manager->getFogColour());
        EXPECT_FLOAT_EQ(entry.density, manager->getFogDensity());
        EXPECT_FLOAT_EQ(entry.start, manager->getFogStart());
        EXPECT_FLOAT_EQ(entry.end, manager->getFogEnd());
    }
}

// "clip" acts with exactly two arguments; a near distance the engine would throw on is refused.
TEST_F(StrategyControllerTest, TheClipCommandTakesTwoArgumentsAndRefusesANearDistanceOfZeroOrLess)
{
    Ogre::Camera* camera = scene->getCamera();
    // Besides the refused near distances, which include infinity, the rows cover a missing and a
    // surplus argument and a capital letter. All of them leave both distances as they were.
    const struct {
        Words arguments;
        float nearDistance, farDistance;
    } cases[] = {
        {{"near"}, 1.0f, 10000.0f},
        {{"near", "2"}, 2.0f, 10000.0f},
        {{"far", "5000"}, 1.0f, 5000.0f},
        {{"far", "5000", "1"}, 1.0f, 10000.0f},
        {{"near", "0"}, 1.0f, 10000.0f},
        {{"near", "-3"}, 1.0f, 10000.0f},
        {{"near", "inf"}, 1.0f, 10000.0f},
        {{"Near", "2"}, 1.0f, 10000.0f},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.arguments[0] + " " + std::to_string(entry.arguments.size()));
        // Both distances are set again for each row, since the rows share the one camera.
        camera->setNearClipDistance(1.0f);
        camera->setFarClipDistance(10000.0f);
        EXPECT_TRUE(ConsoleCommandListener::offerCommand("clip", entry.arguments));
        EXPECT_FLOAT_EQ(entry.nearDistance, camera->getNearClipDistance());
        EXPECT_FLOAT_EQ(entry.farDistance, camera->getFarClipDistance());
    }
}

// Finds the nebulae by the dynamic type of the visuals' units, skipping empty entries. The
// pointers still belong to the match, and they come in the order of the scene's map, not in the
// order in which they were added.
std::vector<NebularData*> nebulaeOf(Scene& scene)
{
    std::vector<NebularData*> found;
    for (auto& entry : scene.getObjectsById())
        if (auto* nebula = entry.second ? dynamic_cast<NebularData*>(entry.second->getSpaceUnit()) : nullptr)
            found.push_back(nebula);
    return found;
}

// "nebular add" puts a nebula of a registered template into this client's match and the view; a name the
// registry does not hold adds nothing, and a position that is not three numbers is (100, 0, 0).
TEST_F(StrategyControllerTest, NebularAddAddsARegisteredTemplatesNebulaToThisClientOnly)
{
    // Registered under the name the command uses. The registry belongs to the process, so its
    // category is released at the end of the test.
    auto* look = new NebularTemplate();
    look->id = "TestCloud";
    look->materialName = "Nebula/TestCloud";
    NebularTemplates::add(look, "TestCloud");
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("nebular", {"add", "NoSuchCloud", "10;0;20", "80"}));
    // Three ways to add nothing are tried in turn: an unknown template, a missing size and a verb
    // other than add. The list is checked once after all of them.
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("nebular", {"add", "TestCloud", "10;0;20"}));
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("nebular", {"remove", "TestCloud", "10;0;20", "80"}));
    EXPECT_TRUE(nebulaeOf(*scene).empty());
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("nebular", {"add", "TestCloud", "10;0;20", "80"}));
    std::vector<NebularData*> added = nebulaeOf(*scene);
    ASSERT_EQ(1u, added.size());
    EXPECT_EQ(Ogre::Vector3(10, 0, 20), added[0]->position);
    // The one number given as the size applies to all three axes.
    EXPECT_EQ(Ogre::Vector3(80), added[0]->size);
    EXPECT_EQ(1, added[0]->locationID);
    // The match data and the scene must share the same object, not hold two copies with one id.
    EXPECT_EQ(added[0], data.getSpaceUnit(added[0]->id));
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("nebular", {"add", "TestCloud", "10;0", "30"}));
    added = nebulaeOf(*scene);
    ASSERT_EQ(2u, added.size());
    // The order of the list is not fixed, so the second nebula may be either of the two.
    EXPECT_TRUE(added[0]->position == Ogre::Vector3(100, 0, 0) || added[1]->position == Ogre::Vector3(100, 0, 0));
    EXPECT_TRUE(orders.orders.empty()) << "nothing is sent";
    controller.detachScene();
    // The scene goes before the templates are released, so no visual is left that was made from
    // one of them.
    scene.reset();
    ResourceMananger::getSingleton()->releaseCategory(NebularTemplates::CATEGORY, true);
}

// The cut-scene editor takes the info panel's place and gives it back; without an installed editor, and
// when none is enabled, the commands change nothing.
TEST_F(StrategyControllerTest, TheCutSceneEditorTakesTheInfoPanelsPlaceOneAtATime)
{
    // A local panel that the controller merely points to, which is why the test takes it away
    // again at the end.
    ScenePanel info("NoSuchInfoPanel", nullptr, scene.get(), controller.getCameraControl());
    controller.setPanel(&info);
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("disable", {"cutsceneeditor"}));
    EXPECT_EQ(&info, controller.getPanel());
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("enable", {"cse"}));
    EXPECT_EQ(&info, controller.getPanel()) << "no editor installed";
    // Counts how often the factory runs, which shows that a second "enable" makes no second
    // editor.
    int made = 0;
    CutSceneEditorFactory::install([&](CutSceneEditorFactory::Selection& selection, Scene* shown, CameraControl* camera) {
        ++made;
        // The editor must work on the controller's own selection list, so the addresses are
        // compared and not the contents.
        EXPECT_EQ(&controller.getSelected(), &selection);
        EXPECT_EQ(scene.get(), shown);
        EXPECT_EQ(controller.getCameraControl(), camera);
        return std::make_unique<ScenePanel>("NoSuchEditorPanel", &selection, shown, camera);
    });
    // "cutsceneeditor" and "cse" name the same editor, and a further word is ignored.
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("enable", {"cutsceneeditor", "ignored"}));
    ASSERT_NE(nullptr, controller.getCutSceneEditor());
    EXPECT_EQ(controller.getCutSceneEditor(), controller.getPanel());
    EXPECT_TRUE(controller.getCutSceneEditor()->isActive());
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("enable", {"cse"}));
    EXPECT_EQ(1, made) << "one at a time";
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("disable", {"CSE"}));
    EXPECT_NE(nullptr, controller.getCutSceneEditor()) << "words are compared with case";
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("disable", {"cse"}));
    EXPECT_EQ(nullptr, controller.getCutSceneEditor());
    // Disabling the editor restores the panel that was there before and does not leave the place
    // empty.
    EXPECT_EQ(&info, controller.getPanel());
    // The factory is shared by the process and its lambda refers to locals of this test, so it is
    // replaced by an empty one before they go out of scope.
    CutSceneEditorFactory::install({});
    controller.setPanel(nullptr);
}

} // namespace
