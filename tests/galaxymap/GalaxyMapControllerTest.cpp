// The galaxy map controller and its panel on a headless engine root: the move orders of a right click (a
// stop order, one jump per lane through the gates, the missing gate, the unreachable target, the waypoint
// drag and units gone meanwhile), picking by the projected sun, the home camera, the double click, and the
// panel's info panels, ship list, fleets tab, icon fans and lane traffic.
#include "GalaxyMapControllerWorld.h"

#include <algorithm>

#include "gamedata/Planet.h"
#include "gamedata/RouteFinder.h"
#include "scene/CameraControl.h"
#include "scene/galaxymap/ExtendedStarsystemInfoPanel.h"
#include "scene/galaxymap/GalaxyMapShipIcon.h"
#include "ships/FormationTemplate.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

namespace {

// Adds to the shared world fixture the camera placement and two readers that reduce recorded
// orders to one field each, so that a test can compare a whole sequence of orders in a single
// check.
class GalaxyMapControllerTest : public GalaxyMapControllerWorld {
protected:
    // Systems 1..n in a chain, all explored, the camera above their middle.
    void chainMatch(int n)
    {
        // The lanes and the explored systems are set before bind(), because the info panels are
        // read right after it in this suite, with no refresh between. lookDown() comes last, as it
        // goes through the controller.
        chain(n);
        exploreAll();
        bind();
        lookDown();
    }
    void lookDown()
    {
        // Systems of a chain lie 100 apart from x = 100 on, so three of them give 50 * 4 = 200,
        // the place of the second. Each system added beside the chain counts too and shifts the
        // middle by 50.
        const float middle = 50.0f * static_cast<float>(galaxy->getStarsystems().size() + 1);
        controller->getCameraControl()->setPositionAndLookAt(Ogre::Vector3(middle, 900.0f, 300.0f),
                                                             Ogre::Vector3(middle, 0.0f, 0.0f));
    }
    // A jump order carries the id of the gate it leaves through, not the id of the system it leads
    // to, so the sequence of target ids describes the route.
    std::vector<int32_t> gatesOf(const std::vector<MoveUnitsMessage>& orders)
    {
        std::vector<int32_t> out;
        for (const MoveUnitsMessage& order : orders)
            out.push_back(order.targetId);
        return out;
    }
    // Along one route the expected pattern is false first and true after it: the first jump starts
    // the new route and each later one waits behind it.
    std::vector<bool> queuedOf(const std::vector<MoveUnitsMessage>& orders)
    {
        std::vector<bool> out;
        for (const MoveUnitsMessage& order : orders)
            out.push_back(order.queued);
        return out;
    }
};

TEST_F(GalaxyMapControllerTest, ARightClickOnTheShipsOwnSystemSendsOneStopOrder)
{
    chainMatch(3);
    spaceship(500, 1);
    spaceship(501, 1);
    selectShips(1, {500, 501});
    // The target is the system the ships already stand in, so there is no lane to travel and the
    // click turns into a stop.
    rightClick(1);
    ASSERT_EQ(recorder.orders.size(), 1u);
    EXPECT_EQ(recorder.orders[0].commandKind, UNITCOMMAND_IDLE);
    EXPECT_EQ(recorder.orders[0].targetId, -1);
    EXPECT_FALSE(recorder.orders[0].queued);
    // Both ships share one order. The ids come in ascending order, as the selection is a std::set.
    EXPECT_EQ(recorder.orders[0].unitIds, (std::vector<int32_t>{500, 501}));
    // The release outside the list closed it: the selection is gone with it.
    EXPECT_FALSE(panel().isShipListOpen());
    EXPECT_TRUE(panel().selectedIds().empty());
}

TEST_F(GalaxyMapControllerTest, ARouteOfFourSystemsGoesAsThreeJumpsThroughTheGatesOfTheFirstThree)
{
    chainMatch(4);
    spaceship(500, 1);
    selectShips(1, {500});
    rightClick(4);
    ASSERT_EQ(recorder.orders.size(), 3u);
    // Each gate stands in the system the jump leaves: lane 0 out of system 1, lane 1 out of system
    // 2, lane 2 out of system 3. System 4 is only arrived at, so none of its gates appears.
    EXPECT_EQ(gatesOf(recorder.orders), (std::vector<int32_t>{gateOf(1, 0)->id, gateOf(2, 1)->id, gateOf(3, 2)->id}));
    EXPECT_EQ(queuedOf(recorder.orders), (std::vector<bool>{false, true, true}));
    for (const MoveUnitsMessage& order : recorder.orders) {
        EXPECT_EQ(order.commandKind, UNITCOMMAND_JUMP);
        EXPECT_EQ(order.unitIds, std::vector<int32_t>{500});
    }
    // The order also carries the gate's position beside its id.
    EXPECT_EQ(recorder.orders[0].targetPosition, gateOf(1, 0)->position);
}

TEST_F(GalaxyMapControllerTest, AMissingGateEndsTheOrderAndTheRouteShownAtTheLastSystemReached)
{
    chainMatch(4);
    Starsystem* second = galaxy->getStarsystem(2);
    Stargate* gate = gateOf(2, 1);
    // The gate is only taken out of the system's list, not destroyed; the pointer is kept so that
    // it can go back at the end. It must be in the list here, since erase() needs a real element.
    second->stargates.erase(std::find(second->stargates.begin(), second->stargates.end(), gate));
    spaceship(500, 1);
    selectShips(1, {500});
    rightClick(4);
    // Jumps beyond system 2 would aim at gates of systems the ship never reaches: none is sent.
    ASSERT_EQ(recorder.orders.size(), 1u);
    EXPECT_EQ(recorder.orders[0].targetId, gateOf(1, 0)->id);
    EXPECT_FALSE(recorder.orders[0].queued);
    // Lane 1 joins systems 2 and 3. The message appears once, so the search stops at the first
    // missing gate and does not go on to lane 2.
    EXPECT_EQ(logCount("Error: couldn't find Stargate for StarlaneID: 1"), 1);
    std::vector<int32_t> route;
    // The finder's route is shared state that outlives the click. It has to be cut to what was
    // ordered, or the map would show a way to system 4 that the ship does not take.
    for (const Starsystem* system : RouteFinder::getSingleton()->route)
        route.push_back(system->id);
    EXPECT_EQ(route, (std::vector<int32_t>{1, 2}));
    // A plain left click sends the last order again, up to the same system.
    recorder.orders.clear();
    // The mouse is moved first because a release acts on the hovered system. No ship is chosen
    // again: the ids come from the order sent before.
    hover(2);
    controller->onMouseReleased(*mouse(screenOf(2), 3, 1));
    ASSERT_EQ(recorder.orders.size(), 1u);
    EXPECT_EQ(recorder.orders[0].targetId, gateOf(1, 0)->id);
    // Gives the system its gate back, so that the galaxy is complete again when the fixture is
    // taken down.
    second->stargates.push_back(gate);
}

TEST_F(GalaxyMapControllerTest, ASystemNoUsableLaneReachesGetsNoOrder)
{
    chain(3);
    // System 9 gets no lane, and the explored set below leaves it out as well. It is still drawn
    // and can be clicked, which is what separates an unreachable target from a click on empty
    // space.
    addSystem(data, 9, Ogre::Vector3(250.0f, 0.0f, 150.0f));
    local->exploredStarsystems = {1, 2, 3};
    bind();
    lookDown();
    spaceship(500, 1);
    selectShips(1, {500});
    rightClick(9);
    EXPECT_TRUE(recorder.orders.empty());
    EXPECT_EQ(panel().getInfoPanels().count(9), 0u);
}

TEST_F(GalaxyMapControllerTest, ADraggedWaypointSendsTheSameShipsAgainAlongTheNewRoute)
{
    // 1 - 2 - 3 along the axis, and 1 - 4 - 3 around it.
    chain(3);
    // Both ways from 1 to 3 have two lanes, but the straight one is 200 long and the one around
    // about 361 (twice the root of 100² + 150²). The first right click is therefore expected to go
    // through system 2, which leaves system 4 for the drag.
    addSystem(data, 4, Ogre::Vector3(200.0f, 0.0f, 150.0f));
    addLane(*galaxy, 1, 4);
    addLane(*galaxy, 4, 3);
    // The two lanes were added after chain() had run, so they are registered and given gates here.
    // Without a gate in system 1 for the lane to 4, the new route would end before its first jump.
    galaxy->registerStarlanes();
    galaxy->createStargates(SpaceUnitIDManager::nextID());
    exploreAll();
    bind();
    lookDown();
    spaceship(500, 1);
    selectShips(1, {500});
    rightClick(3);
    ASSERT_EQ(recorder.orders.size(), 2u);
    EXPECT_EQ(recorder.orders[0].targetId, gateOf(1, 0)->id);
    recorder.orders.clear();

    hover(2);
    // The press has to land on system 2, a waypoint of the route on show. The drag then moves that
    // waypoint to system 4, and the release sends the orders for 1 - 4 - 3.
    ASSERT_TRUE(controller->onMousePressed(*mouse(screenOf(2), 2, 1)));
    EXPECT_TRUE(controller->onMouseDragged(*mouse(screenOf(4), 4, 1)));
    controller->onMouseReleased(*mouse(screenOf(4), 3, 1));
    ASSERT_EQ(recorder.orders.size(), 2u);
    const Starlane* oneFour = nullptr;
    // The lane is looked up by its far end, so the test does not depend on the id that addLane()
    // gave it.
    for (const auto& entry : galaxy->getStarsystem(1)->starlanes)
        if (entry.second->otherEnd(1) == 4)
            oneFour = entry.second;
    ASSERT_NE(oneFour, nullptr);
    EXPECT_EQ(recorder.orders[0].targetId, gateOf(1, oneFour->id)->id);
    // The right click closed the ship list and its selection with it, so these ids can only come
    // from the remembered order.
    EXPECT_EQ(recorder.orders[0].unitIds, std::vector<int32_t>{500});
    // The first order is not queued, so the new route replaces the old one instead of being added
    // to its end.
    EXPECT_EQ(queuedOf(recorder.orders), (std::vector<bool>{false, true}));
}

TEST_F(GalaxyMapControllerTest, AUnitRemovedBeforeTheDragIsLeftOutOfTheOrdersSentAgain)
{
    chainMatch(3);
    spaceship(500, 1);
    spaceship(501, 1);
    selectShips(1, {500, 501});
    rightClick(3);
    ASSERT_EQ(recorder.orders.size(), 2u);
    recorder.orders.clear();
    // The remembered order still names 501 at this point. The ids have to be checked against the
    // living units when the order is sent again, not when it is first stored.
    data.removeAndDestroySpaceUnit(501, false);
    // A plain left click on a reachable system sends the last order again.
    hover(3);
    controller->onMouseReleased(*mouse(screenOf(3), 3, 1));
    // The route keeps both of its jumps; only the list of units shrinks.
    ASSERT_EQ(recorder.orders.size(), 2u);
    EXPECT_EQ(recorder.orders[0].unitIds, std::vector<int32_t>{500});
}

TEST_F(GalaxyMapControllerTest, ALargeSelectionGoesAsSeveralOrdersTheServerTakes)
{
    chainMatch(2);
    // Five ships over the limit, so the selection fills one message and leaves a small remainder
    // for a second.
    const int32_t count = MoveUnitsMessage::MAX_UNIT_IDS + 5;
    spaceship(500, 1);
    selectShips(1, {500});
    // The fleet arrives while the list is open; each of its ships chosen through one toggled button.
    auto* button = new Button("many", "many", nullptr, true);
    panel().getShipList()->add(button);
    // The argument of toggle() is not the new state: the call flips the button, as the group
    // leader test shows by calling toggle(false) twice to select and then deselect. One flip here
    // leaves the button on, so each event below selects its ship.
    button->toggle(false);
    // Starts at 1 because ship 500 is already selected, which makes count ships in all.
    for (int32_t i = 1; i < count; ++i) {
        spaceship(200000 + i, 1);
        ActionEvent chosen("SpaceshipSelected", 200000 + i, button);
        panel().handleAction(chosen);
    }
    rightClick(2);
    // The way to system 2 is a single jump, so two orders can only come from splitting the units.
    ASSERT_EQ(recorder.orders.size(), 2u);
    EXPECT_EQ(recorder.orders[0].unitIds.size(), static_cast<size_t>(MoveUnitsMessage::MAX_UNIT_IDS));
    EXPECT_EQ(recorder.orders[1].unitIds.size(), 5u);
    // The second order is for other ships than the first. For them it is the start of the route,
    // so it must not be queued.
    EXPECT_FALSE(recorder.orders[1].queued);
}

// ---- picking, camera ------------------------------------------------------------------------------------

TEST_F(GalaxyMapControllerTest, PickingUsesATwelvePixelBoxAndTheNearerOfTwoOverlappingSuns)
{
    chain(2);
    // System 3 sits straight between the camera and system 2: both project to the same pixel.
    addSystem(data, 3, Ogre::Vector3(5000.0f, 0.0f, 5000.0f));
    // System 3 has to exist before bind() to get a marker. Its far corner keeps it away from the
    // checks on system 1 until it is moved into the line of sight below.
    exploreAll();
    bind();
    lookDown();
    const std::pair<int, int> one = screenOf(1);
    hover(1);
    EXPECT_EQ(controller->getHoveredMarker(), scene->getMarker(1));
    // The edge of the box is exclusive: 11 pixels beside the sun still pick it, 12 do not.
    controller->onMouseMoved(*mouse({one.first + 11, one.second}, 1));
    EXPECT_EQ(controller->getHoveredMarker(), scene->getMarker(1));
    controller->onMouseMoved(*mouse({one.first + 12, one.second}, 1));
    EXPECT_EQ(controller->getHoveredMarker(), nullptr);

    const Ogre::Vector3 eye = controller->getCameraControl()->getPosition();
    const Ogre::Vector3 two = scene->getMarker(2)->getPosition();
    // Any point on the ray from the eye to system 2 projects to the same pixel. With the eye at
    // (200, 900, 300) and the system at (200, 0, 0) the half-way point is (200, 450, 150), so only
    // the distance can decide between the two.
    galaxy->getStarsystem(3)->position = eye + (two - eye) * 0.5f;
    // The qualified name calls the base class's setPosition() without virtual dispatch, so the
    // marker goes exactly where it is put. The stored position is changed along with it to keep
    // both in step.
    scene->getMarker(3)->SpaceUnitVisual::setPosition(galaxy->getStarsystem(3)->position);
    controller->onMouseMoved(*mouse(screenOf(2), 1));
    EXPECT_EQ(controller->getHoveredMarker(), scene->getMarker(3));
}

TEST_F(GalaxyMapControllerTest, AHoverChangeTellsTheOldSystemLeftBeforeTheNewOneEntered)
{
    chainMatch(2);
    // Notes only the channel of each message, since the order of entering and leaving is all that
    // is compared.
    struct Channels : MessageReceiver {
        bool handleMessage(GameMessage& message) override
        {
            channels.push_back(message.channel);
            return false;
        }
        std::vector<int32_t> channels;
    } heard;
    controller->addReceiver(&heard, false);
    hover(1);
    hover(1);
    hover(2);
    // The receiver is local to this test while the controller belongs to the fixture and outlives
    // it, so it has to be signed off first.
    controller->removeReceiver(&heard);
    // Channel 0 tells of a system entered and 1 of a system left. The first hover gives 0, the
    // repeated one gives nothing, and the move to system 2 gives 1 and then 0.
    EXPECT_EQ(heard.channels, (std::vector<int32_t>{0, 1, 0}));
}

TEST_F(GalaxyMapControllerTest, TheHomeKeyWithoutACameraSystemPutsTheCameraAtTheFallback)
{
    chainMatch(2);
    // Moves the camera somewhere else first, so that the check cannot pass merely because the
    // camera was already at the fallback.
    controller->getCameraControl()->setPositionAndLookAt(Ogre::Vector3(5.0f, 5.0f, 5.0f), Ogre::Vector3::ZERO);
    controller->placeCameraAtHome();
    EXPECT_EQ(controller->getCameraControl()->getPosition(), GalaxyMapController::FALLBACK_POSITION);
}

TEST_F(GalaxyMapControllerTest, ADoubleClickFliesOnlyIntoAKnownSystem)
{
    chain(2);
    // System 2 can be reached by lane but is not explored, so being a neighbour is not enough for
    // the flight.
    local->exploredStarsystems = {1};
    bind();
    lookDown();
    hover(2);
    controller->onMouseDoubleClick(*mouse(screenOf(2), 5, 1));
    EXPECT_FALSE(controller->isFocusPending());
    hover(1);
    controller->onMouseDoubleClick(*mouse(screenOf(1), 5, 1));
    // The double click only requests the flight: the focus is pending with its target set, and the
    // camera need not have arrived.
    EXPECT_TRUE(controller->isFocusPending());
    EXPECT_EQ(controller->getFocusStarsystemId(), 1);
}

// ---- the panel -----------------------------------------------------------------------------------------------

TEST_F(GalaxyMapControllerTest, InfoPanelsAreBrightForKnownFaintForReachableAndMissingForUnreachableSystems)
{
    chain(3);
    addSystem(data, 9, Ogre::Vector3(900.0f, 0.0f, 0.0f));
    // System 3 is unexplored but one lane away from system 2, so it counts as reachable. System 9
    // has no lane at all.
    local->exploredStarsystems = {1, 2};
    bind();
    const auto& panels = panel().getInfoPanels();
    const struct {
        int32_t system;
        float alpha;
    } cases[] = {{1, 0.9f}, {2, 0.9f}, {3, 0.3f}};
    for (const auto& c : cases) {
        ASSERT_EQ(panels.count(c.system), 1u) << c.system;
        EXPECT_FLOAT_EQ(panels.at(c.system)->getNameLabel()->getColour().a, c.alpha) << c.system;
    }
    EXPECT_EQ(panels.count(9), 0u);
}

TEST_F(GalaxyMapControllerTest, AnInfoPanelMostlyUnderAnotherIsHiddenUntilItStandsClearAgain)
{
    // Seen from far out two systems fall on nearly the same pixel: the second one's panel would lie on the
    // first one's. A third stands apart.
    chain(3);
    // Half a unit instead of the usual 100, so the two suns almost coincide on the screen.
    galaxy->getStarsystem(2)->position = galaxy->getStarsystem(1)->position + Ogre::Vector3(0.5f, 0.0f, 0.0f);
    galaxy->getStarsystem(3)->position = Ogre::Vector3(-400.0f, 0.0f, 0.0f);
    local->exploredStarsystems = {1, 2, 3};
    bind();
    const auto& panels = panel().getInfoPanels();
    // All three panels exist throughout. Overlap changes only their visibility, so a covered panel
    // can return without being built again.
    ASSERT_EQ(panels.size(), 3u);
    panel().layout();
    EXPECT_TRUE(panels.at(1)->isVisible());
    EXPECT_FALSE(panels.at(2)->isVisible()) << "under the first system's panel";
    EXPECT_TRUE(panels.at(3)->isVisible());
    // Apart again, both show.
    galaxy->getStarsystem(2)->position = Ogre::Vector3(400.0f, 0.0f, 0.0f);
    // layout() weighs the overlap anew from the current positions, so it needs neither a refresh
    // nor a second bind().
    panel().layout();
    for (int32_t system : {1, 2, 3})
        EXPECT_TRUE(panels.at(system)->isVisible()) << system;
}

TEST_F(GalaxyMapControllerTest, FanAnglesFollowTheTable)
{
    // Each row is symmetric about 0 with an even step: the angle is (k - (n - 1) / 2) * step. For
    // n = 4 the step is 30 and k = 0 gives -1.5 * 30 = -45. The step is 50 for two icons, 30 for
    // three to six, 28 for seven and 24 for eight, which keeps the fan within 84 degrees on either
    // side.
    const struct {
        int n;
        std::vector<float> angles;
    } cases[] = {{1, {0}},
                 {2, {-25, 25}},
                 {3, {-30, 0, 30}},
                 {4, {-45, -15, 15, 45}},
                 {5, {-60, -30, 0, 30, 60}},
                 {6, {-75, -45, -15, 15, 45, 75}},
                 {7, {-84, -56, -28, 0, 28, 56, 84}},
                 {8, {-84, -60, -36, -12, 12, 36, 60, 84}}};
    for (const auto& c : cases)
        for (int k = 0; k < c.n; ++k)
            EXPECT_FLOAT_EQ(GalaxyMapPanel::fanAngle(c.n, k), c.angles[static_cast<size_t>(k)]) << c.n << " " << k;
    // Beyond eight icons there is no row, and the angle falls back to 0.
    EXPECT_FLOAT_EQ(GalaxyMapPanel::fanAngle(9, 0), 0.0f);
}

TEST_F(GalaxyMapControllerTest, AGroupLeaderSelectsAndDeselectsItsWholeGroup)
{
    // The group and fleet limits come from the settings, so they are set before a group is filled.
    setKey("basic/fleetmanagement/shipsInGroup", "8");
    setKey("basic/fleetmanagement/groupsInFleet", "8");
    chainMatch(2);
    Spaceship* leader = spaceship(500, 1);
    Spaceship* member = spaceship(501, 1);
    SpaceshipGroup group(L"wing", nullptr);
    group.addShip(leader);
    group.addShip(member);
    spaceship(502, 1);
    // Ship 502 is outside the group and chosen beforehand, to show that deselecting the group
    // takes away its own members and nothing else.
    selectShips(1, {502});
    auto* button = new Button("lead", "lead", nullptr, true);
    panel().getShipList()->add(button);
    button->toggle(false);
    // The event names just the leader's id; the panel itself extends it to the other members of
    // the group.
    ActionEvent on("SpaceshipSelected", group.getLeaderID(), button);
    panel().handleAction(on);
    EXPECT_EQ(panel().selectedIds(), (std::set<int32_t>{500, 501, 502}));
    // The second flip turns the button off, so the same event now means deselect.
    button->toggle(false);
    ActionEvent off("SpaceshipSelected", group.getLeaderID(), button);
    panel().handleAction(off);
    EXPECT_EQ(panel().selectedIds(), std::set<int32_t>{502});
    // The group is a local object while the ships live on in the fixture, so they leave it before
    // it goes out of scope.
    group.removeShip(500);
    group.removeShip(501);
}

TEST_F(GalaxyMapControllerTest, TheFleetsTabListsOnlyFleetsStandingInTheListedSystem)
{
    setKey("basic/fleetmanagement/shipsInGroup", "8");
    setKey("basic/fleetmanagement/groupsInFleet", "8");
    chainMatch(2);
    Spaceship* here = spaceship(500, 1);
    Spaceship* there = spaceship(600, 2);
    for (auto [id, ship, name] : {std::tuple{1, here, L"Home fleet"}, std::tuple{2, there, L"Far fleet"}}) {
        auto* fleet = new SpaceshipFleet(name, nullptr);
        SpaceshipGroup* group = fleet->createGroup(L"g", nullptr, false);
        group->addShip(ship);
        // The fleets are filed under their own ids in the local faction, which is where the fleets
        // tab finds them.
        local->fleets[fleet->id] = fleet;
    }
    // An empty selection still opens the list on system 1, and the tab command then acts on that
    // system.
    selectShips(1, {});
    ActionEvent fleets("cmd_shiplist_select_fleets", 1, nullptr);
    panel().handleAction(fleets);
    // A ship's entry is named by its unit id, so each fleet is recognised here by its one ship.
    EXPECT_NE(panel().getShipList()->findByName("GalaxySSS500"), nullptr);
    EXPECT_EQ(panel().getShipList()->findByName("GalaxySSS600"), nullptr);
    // The list was built from these fleets, so it is closed before they are dropped.
    panel().closeShipList();
    local->clearFleets();
}

TEST_F(GalaxyMapControllerTest, ARefreshWithTheListOpenKeepsItOnItsSystemsInfoPanel)
{
    chainMatch(2);
    spaceship(500, 1);
    selectShips(1, {500});
    ASSERT_EQ(panel().getListAnchor(), panel().getInfoPanels().at(1));
    controller->refresh();
    ASSERT_TRUE(panel().isShipListOpen());
    // The anchor is compared with the panel held now, not with the pointer from before the
    // refresh, because the refresh may replace the info panels.
    EXPECT_EQ(panel().getListAnchor(), panel().getInfoPanels().at(1));
    // Placed from the new anchor: above it, or below it where the top bars leave no room.
    const std::pair<int, int> anchor = panel().getListAnchor()->getPosition();
    const std::pair<int, int> list = panel().getShipList()->getPosition();
    EXPECT_EQ(list.first, anchor.first);
    EXPECT_TRUE(list.second == anchor.second - panel().getShipList()->getSize().second ||
                list.second == anchor.second + panel().getListAnchor()->getSize().second)
        << list.second << " beside " << anchor.second;
    EXPECT_EQ(panel().selectedIds(), std::set<int32_t>{500});
}

TEST_F(GalaxyMapControllerTest, TheShipListStaysInTheWindowAndBelowTheTopBars)
{
    chainMatch(2);
    spaceship(500, 1);
    selectShips(1, {500});
    Panel* anchor = panel().getListAnchor();
    ASSERT_NE(anchor, nullptr);
    // The window is 800 x 600, the list 200 x 236, the anchor 152 x 104; the top 72 pixels are the bars'.
    const struct {
        std::pair<int, int> anchor;
        std::pair<int, int> list;
    } cases[] = {
        {{100, 400}, {100, 164}},  // above its anchor
        {{100, 150}, {100, 254}},  // no room above: below it
        {{700, 400}, {600, 164}},  // kept inside the right edge
        {{-50, 400}, {0, 164}},    // and the left one
        {{100, 500}, {100, 264}},
    };
    // The list's bottom edge meets the anchor's top where it can: 400 - 236 = 164. For 150 that
    // would be -86, above the bars' 72 pixels, so the list goes below at 150 + 104 = 254. To the
    // right, 700 + 200 passes 800 and x becomes 800 - 200 = 600.
    for (const auto& c : cases) {
        anchor->setPosition(c.anchor.first, c.anchor.second);
        // Only the list is placed anew, from wherever the anchor stands at the moment, so the
        // position set by hand counts.
        panel().layoutShipList();
        EXPECT_EQ(panel().getShipList()->getPosition(), c.list) << c.anchor.first << ", " << c.anchor.second;
    }
}

TEST_F(GalaxyMapControllerTest, TheShipListLeavesTheListedSystemAndItsNeighboursFree)
{
    chainMatch(2);
    spaceship(500, 1);
    selectShips(1, {500});
    Panel* anchor = panel().getListAnchor();
    ASSERT_NE(anchor, nullptr);
    Panel* list = panel().getShipList();
    const std::pair<int, int> home = screenOf(1);
    const std::pair<int, int> neighbour = screenOf(2);
    // The plate too high for the list above it, the neighbour's sun just below the plate: the list may not
    // open below it, where it would take the right click meant for the neighbour.
    anchor->setPosition(neighbour.first - 20, neighbour.second - 150);
    panel().layoutShipList();
    const std::pair<int, int> at = list->getPosition();
    const std::pair<int, int> size = list->getSize();
    // The list is widened by the pick box on each side: a sun just beside the list still has part
    // of its clickable area under it.
    const auto covers = [&](std::pair<int, int> sun) {
        const int margin = GalaxyMapController::PICK_HALF_SIZE;
        return sun.first > at.first - margin && sun.first < at.first + size.first + margin &&
               sun.second > at.second - margin && sun.second < at.second + size.second + margin;
    };
    EXPECT_FALSE(covers(neighbour)) << at.first << ", " << at.second;
    EXPECT_FALSE(covers(home)) << at.first << ", " << at.second;
    const std::pair<int, int> plate = anchor->getPosition();
    // Two rectangles overlap only if they do so on both axes. The comparisons are strict, so a
    // list that touches the plate's edge is allowed.
    const bool onPlate = at.first < plate.first + anchor->getSize().first && plate.first < at.first + size.first &&
                         at.second < plate.second + anchor->getSize().second && plate.second < at.second + size.second;
    EXPECT_FALSE(onPlate) << at.first << ", " << at.second;
    EXPECT_GE(at.second, GalaxyMapPanel::LIST_TOP_MARGIN);
    EXPECT_LE(at.first + size.first, 800);
    EXPECT_LE(at.second + size.second, 600);
}

TEST_F(GalaxyMapControllerTest, TheLaneTrafficListsOwnShipsCrossingTheLaneWithTheirRouteEnds)
{
    chainMatch(3);
    // Only the ends of the route get names. The lane asked about joins 2 and 3, so a line built
    // from the lane's own ends would show a different text.
    galaxy->getStarsystem(1)->name = L"A";
    galaxy->getStarsystem(3)->name = L"C";
    Spaceship* ship = spaceship(500, 1);
    ship->name = L"Kestrel";
    // The ship still stands in system 1 and crosses lane 1 only with its second jump, so the
    // traffic has to follow the whole queue of commands rather than the next one alone.
    ship->addCommand(UNITCOMMAND_JUMP, gateOf(1, 0)->id, Ogre::Vector3::ZERO, -1, false);
    ship->addCommand(UNITCOMMAND_JUMP, gateOf(2, 1)->id, Ogre::Vector3::ZERO, -1, false);
    panel().showStarlaneMovementInfo(*galaxy->getStarlane(1), 100, 50);
    Panel* info = panel().getMovementInfo();
    ASSERT_NE(info, nullptr);
    // The panel opens 20 pixels to the right of and below the given point: 100 + 20 and 50 + 20.
    EXPECT_EQ(info->getPosition(), std::make_pair(120, 70));
    auto* line = dynamic_cast<TextArea*>(info->findByName("StarlaneMovementInfoPanelLine500"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getSourceText(), L"Kestrel, A -> C");

    // Every line fits its panel: the route's end is never cut off.
    EXPECT_LE(line->getPosition().first + line->getSize().first, info->getSize().first);
    EXPECT_LE(line->getPosition().second + line->getSize().second, info->getSize().second);

    // Without commands the ship crosses no lane. The panel is still there, but with no lines and
    // at its small size.
    ship->clearCommands();
    panel().showStarlaneMovementInfo(*galaxy->getStarlane(1), 0, 0);
    EXPECT_EQ(panel().getMovementInfo()->getChildCount(), 0u);
    EXPECT_EQ(panel().getMovementInfo()->getSize(), std::make_pair(150, 20));
}

TEST_F(GalaxyMapControllerTest, TheLaneTrafficGrowsToItsLinesAndStaysInTheWindow)
{
    chainMatch(3);
    galaxy->getStarsystem(1)->name = L"Alpha Centauri Prime";
    galaxy->getStarsystem(3)->name = L"Tau Ceti Outer Reach";
    for (int32_t id : {500, 501, 502}) {
        Spaceship* ship = spaceship(id, 1);
        ship->name = L"Long Range Survey Corvette " + std::to_wstring(id);
        ship->addCommand(UNITCOMMAND_JUMP, gateOf(1, 0)->id, Ogre::Vector3::ZERO, -1, false);
        ship->addCommand(UNITCOMMAND_JUMP, gateOf(2, 1)->id, Ogre::Vector3::ZERO, -1, false);
    }
    // Near the window's lower right corner (800 x 600): the panel moves in rather than run off the edges.
    panel().showStarlaneMovementInfo(*galaxy->getStarlane(1), 760, 580);
    Panel* info = panel().getMovementInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getChildCount(), 3u);
    const std::pair<int, int> at = info->getPosition();
    const std::pair<int, int> size = info->getSize();
    EXPECT_GT(size.first, GalaxyMapPanel::MOVEMENT_INFO_WIDTH);
    EXPECT_GT(size.second, GalaxyMapPanel::MOVEMENT_INFO_HEIGHT);
    EXPECT_GE(at.first, 0);
    EXPECT_GE(at.second, 0);
    EXPECT_LE(at.first + size.first, 800);
    EXPECT_LE(at.second + size.second, 600);
    // The lines stacked inside the panel (their places are the panel's own).
    int below = 0;
    // Walks the children in their order and carries the lower edge of the last line along: each
    // line has to start at or below it, so no two overlap.
    for (VardaneContainer* child : info->getChildren()) {
        auto* line = dynamic_cast<TextArea*>(child);
        ASSERT_NE(line, nullptr);
        // The destination's name has 20 characters and must end the text in full. This needs a
        // text of at least that length, or substr() would throw.
        EXPECT_EQ(line->getSourceText().substr(line->getSourceText().size() - 20), L"Tau Ceti Outer Reach");
        EXPECT_GE(line->getPosition().first, 0);
        EXPECT_GE(line->getPosition().second, below) << child->getName();
        EXPECT_LE(line->getPosition().first + line->getSize().first, size.first) << child->getName();
        EXPECT_LE(line->getPosition().second + line->getSize().second, size.second) << child->getName();
        below = line->getPosition().second + line->getSize().second;
    }
}

TEST_F(GalaxyMapControllerTest, OwnerFlagsShowHomesAndSettlementsOnlyWhereTheViewerOwnsAPlanet)
{
    chainMatch(2);
    Starsystem* system = galaxy->getStarsystem(1);
    auto* theirs = addPlanet(*system, 700, 1);
    // Makes the first of faction 1's two planets its home. The other is an ordinary settlement, so
    // the system qualifies for both kinds of flag.
    data.getFaction(1)->homePlanetID = theirs->id;
    auto* other = addPlanet(*system, 701, 1);
    (void)other;
    StarsystemInfoPanel info(system, 0, &data);
    auto names = [&] {
        std::vector<std::string> out;
        for (VardaneContainer* flag : info.getOwnerFlagsPanel()->getChildren())
            out.push_back(flag->getName());
        return out;
    };
    // The viewer, faction 0, owns nothing here yet, so only the home shows.
    EXPECT_EQ(names(), std::vector<std::string>{"homesystemIconFaction1"});
    addPlanet(*system, 702, 0);
    info.refresh();
    // Once the viewer has a planet in the system its own settlement appears. Faction 1 keeps a
    // single flag, the home, despite its second planet, and the flags run by faction id.
    EXPECT_EQ(names(), (std::vector<std::string>{"settledIconFaction0", "homesystemIconFaction1"}));
    // An unexplored system gives nothing away: the next refresh empties both the flags and the
    // planets, though the planets still exist.
    local->exploredStarsystems.erase(1);
    info.refresh();
    EXPECT_TRUE(names().empty());
    EXPECT_EQ(info.getPlanetsPanel()->getChildCount(), 0u);
}

TEST_F(GalaxyMapControllerTest, ShipIconsPerFactionInOrderAndTheirClicksReportTheFaction)
{
    chainMatch(2);
    // The ship of faction 1 is created first, so the expected order 0, 1 cannot come from the
    // order of creation.
    spaceship(500, 1, 1);
    spaceship(501, 1, 0);
    StarsystemInfoPanel info(galaxy->getStarsystem(1), 0, &data);
    std::vector<std::string> names;
    for (VardaneContainer* icon : info.getShipIconsPanel()->getChildren())
        names.push_back(icon->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"ShipIconFactionId/0", "ShipIconFactionId/1"}));
    struct Heard : ActionListener {
        void handleAction(ActionEvent& event) override { events.push_back({event.mCommand, event.mText, event.mValue}); }
        std::vector<std::tuple<std::string, std::string, int32_t>> events;
    } heard;
    info.addActionListener(&heard);
    ActionEvent click("ShipIconClicked", -1, nullptr, "1", std::wstring());
    info.handleAction(click);
    ActionEvent name("StarsystemLabelClicked", -1, nullptr);
    info.handleAction(name);
    ASSERT_EQ(heard.events.size(), 2u);
    // The click arrives as a different command: the text keeps the faction's id and the value -1
    // is replaced by the system's id. Both happen to be 1 here.
    EXPECT_EQ(heard.events[0], std::make_tuple(std::string("Spaceships"), std::string("1"), 1));
    // The label's command is passed on under its own name, likewise with the system's id filled
    // in.
    EXPECT_EQ(heard.events[1], std::make_tuple(std::string("StarsystemLabelClicked"), std::string(), 1));
    // heard was declared after info and is destroyed before it, so it has to be taken off the
    // listener list.
    info.removeActionListener(&heard);
}

