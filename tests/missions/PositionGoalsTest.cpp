// The goals that watch where ships are: near a planet, an asteroid field or a stargate, on a lane, near another
// unit (with its countdown), in or out of a star system, and along a waypoint route, on a two-copy match.
#include <gtest/gtest.h>

#include <memory>

#include "core/HighResTimer.h"
#include "core/SceneType.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/Stargate.h"
#include "gamedata/UnitCommandType.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gamedata/PlanetModel.h"
#include "missions/GoalFactory.h"
#include "missions/goals/GoalMoveOnWaypoints.h"
#include "missions/goals/GoalMoveUnitsNearUnit.h"
#include "MissionMatchFixture.h"

#include <tinyxml.h>

namespace {

// Time for the countdown goal, moved by hand and counted in microseconds: 4.5e6 is four and a half
// seconds. The fixture resets it to zero for each test.
double fakeMicroseconds = 0.0;
double fakeClock() { return fakeMicroseconds; }

// Builds a goal straight from its label and owns it. A failed expectation names the label but does
// not stop the test.
std::unique_ptr<Goal> goal(const std::string& label)
{
    std::unique_ptr<Goal> made(createGoalFromLabel(label));
    EXPECT_NE(nullptr, made) << label;
    return made;
}

// The GUI access that keeps the countdown panels it was asked for.
class TimerGui : public RecordingGuiAccess {
public:
    bool createTimerPanel(const std::string& id) override
    {
        // Only creation and removal enter the call list; text updates go to the map alone, so a
        // test can compare the list exactly however often the text changes.
        calls.push_back("panel " + id);
        panels[id] = "";
        return true;
    }
    void setTimerText(const std::string& id, const std::string& text) override
    {
        // Without this test, operator[] would create a panel for an unknown id, and a text
        // arriving after removal would bring the panel back.
        if (panels.count(id))
            panels[id] = text;
    }
    void removeTimerPanel(const std::string& id) override
    {
        calls.push_back("remove " + id);
        panels.erase(id);
    }
    std::map<std::string, std::string> panels;
};

// Goals run against a match with two copies: shipAt() and planetAt() fill the server's copy,
// clientShip() and route() the client's, which the waypoint goal watches. A unit put in the wrong
// copy goes unseen by the goal under test.
class PositionGoals : public MissionMatchTest {
protected:
    PositionGoals()
    {
        // The waypoint goal tests positions only in the star-system and battle views, so the tests
        // start in one of them.
        host.sceneType = STARSYSTEM;
        HighResTimer::setTestClock(&fakeClock);
        fakeMicroseconds = 0.0;
    }
    // The clock is a global hook; without the reset, later tests in the same process would run on
    // a frozen time.
    ~PositionGoals() override { HighResTimer::setTestClock(nullptr); }