TEST_F(GalaxyMapControllerTest, AnotherFactionsShipIconOrABrokenFactionTextOpensNoList)
{
    chainMatch(2);
    spaceship(500, 1);
    StarsystemInfoPanel* info = panel().getInfoPanels().at(1);
    // "1" is a proper number but another faction's. "0x" starts with the viewer's id and has a
    // rest that is no digit, the empty text holds no number, and the last exceeds 32 bits. None
    // may end up as faction 0, whose ship 500 is here to be listed.
    for (const char* text : {"1", "0x", "", "99999999999999"}) {
        ActionEvent open(StarsystemInfoPanel::SHIPS_COMMAND, 1, info, text, std::wstring());
        panel().handleAction(open);
        EXPECT_FALSE(panel().isShipListOpen()) << text;
    }
}

TEST_F(GalaxyMapControllerTest, TheExtendedPanelTogglesOpenerAndCloser)
{
    auto* pattern = new Panel(ExtendedStarsystemInfoPanel::TEMPLATE, ExtendedStarsystemInfoPanel::TEMPLATE);
    pattern->add(new Button("o", "PanelListOpener", nullptr, false));
    pattern->add(new Button("c", "PanelListCloser", nullptr, false));
    // The template has to be registered before the panel is built, since the panel takes its
    // content from it by this name.
    ResourceMananger::getSingleton()->addResource<Panel>("Gui/Templates", ExtendedStarsystemInfoPanel::TEMPLATE, pattern);
    ExtendedStarsystemInfoPanel extended;
    ASSERT_NE(extended.getContent(), nullptr);
    EXPECT_EQ(extended.getSize(), std::make_pair(256, 256));
    // The buttons are looked up in the panel's own content, not in the template, because that is
    // where the commands take effect.
    VardaneContainer* opener = extended.getContent()->findChild("PanelListOpener", true);
    VardaneContainer* closer = extended.getContent()->findChild("PanelListCloser", true);
    ActionEvent open("openPlanetList", -1, nullptr);
    extended.handleAction(open);
    // The visible button matches the state rather than offering the change: PanelListOpener shows
    // while the list is open and PanelListCloser while it is closed.
    EXPECT_TRUE(opener->isVisible());
    EXPECT_FALSE(closer->isVisible());
    EXPECT_TRUE(extended.isPlanetListOpen());
    ActionEvent close("closePlanetList", -1, nullptr);
    extended.handleAction(close);
    EXPECT_FALSE(opener->isVisible());
    EXPECT_TRUE(closer->isVisible());
    EXPECT_FALSE(extended.isPlanetListOpen());
}

TEST_F(GalaxyMapControllerTest, AShipIconIsGreenOrRedWhiteUnderTheMouseAndHiddenBehindTheCamera)
{
    chainMatch(2);
    Spaceship* own = spaceship(500, 1, 0);
    Spaceship* foreign = spaceship(501, 1, 1);
    own->position = Ogre::Vector3(150.0f, 0.0f, 0.0f);
    GalaxyMapShipIcon mine(&data, own->id);
    GalaxyMapShipIcon theirs(&data, foreign->id);
    EXPECT_EQ(mine.getColour(), GalaxyMapShipIcon::OWN_COLOUR);
    EXPECT_EQ(theirs.getColour(), GalaxyMapShipIcon::FOREIGN_COLOUR);
    EXPECT_EQ(mine.getSize(), std::make_pair(48, 48));
    // White lasts only while the mouse is over the icon; leaving restores the colour of the
    // owner's side.
    theirs.mouseEntered(*mouse({0, 0}, 1));
    EXPECT_EQ(theirs.getColour(), Ogre::ColourValue::White);
    theirs.mouseExited(*mouse({0, 0}, 1));
    EXPECT_EQ(theirs.getColour(), GalaxyMapShipIcon::FOREIGN_COLOUR);

    mine.updatePlacement(scene->getCamera());
    EXPECT_TRUE(mine.isVisible());
    // The camera at (150, 900, 300) looks down towards (150, 0, 0). This point is higher up and
    // further back along z, so it lies behind the camera.
    own->position = Ogre::Vector3(150.0f, 2000.0f, 900.0f);
    mine.updatePlacement(scene->getCamera());
    EXPECT_TRUE(mine.isCulled());
    // Culling and the wish to be shown are kept apart: the request is remembered while the icon
    // stays hidden, and the icon returns below without another setVisible().
    mine.setVisible(true, false);
    EXPECT_FALSE(mine.isVisible());
    EXPECT_TRUE(mine.isRequestedVisible());
    own->position = Ogre::Vector3(150.0f, 0.0f, 0.0f);
    mine.updatePlacement(scene->getCamera());
    EXPECT_TRUE(mine.isVisible());
}