    Spaceship* shipAt(int32_t id, int32_t faction, int32_t system, const Ogre::Vector3& at,
                      const std::wstring& alias = L"")
    {
        Spaceship* ship = addShip(id, faction, system, alias);
        ship->position = at;
        return ship;
    }
    static void order(SpaceUnit& unit, int32_t type, const Ogre::Vector3& to)
    {
        // All mask bits are set so that the unit accepts whichever command type the test gives it.
        // The assertion after setCommand() shows that the order arrived; otherwise a goal could be
        // unfulfilled merely because there was no order.
        unit.commandMask = ~0u;
        unit.setCommand(type, -1, to, 0);
        ASSERT_FALSE(unit.getCommands().empty());
    }
    // A planet of radius 10 (size 1000) at the point.
    Planet* planetAt(int32_t id, int32_t faction, int32_t system, const Ogre::Vector3& at,
                     const std::wstring& alias = L"")
    {
        Planet* planet = addPlanet(id, faction, system, alias);
        auto* model = new PlanetModel();
        model->size = 1000;
        planet->setModel(model);
        planet->position = at;
        // One free surface slot, which the free-slots test takes away and gives back.
        planet->addSurfaceSlot();
        return planet;
    }
    // A ship of the local faction in the client's copy, which the waypoint goal watches.
    Spaceship* clientShip(int32_t id, int32_t system, const Ogre::Vector3& at)
    {
        // Created in open space of the given system and handed to the client's copy; the returned
        // pointer lets a test move the ship by writing its position.
        auto* ship = new Spaceship(id, SPACEUNIT_SPACESHIP, LOCAL, system, at, nullptr);
        ship->locationType = LOCATION_STARSYSTEM;
        client->addSpaceUnit(ship, false);
        return ship;
    }
    WaypointList* route(const std::string& name, bool ordered, const std::vector<std::pair<int32_t, Ogre::Vector3>>& at)
    {
        auto* list = new WaypointList();
        list->name = name;
        list->ordered = ordered;
        for (const auto& point : at) {
            auto* waypoint = new Waypoint();
            waypoint->starsystemID = point.first;
            waypoint->position = point.second;
            // Deliberately far larger than the distances in the labels. With waypoints 1000 apart,
            // a goal that used this radius would pass several at once, so the tests also show that
            // the label's distance decides.
            waypoint->radius = 5000.0f;
            list->addWaypoint(waypoint);
        }
        client->getGalaxy()->getWaypointLists().addList(list);
        return list;
    }
    static std::vector<bool> flags(const WaypointList& list)
    {
        // The flags in route order, so that {false, true, false} reads as "only the second
        // waypoint is lit".
        std::vector<bool> active;
        for (const Waypoint* waypoint : list.getWaypoints())
            active.push_back(waypoint->active);
        return active;
    }
};

// kNear lies 5 from the planet's centre, inside its radius of 10, and kFar lies 4000 away.
const Ogre::Vector3 kPlanet(1000, 0, 0);
const Ogre::Vector3 kNear(1005, 0, 0);
const Ogre::Vector3 kFar(5000, 0, 0);

// ---- near a planet ------------------------------------------------------------------------------------------

struct NearPlanetCase {
    // One row of the table: the label, the places of ships A and B, and the expected answer. The
    // planets and ship 12 are the same for each row.
    const char* label;
    Ogre::Vector3 alpha;
    Ogre::Vector3 beta;
    bool fulfilled;
};

TEST_F(PositionGoals, NearPlanetCountsOverAliasesAndFailsAndAtTheFirstFar)
{
    // The point at 1055 lies 55 from the centre: outside the radius of 10, but inside 10 + 50 = 60
    // once the modifier is added. Count needs that many ships near, AND needs each of them, and
    // NOT fails when both are near.
    const std::vector<NearPlanetCase> cases = {
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:A,B count:2", kNear, kFar, false},
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:A,B count:2", kNear, kNear, true},
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:A,B count:1", kFar, kNear, true},
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:A,B operation:AND", kNear, kFar, false},
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:A,B operation:AND", kNear, kNear, true},
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:A,B operation:NOT", kNear, kNear, false},
        // The radius modifier widens the planet's own radius (10).
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:B radiusModifier:50", kFar, Ogre::Vector3(1055, 0, 0), true},
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:B", kFar, Ogre::Vector3(1055, 0, 0), false},
        // An alias that names nobody is skipped; the ids count on.
        {"MoveUnitsNearPlanet planetAlias:Home unitAliases:Nobody unitIDs:11", kFar, kNear, true},
        // Ids are looked up among the local faction's ships only.
        {"MoveUnitsNearPlanet planetAlias:Home unitIDs:12", kFar, kFar, false},
        // Without names, every ship of the local faction; the planet by id, or the scope's planets.
        {"MoveUnitsNearPlanet planetID:50", kFar, kNear, true},
        {"MoveUnitsNearPlanet starsystemID:1", kFar, kNear, true},
        {"MoveUnitsNearPlanet starsystemID:2", kFar, kNear, false},
        {"MoveUnitsNearPlanet planetID:50 planetFactionID:1", kFar, kNear, false},
        {"MoveUnitsNearPlanet planetID:50 planetFactionID:0", kFar, kNear, true},
        // The same coordinates in another star system are not near.
        {"MoveUnitsNearPlanet planetID:51", kNear, kNear, false},
    };
    for (const NearPlanetCase& c : cases) {
        // Each row gets a new server copy, since the same unit ids are added again. The assignment
        // destroys the previous copy, so the host's raw pointer must be updated before a goal is
        // checked.
        server = makeCopy("Server");
        host.server = server.get();
        planetAt(50, LOCAL, 1, kPlanet, L"Home");
        // Same coordinates as planet 50 but in system 2, while the ships are in system 1: only a
        // comparison of systems keeps them apart.
        planetAt(51, LOCAL, 2, kPlanet);
        shipAt(10, LOCAL, 1, c.alpha, L"A");
        shipAt(11, LOCAL, 1, c.beta, L"B");
        // A ship of faction 1 that is near in each row. Any row that expects false would turn true
        // if foreign ships were counted by mistake.
        shipAt(12, 1, 1, kNear);
        EXPECT_EQ(c.fulfilled, goal(c.label)->check()) << c.label;
    }
}

TEST_F(PositionGoals, NearPlanetWithCommandTestsTheOrderNotTheShip)
{
    planetAt(50, LOCAL, 1, kPlanet, L"Home");
    Spaceship* atPlanet = shipAt(10, LOCAL, 1, kNear);
    // One goal object serves all three checks, and ship 11 is added after it was made: ships and
    // orders are read again at each check.
    auto near = goal("MoveUnitsNearPlanet planetAlias:Home command:true");
    EXPECT_FALSE(near->check()) << "a ship without orders does not count even at the planet";
    Spaceship* far = shipAt(11, LOCAL, 1, kFar);
    order(*far, UNITCOMMAND_MOVE_PLANET, kNear);
    EXPECT_TRUE(near->check()) << "a ship ordered to the planet counts before it arrives";
    // Leaves ship 10's attack order as the only order. Its target and the ship are both at the
    // planet, so the command type alone makes the answer false.
    far->clearCommands();
    order(*atPlanet, UNITCOMMAND_ATTACK, kNear);
    EXPECT_FALSE(near->check()) << "only move orders count";
}

TEST_F(PositionGoals, NearPlanetWithFreeSlotsSkipsAFullPlanet)
{
    Planet* full = planetAt(50, LOCAL, 1, kPlanet);
    // Takes the only slot that planetAt() gave. The ship stays near throughout, so just the slot
    // decides between the two answers.
    full->removeSurfaceSlot();
    shipAt(10, LOCAL, 1, kNear);
    EXPECT_FALSE(goal("MoveUnitsNearPlanet planetID:50 planetWithFreeSlots:true")->check());
    full->addSurfaceSlot();
    EXPECT_TRUE(goal("MoveUnitsNearPlanet planetID:50 planetWithFreeSlots:true")->check());
}

// ---- fields, gates and lanes --------------------------------------------------------------------------------

TEST_F(PositionGoals, NearAsteroidFieldTestsEveryFieldOfTheShipsSystem)
{
    auto* field = new AsteroidField();
    field->center = Ogre::Vector3(0, 0, 2000);
    field->radius = 100.0f;
    server->getGalaxy()->getStarsystem(1)->asteroidFields.push_back(field);
    // The ship is 150 from the field's centre, 50 beyond the edge at radius 100. A distance of 60
    // widens the reach to 160 and takes it in.
    Spaceship* ship = shipAt(10, LOCAL, 1, Ogre::Vector3(0, 0, 2150));
    EXPECT_FALSE(goal("MoveUnitsNearAsteroidField")->check());
    EXPECT_TRUE(goal("MoveUnitsNearAsteroidField distance:60")->check());
    ship->locationID = 2;
    EXPECT_FALSE(goal("MoveUnitsNearAsteroidField distance:60")->check()) << "system 2 has no field";
}

TEST_F(PositionGoals, NearStargateTestsTheFirstMoveOrdersTarget)
{
    const Ogre::Vector3 gateAt(0, 0, -3000);
    // A neutral gate in system 1, built by hand with a chosen position so that the distances below
    // are known.
    SpaceUnit base(90, SPACEUNIT_STARGATE, -1, 1, LOCATION_STARSYSTEM, gateAt);
    server->getGalaxy()->getStarsystem(1)->stargates.push_back(new Stargate(base, 100, "gate"));
    Spaceship* ship = shipAt(10, LOCAL, 1, gateAt);
    const std::string label = "MoveUnitsNearStargate maxUnitStargateDistance:200";
    EXPECT_FALSE(goal(label)->check()) << "a ship at the gate without orders";
    // The order's target is 100 from the gate, within the 200 of the label. The ship is then moved
    // far away to show that its own position plays no part.
    order(*ship, UNITCOMMAND_MOVE, Ogre::Vector3(0, 0, -2900));
    ship->position = kFar;
    EXPECT_TRUE(goal(label)->check()) << "ordered near the gate, still far away";
    // The new order replaces the earlier one instead of joining a queue, so the first move order
    // now ends 1000 from the gate, beyond 200.
    order(*ship, UNITCOMMAND_MOVE, Ogre::Vector3(0, 0, -2000));
    EXPECT_FALSE(goal(label)->check());
}

TEST_F(PositionGoals, IntoStargateCountsShipsOnLanes)
{
    // The true flag puts the ship on a lane from the start, so it is the first of the two that
    // unitCount asks for. Ship 11 stands in a system and does not count until it is moved.
    addShip(10, LOCAL, 1, L"", true);
    EXPECT_FALSE(goal("MoveUnitsIntoStargate unitCount:2")->check());
    Spaceship* second = addShip(11, LOCAL, 1);
    EXPECT_FALSE(goal("MoveUnitsIntoStargate unitCount:2")->check());
    // Type and id go together: the type says the ship is on a lane, the id says which. The
    // starlaneID filter below matches 100 and not 7.
    second->locationType = LOCATION_STARLANE;
    second->locationID = 100;
    EXPECT_TRUE(goal("MoveUnitsIntoStargate unitCount:2")->check());
    EXPECT_TRUE(goal("MoveUnitsIntoStargate starlaneID:100")->check());
    EXPECT_FALSE(goal("MoveUnitsIntoStargate starlaneID:7")->check());
    EXPECT_FALSE(goal("MoveUnitsIntoStargate factionID:1")->check()) << "faction 1 has no ship on a lane";
}

TEST_F(PositionGoals, ValidationNamesTheClassAndEachUnknownReference)
{
    addShip(10, LOCAL, 1, L"Known");
    // Three ways to fail: unknown units and planets, an unknown unit id in another goal class, and
    // a missing star system where the goal needs one.
    for (const char* label : {"MoveUnitsNearPlanet unitAliases:Known,Ghost unitIDs:77 planetAlias:Nowhere planetID:88",
                              "MoveUnitsIntoStargate unitIDs:77", "MoveUnitsOutOfStarsystem"}) {
        logs.clear();
        EXPECT_FALSE(goal(label)->validate(server.get())) << label;
    }
    logs.clear();
    // Validated once more on a clear log for an exact comparison. It does not stop at the first
    // error: unit alias, unit id, planet alias and planet id are reported in that order, and the
    // known ship stays unmentioned.
    goal("MoveUnitsNearPlanet unitAliases:Known,Ghost unitIDs:77 planetAlias:Nowhere planetID:88")
        ->validate(server.get());
    const std::vector<std::string> expected = {
        "ERROR: GoalMoveUnitsNearPlanet uses unknown SpaceUnitAlias: Ghost",
        "ERROR: GoalMoveUnitsNearPlanet uses unknown SpaceUnitID: 77",
        "ERROR: GoalMoveUnitsNearPlanet uses unknown planetAlias: Nowhere",
        "ERROR: GoalMoveUnitsNearPlanet uses unknown planetID: 88",
    };
    EXPECT_EQ(expected, logs.lines());
    EXPECT_TRUE(goal("MoveUnitsNearStargate unitAliases:Known")->validate(server.get()));
}

// ---- near another unit ---------------------------------------------------------------------------------------

TEST_F(PositionGoals, NearUnitCountsDownWhileNearAndPausesAway)
{
    TimerGui timers;
    // The recorder is a local while the access is global, so the last line of the test puts the
    // fixture's own access back before the recorder goes out of scope.
    MissionManager::setGuiAccess(&timers);
    shipAt(10, LOCAL, 1, Ogre::Vector3(0, 0, 0), L"Freighter");
    Spaceship* flagship = shipAt(11, LOCAL, 1, Ogre::Vector3(100, 0, 0), L"Flagship");
    auto guard = goal("MoveUnitsNearUnit:g unitAliases:Flagship targetAlias:Freighter radius:300 duration:10");
    guard->start();
    EXPECT_EQ("00:10", timers.panels["g"]);
    // The ships are 100 apart, within 300, so 4.5 of the 10 seconds are used up. The 5.5 left are
    // shown as 00:05, since fractions are cut off.
    fakeMicroseconds = 4.5e6;
    EXPECT_FALSE(guard->check());
    EXPECT_EQ("00:05", timers.panels["g"]);
    flagship->position = Ogre::Vector3(400, 0, 0);
    // The distance is now 400. The 55.5 seconds since the last check are not subtracted, yet this
    // check still moves the time mark to 60 seconds, from which the next one measures.
    fakeMicroseconds = 60e6;
    EXPECT_FALSE(guard->check()) << "away: the count pauses";
    flagship->position = Ogre::Vector3(200, 0, 0);
    // Near again at 200, and five seconds after the last check: 5.5 - 5 leaves 0.5. The text
    // already reads 00:00, but the goal is not fulfilled until the remainder is used up at 65.6
    // seconds.
    fakeMicroseconds = 65e6;
    EXPECT_FALSE(guard->check());
    EXPECT_EQ("00:00", timers.panels["g"]);
    fakeMicroseconds = 65.6e6;
    EXPECT_TRUE(guard->check());
    guard->stop();
    EXPECT_EQ(0u, timers.panels.count("g"));
    EXPECT_EQ((std::vector<std::string>{"panel g", "remove g"}), timers.calls);
    MissionManager::setGuiAccess(&gui);
}

TEST_F(PositionGoals, NearUnitWithoutNamesWatchesTheShipsOfItsStartAndAVanishedTargetFulfils)
{
    shipAt(10, LOCAL, 1, Ogre::Vector3(0, 0, 0), L"Freighter");
    shipAt(11, LOCAL, 1, Ogre::Vector3(5000, 0, 0));
    // With no units named, start() gathers the local faction's ships, among them the target itself
    // at distance zero. One ship near is enough, so ship 11 at 5000 does not hold the goal back.
    auto guard = goal("MoveUnitsNearUnit targetAlias:Freighter radius:300");
    guard->start();
    // Joins after start(), and later serves as the target of the escort goal, once the freighter
    // has been removed.
    shipAt(12, LOCAL, 1, Ogre::Vector3(10, 0, 0));
    EXPECT_TRUE(guard->check()) << "the freighter itself is one of the faction's ships, and near itself";
    server->removeAndDestroySpaceUnit(10, false);
    EXPECT_TRUE(guard->check()) << "a vanished target fulfils the goal";

    // Ship 11 is 4990 from ship 12, well over 300. It then moves to within 10, but into system 2
    // at the same time, so only the star system keeps the goal open.
    auto escort = goal("MoveUnitsNearUnit unitIDs:11 targetID:12 radius:300");
    escort->start();
    EXPECT_FALSE(escort->check());
    server->getSpaceUnit(11)->position = Ogre::Vector3(0, 0, 0);
    server->getSpaceUnit(11)->locationID = 2;
    EXPECT_FALSE(escort->check()) << "another system is never near";
}

TEST(PositionGoalLabel, CountdownTextIsMinutesAndWholeSeconds)
{
    // Seconds are cut, not rounded: 75.9 becomes 75, one minute and 15. A slightly negative
    // remainder, as after the last check of a countdown, shows as zero, and 725 is 12 * 60 + 5.
    EXPECT_EQ("01:15", GoalMoveUnitsNearUnit::countdownText(75.9f));
    EXPECT_EQ("00:10", GoalMoveUnitsNearUnit::countdownText(10.0f));
    EXPECT_EQ("00:00", GoalMoveUnitsNearUnit::countdownText(-0.4f));
    EXPECT_EQ("12:05", GoalMoveUnitsNearUnit::countdownText(725.0f));
}

// ---- in and out of star systems ------------------------------------------------------------------------------

TEST_F(PositionGoals, ToStarsystemTestsTheFirstIdAndLogsAMissingOne)
{
    addShip(10, LOCAL, 2, L"Flagship");
    // Without a star system the goal logs its error at start(), naming the goal's own id from the
    // label, and its check then answers true. A label that lacks the system thus does not block a
    // mission.
    auto missing = goal("MoveUnitsToStarsystem:t unitAliases:Flagship");
    missing->start();
    EXPECT_TRUE(missing->check());
    EXPECT_EQ((std::vector<std::string>{"ERROR: Missing StarsystemID for GoalMoveUnitsToStarsystem 't'"}), logs.lines());
    auto byId = goal("MoveUnitsToStarsystem unitAliases:Flagship starsystemID:1 starsystemAlias:Kelvar");
    byId->start();
    EXPECT_FALSE(byId->check()) << "the label's id comes first";
    // Kelvar is system 1. The goal is started once, while the ship is in system 2, and sees the
    // move at the second check because the location is read anew.
    auto toKelvar = goal("MoveUnitsToStarsystem starsystemAlias:Kelvar");
    toKelvar->start();
    EXPECT_FALSE(toKelvar->check());
    server->getSpaceUnit(10)->locationID = 1;
    EXPECT_TRUE(toKelvar->check());
}

TEST_F(PositionGoals, OutOfStarsystemWantsEveryWatchedUnitOut)
{
    EXPECT_TRUE(goal("MoveUnitsOutOfStarsystem starsystemAlias:Kelvar")->check()) << "no unit there";
    Spaceship* ship = addShip(10, LOCAL, 1, L"Scout");
    EXPECT_FALSE(goal("MoveUnitsOutOfStarsystem starsystemAlias:Kelvar")->check());
    // The name matches no unit, so nobody who is watched remains in the system and the goal is
    // fulfilled, although Scout is still there. The line above, without names, counts Scout and
    // fails.
    EXPECT_TRUE(goal("MoveUnitsOutOfStarsystem starsystemID:1 unitAliases:Ghost")->check());
    ship->locationID = 2;
    EXPECT_TRUE(goal("MoveUnitsOutOfStarsystem starsystemID:1 unitAliases:Scout")->check());
}

// ---- waypoints -----------------------------------------------------------------------------------------------

TEST_F(PositionGoals, OrderedRouteLightsOneWaypointAtATime)
{
    // Only the lit waypoint can be passed, and passing it lights the next. At 5000 the ship is out
    // of reach of all three, so the first check changes nothing.
    WaypointList* list = route("r", true, {{1, {0, 0, 0}}, {1, {1000, 0, 0}}, {1, {2000, 0, 0}}});
    Spaceship* ship = clientShip(10, 1, Ogre::Vector3(5000, 0, 0));
    auto patrol = goal("MoveOnWaypoints alias:r distance:50");
    patrol->start();
    EXPECT_EQ((std::vector<bool>{true, false, false}), flags(*list));
    EXPECT_FALSE(patrol->check());
    ship->position = Ogre::Vector3(1000, 0, 0);
    EXPECT_FALSE(patrol->check()) << "the second waypoint is not on yet";
    EXPECT_EQ((std::vector<bool>{true, false, false}), flags(*list));
    // Ten from the first waypoint, within the distance of 50: it goes dark and the second lights
    // up. The ship's earlier visit to the second did not count in advance.
    ship->position = Ogre::Vector3(10, 0, 0);
    EXPECT_FALSE(patrol->check());
    EXPECT_EQ((std::vector<bool>{false, true, false}), flags(*list));
    ship->position = Ogre::Vector3(1000, 0, 0);
    EXPECT_FALSE(patrol->check());
    // Thirty off the last waypoint, which is close enough. The galaxy map suppresses the test and
    // leaves the flag lit; the same position passes as soon as the battle view is set.
    ship->position = Ogre::Vector3(2000, 30, 0);
    host.sceneType = GALAXY_MAP;
    EXPECT_FALSE(patrol->check()) << "only the star-system and battle views test";
    EXPECT_EQ((std::vector<bool>{false, false, true}), flags(*list));
    host.sceneType = BATTLE;
    EXPECT_TRUE(patrol->check());
    patrol->stop();
    EXPECT_EQ((std::vector<bool>{false, false, false}), flags(*list));
}

TEST_F(PositionGoals, TheServersCopyOfTheRouteKeepsTheSameFlagsForTheSavegame)
{
    const std::vector<std::pair<int32_t, Ogre::Vector3>> points = {{1, {0, 0, 0}}, {1, {1000, 0, 0}}};
    WaypointList* shown = route("r", true, points);
    // route() adds to whatever copy the client member holds, so swapping the two members makes it
    // fill the server's copy. They are swapped back before clientShip(), which would otherwise put
    // the ship there too. The host's raw pointers are not touched by either swap.
    std::swap(client, server);
    WaypointList* kept = route("r", true, points);
    std::swap(client, server);
    clientShip(10, 1, Ogre::Vector3(0, 0, 0));
    auto patrol = goal("MoveOnWaypoints alias:r distance:50");
    patrol->start();
    patrol->check();
    EXPECT_EQ((std::vector<bool>{false, true}), flags(*shown));
    EXPECT_EQ(flags(*shown), flags(*kept));
}

TEST_F(PositionGoals, TwoShipsPassInAscendingIdOrder)
{
    // One check visits the ships by rising id and lets each use what the one before it lit. With
    // ship 10 at the first waypoint, it lights the second and ship 20 passes that in the same
    // check. Reversed, ship 10 finds the second still dark, and only ship 20 passes the first.
    for (bool lowerAtFirst : {true, false}) {
        // Both copies are rebuilt because the same ids and route name are added again, and the
        // host must point at the new ones before the goal starts.
        client = makeCopy("Client");
        host.client = client.get();
        server = makeCopy("Server");
        host.server = server.get();
        WaypointList* list = route("r", true, {{1, {0, 0, 0}}, {1, {1000, 0, 0}}, {1, {9000, 0, 0}}});
        clientShip(lowerAtFirst ? 10 : 20, 1, Ogre::Vector3(0, 0, 0));
        clientShip(lowerAtFirst ? 20 : 10, 1, Ogre::Vector3(1000, 0, 0));
        auto patrol = goal("MoveOnWaypoints alias:r distance:50");
        patrol->start();
        EXPECT_FALSE(patrol->check());
        EXPECT_EQ(lowerAtFirst ? (std::vector<bool>{false, false, true}) : (std::vector<bool>{false, true, false}),
                  flags(*list))
            << (lowerAtFirst ? "the ship at the first waypoint has the lower id" : "the other way round");
    }
}

TEST_F(PositionGoals, UnorderedRouteOverTwoSystemsNeedsAPassWithNothingLeft)
{
    // An unordered route lights all its waypoints at start. Both have the same coordinates in
    // different systems, so ship 10 can pass only the one in system 1.
    WaypointList* list = route("u", false, {{1, {0, 0, 0}}, {2, {0, 0, 0}}});
    Spaceship* first = clientShip(10, 1, Ogre::Vector3(0, 0, 0));
    Spaceship* second = clientShip(20, 2, Ogre::Vector3(5000, 0, 0));
    auto tour = goal("MoveOnWaypoints alias:u distance:50");
    tour->start();
    EXPECT_EQ((std::vector<bool>{true, true}), flags(*list));
    EXPECT_FALSE(tour->check());
    EXPECT_EQ((std::vector<bool>{false, true}), flags(*list));
    // Ship 20 reaches the remaining waypoint while ship 10 moves away, so the goal is fulfilled
    // even though the first ship passes nothing in this check.
    second->position = Ogre::Vector3(0, 0, 0);
    first->position = Ogre::Vector3(5000, 0, 0);
    EXPECT_TRUE(tour->check()) << "the second ship's pass leaves no waypoint on";
}

TEST_F(PositionGoals, SavedIndexResumesAtTheSameWaypoint)
{
    // Waypoints 100 apart with a distance of 10, so each ship position touches one waypoint at
    // most. Passing the first two leaves the index at 2, counted from zero.
    WaypointList* list =
        route("r", true, {{1, {0, 0, 0}}, {1, {100, 0, 0}}, {1, {200, 0, 0}}, {1, {300, 0, 0}}, {1, {400, 0, 0}}});
    Spaceship* ship = clientShip(10, 1, Ogre::Vector3(0, 0, 0));
    auto patrol = goal("MoveOnWaypoints alias:r distance:10");
    patrol->start();
    patrol->check();
    ship->position = Ogre::Vector3(100, 0, 0);
    patrol->check();
    // The flag of exchange() gives the direction: true writes the goal's state into the element,
    // false reads it back into a newly made goal.
    TiXmlElement saved("goal");
    patrol->exchange(&saved, true);
    auto loaded = goal("MoveOnWaypoints alias:r distance:10");
    loaded->exchange(&saved, false);
    EXPECT_EQ(2, dynamic_cast<GoalMoveOnWaypoints*>(loaded.get())->savedIndex);
    // resume() takes the place of start(), which would begin at the first waypoint. The ship still
    // stands at the waypoint passed before saving, and that must not move the route on: index 2
    // stays lit until the ship reaches 200, and then index 3 lights.
    loaded->resume();
    ship->position = Ogre::Vector3(100, 0, 0);
    EXPECT_FALSE(loaded->check());
    EXPECT_TRUE(list->getWaypoints()[2]->active);
    ship->position = Ogre::Vector3(200, 0, 0);
    loaded->check();
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), flags(*list));
}

TEST_F(PositionGoals, EmptyRouteIsDoneAtOnceAndUnknownOnesNever)
{
    // With no waypoint left to pass, an existing but empty route is fulfilled at the first check.
    // An alias that names no route never becomes fulfilled, so a mistyped name cannot finish a
    // mission.
    route("empty", true, {});
    auto empty = goal("MoveOnWaypoints alias:empty");
    empty->start();
    EXPECT_TRUE(empty->check());
    auto unknown = goal("MoveOnWaypoints alias:ghost");
    unknown->start();
    EXPECT_FALSE(unknown->check());
    logs.clear();
    // Validated against the client's copy, where route() put the list. An empty route is only
    // noted, without the error prefix, and still passes; the unknown one is an error and fails.
    EXPECT_TRUE(empty->validate(client.get()));
    EXPECT_FALSE(unknown->validate(client.get()));
    EXPECT_EQ((std::vector<std::string>{"GoalMoveOnWaypoints with Alias: empty is empty",
                                        "ERROR: GoalMoveOnWaypoints unknown waypointListAlias: ghost"}),
              logs.lines());
}

} // namespace