TEST_F(GalaxyMapControllerTest, AUnitDeletedOnItsLaneBetweenTwoRefreshesLeavesNoIconBehind)
{
    chainMatch(2);
    Spaceship* ship = spaceship(500, 1);
    // The ship is put on lane 0, half way between systems 1 and 2, so the refresh gives it an icon
    // of its own on the map.
    ship->locationType = LOCATION_STARLANE;
    ship->locationID = 0;
    ship->position = Ogre::Vector3(150.0f, 0.0f, 0.0f);
    controller->refresh();
    ASSERT_EQ(panel().getShipIcons().count(500), 1u);
    const GalaxyMapShipIcon* icon = panel().getShipIcons().at(500);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getUnit(), ship);

    // Destroyed mid-round (the client takes the unit out as the server's message comes): the camera moves
    // before the next refresh, and the icon must not reach for the deleted unit.
    data.removeAndDestroySpaceUnit(500, false);
    panel().updateShipIcons();
    // The icon is tied to the unit by its id, so once the unit is gone it yields null and hides
    // itself. The icon stays in the map until the refresh, which is why the pointer is still
    // usable here and not after it.
    EXPECT_EQ(icon->getUnit(), nullptr);
    EXPECT_FALSE(icon->isVisible());
    controller->refresh();
    EXPECT_EQ(panel().getShipIcons().count(500), 0u);

    // A new unit under the same id gets an icon of its own.
    Spaceship* next = spaceship(500, 1, 1);
    next->locationType = LOCATION_STARLANE;
    next->locationID = 0;
    next->position = Ogre::Vector3(150.0f, 0.0f, 0.0f);
    controller->refresh();
    ASSERT_EQ(panel().getShipIcons().count(500), 1u);
    EXPECT_EQ(panel().getShipIcons().at(500)->getUnit(), next);
    EXPECT_FALSE(panel().getShipIcons().at(500)->isOwn());
}

} // namespace

namespace {

// Runs the same world with a map scale of 2, where the stored and the drawn positions differ.
class GalaxyMapControllerScaledTest : public GalaxyMapControllerWorld {
protected:
    GalaxyMapControllerScaledTest() : GalaxyMapControllerWorld(galaxyMapKeys("2")) {}
};

TEST_F(GalaxyMapControllerScaledTest, ALaneIsPickedWhereItIsDrawnAtTheScenesScale)
{
    // lookDown() works from unscaled positions, so this test places the camera itself, at twice
    // the usual height and distance.
    chain(3);
    exploreAll();
    bind();
    // Drawn at twice the stored positions: systems at 200, 400 and 600 on the x axis.
    controller->getCameraControl()->setPositionAndLookAt(Ogre::Vector3(400.0f, 1800.0f, 600.0f),
                                                         Ogre::Vector3(400.0f, 0.0f, 0.0f));
    Spaceship* ship = spaceship(500, 1);
    ship->addCommand(UNITCOMMAND_JUMP, gateOf(1, 0)->id, Ogre::Vector3::ZERO, -1, false);
    // The command was given after bind(), so the movement lines are brought up to date before the
    // lane is hovered.
    scene->refreshMovementLines();
    const std::pair<int, int> one = screenOf(1);
    const std::pair<int, int> two = screenOf(2);
    // Perspective keeps straight lines straight, so the middle of the two pixels lies on the drawn
    // lane even where it is not the lane's middle in space. Picking by the stored positions would
    // look between x = 100 and 200, while the lane is drawn from 200 to 400.
    controller->onMouseMoved(*mouse({(one.first + two.first) / 2, (one.second + two.second) / 2}, 1));
    ASSERT_EQ(controller->getHoveredStarlane(), galaxy->getStarlane(0));
    ASSERT_NE(panel().getMovementInfo(), nullptr);
    EXPECT_EQ(panel().getMovementInfo()->getChildCount(), 1u);
    // Off the lane the info goes.
    controller->onMouseMoved(*mouse({(one.first + two.first) / 2, (one.second + two.second) / 2 + 80}, 1));
    EXPECT_EQ(controller->getHoveredStarlane(), nullptr);
    EXPECT_EQ(panel().getMovementInfo(), nullptr);
}

} // namespace
