// The star-system editor on a headless root: the orbit arithmetic, new planets on free orbits and the names
// renumbered from the inside out, deletion and drags of planets, refused orbit globals and clicks at the star;
// the hover of fields, spawners, markers and waypoints along a fed ray; a release after a camera drag; the
// keys; and the info plates' names, texts, placement, ship icons and destination lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "StarsystemEditorWorld.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/Marker.h"
#include "gamedata/Stargate.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gamedata/ConsoleCommandListener.h"
#include "gui/Panel.h"
#include "gui/TextArea.h"
#include "scene/ScenePanel.h"
#include "starsystem/CutSceneEditorFactory.h"

namespace {

// Feeds non-finite coordinates to the orbit and hover code. Any comparison with NaN except != is
// false, so such a value can slip through range checks that are not written with it in mind.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Round numbers make the expected results easy to check by hand: with no offset and a factor of 1,
// orbit n lies at n * 100, so a distance of 250 is 2.5 orbits. With ten orbits the ones that can
// be aimed at run from 1 to 9.
OrbitLayout tenOrbits()
{
    OrbitLayout layout;
    layout.numberOfOrbits = 10;
    layout.orbitDistance = 100.0f;
    layout.sunToFirstOrbit = 0.0f;
    layout.positionFactor = 1.0f;
    return layout;
}

Ogre::Vector3 onX(float distance) { return Ogre::Vector3(distance, 0.0f, 0.0f); }

// The plates hang in "Scene_Starsystem" without entering the manager's registry.
VardaneContainer* plateElement(GuiManager* gui, const std::string& name)
{
    // Searches from the panel element downward. Gives null both when the panel is not open and
    // when the plate does not exist, so a null check alone does not tell the two apart.
    Panel* parent = gui->getElement(StarsystemEditorPanel::ELEMENT);
    return parent ? parent->findChild(name, true) : nullptr;
}

// A missing element yields a marker text instead of a null access, so the comparison fails with a
// readable message. It also keeps an absent line distinct from one that is there but empty, which
// the owner line test relies on.
std::wstring textOf(GuiManager* gui, const std::string& name)
{
    auto* area = dynamic_cast<TextArea*>(plateElement(gui, name));
    return area ? area->getSourceText() : L"<missing>";
}

} // namespace

// Two ways of turning a distance into an orbit are pinned side by side. At 290 the planet rounds
// to 3 while the click truncates to 2, so a change that shares one rounding between them breaks
// this test.
TEST(OrbitLayout, ExistingPlanetsRoundHalfUpWhileTheClickTruncatesAndIsClamped)
{
    const OrbitLayout layout = tenOrbits();
    struct Case {
        float distance;
        int planetOrbit;
        int aimed;
    };
    // The planet column is not clamped: 5000 gives orbit 50 and 0 gives orbit 0. The click column
    // stays within 1 to 9 whatever the distance.
    const Case cases[] = {
        {250.0f, 3, 2},    // 2.5: a planet counts as orbit 3, a click aims at 2
        {249.0f, 2, 2},
        {290.0f, 3, 2},    // 2.9: the click still aims at orbit 2
        {50.0f, 1, 1},     // inside the first orbit: orbit 1
        {0.0f, 0, 1},
        {5000.0f, 50, 9},  // beyond the last orbit: N - 1
        {1000.0f, 10, 9},  // orbit N itself is never aimed at
    };
    for (const Case& c : cases) {
        // A value that no case expects, so a call that returned true without writing its result
        // would show up in the comparison.
        int orbit = -99;
        ASSERT_TRUE(layout.planetOrbit(onX(c.distance), orbit)) << c.distance;
        EXPECT_EQ(orbit, c.planetOrbit) << c.distance;
        EXPECT_EQ(layout.aimedOrbit(onX(c.distance)), c.aimed) << c.distance;
    }
    int orbit = -99;
    // Distances that are not finite have no orbit, and the call reports that through its return
    // value instead of converting them to an integer.
    EXPECT_FALSE(layout.planetOrbit(Ogre::Vector3(NaN, 0.0f, 0.0f), orbit));
    EXPECT_FALSE(layout.planetOrbit(onX(std::numeric_limits<float>::infinity()), orbit));
    EXPECT_FLOAT_EQ(layout.radius(4), 400.0f);
}

// The search tries the aimed orbit first and then alternates: one out, one in, two out, two in. It
// gives up with -1 once two candidates in a row fall outside 1 to N - 1.
TEST(OrbitLayout, CandidatesGoOutwardThenInwardAndStopAfterTwoOutOfRangeInARow)
{
    OrbitLayout layout = tenOrbits();
    struct Case {
        int orbits;
        int aimed;
        std::set<int> occupied;
        int expected;
    };
    // Traces: with aim 3 and {2, 3, 4} taken the order is 3, 4, 2, 5, and 5 is free. With 5
    // orbits, aim 2 and all taken it is 2, 3, 1, 4, 0, 5, where 0 and 5 are the two misses in a
    // row. A single miss must not end the search, or aim 4 with {4} taken would never reach orbit
    // 3.
    const Case cases[] = {
        {10, 3, {}, 3},
        {10, 3, {3}, 4},                 // outward first
        {10, 3, {3, 4}, 2},              // then inward
        {10, 3, {2, 3, 4}, 5},
        {5, 4, {4}, 3},                  // 5 would be orbit N: skipped
        {5, 1, {1, 2}, 3},               // orbit 0 skipped once, the search goes on
        {5, 2, {1, 2, 3, 4}, -1},        // a full range
        {5, 4, {1, 2, 3, 4}, -1},        // 5, 3, 6, 2, 7, 1, 8, 0: the last two out of range in a row
        {2, 1, {1}, -1},                 // the only orbit is taken
    };
    for (const Case& c : cases) {
        // Only the orbit count changes between cases, since the aim and the occupied set are given
        // directly as orbit numbers and no distance has to be converted.
        layout.numberOfOrbits = c.orbits;
        EXPECT_EQ(layout.freeOrbit(c.aimed, c.occupied), c.expected) << c.orbits << " orbits, aim " << c.aimed;
    }
}

// Each bad row spoils one value and leaves the others good. The distance and the factor must be
// above zero, and two orbits are the least that work: the usable orbits run from 1 to N - 1, so N
// = 1 leaves none.
TEST(OrbitLayout, GlobalsThatLayOutNoOrbitsAreRefused)
{
    struct Case {
        int orbits;
        float distance;
        float factor;
        bool usable;
    };
    const Case cases[] = {{10, 100, 1, true}, {10, 0, 1, false}, {10, -5, 1, false}, {10, 100, 0, false},
                          {10, 100, -1, false}, {1, 100, 1, false}, {2, 100, 1, true}};
    for (const Case& c : cases) {
        OrbitLayout layout = tenOrbits();
        layout.numberOfOrbits = c.orbits;
        layout.orbitDistance = c.distance;
        layout.positionFactor = c.factor;
        EXPECT_EQ(layout.usable(), c.usable) << c.orbits << " " << c.distance << " " << c.factor;
    }
}

// Adds nothing to the shared world; it gives these tests their own suite name beside the hover
// tests, whose fixture brings extra builders.
class StarsystemEditorTest : public StarsystemEditorWorld {};

TEST_F(StarsystemEditorTest, ANewPlanetTakesTheFreeOrbitNearTheClickAndAllAreRenumberedFromTheInsideOut)
{
    // The planets sit on orbits 3 and 7, and the new one will land on 4 between them. They are
    // stored in order of creation, so the names checked below show that the numbering follows the
    // orbits and not the list.
    planetAt(50, onX(300.0f), L"old three");
    planetAt(51, Ogre::Vector3(0.0f, 0.0f, 700.0f), L"old seven");
    open();
    // A click on orbit 3 (3.4 truncated), taken: orbit 4, at the click's direction and the orbit's radius.
    controller->setRightClickPoint(Ogre::Vector3(0.0f, 0.0f, -340.0f));
    ASSERT_TRUE(controller->createPlanet(false));
    ASSERT_EQ(system->planets.size(), 3u);
    Planet* made = system->planets.back();
    // The click gives only the direction, here straight along negative z. The distance comes from
    // the orbit, so 340 becomes 400.
    EXPECT_NEAR(made->position.x, 0.0f, 0.01f);
    EXPECT_NEAR(made->position.z, -400.0f, 0.01f);
    EXPECT_NE(data.getSpaceUnit(made->id), nullptr);
    EXPECT_EQ(system->planets[0]->name, L"System 1 - 1");
    // The number counts planets from the star outward, not orbits: the planet on orbit 4 is the
    // second planet and the one on orbit 7 the third.
    EXPECT_EQ(made->name, L"System 1 - 2");
    EXPECT_EQ(system->planets[1]->name, L"System 1 - 3");
    // Its visual and its plate came with it.
    ASSERT_NE(scene->findObject(made->id), nullptr);
    EXPECT_EQ(textOf(gui, "id" + std::to_string(made->id)),
              L"Planet: System 1 - 2 (" + std::to_wstring(made->id) + L")");
    // The plate of a planet that was there before must show its new name as well, so creating a
    // planet has to refresh the old plates and not just add one.
    EXPECT_EQ(textOf(gui, "id50"), L"Planet: System 1 - 1 (50)");

    // A gas planet is of consistency 1.
    controller->setRightClickPoint(onX(900.0f));
    ASSERT_TRUE(controller->createPlanet(true));
    EXPECT_EQ(system->planets.back()->consistency, 1);
    EXPECT_NEAR(system->planets.back()->position.length(), 900.0f, 0.01f);
}

TEST_F(StarsystemEditorTest, OfTwoPlanetsOnOneOrbitOnlyTheFirstIsRenamedAndTheCounterWaits)
{
    // Distances 200 and 210 are 2.0 and 2.1 orbits and both round to orbit 2, while 500 is orbit
    // 5. The second planet on orbit 2 keeps its name and uses up no number, so the outer one
    // becomes 2 and not 3.
    planetAt(50, onX(200.0f), L"first");
    planetAt(51, Ogre::Vector3(0.0f, 0.0f, 210.0f), L"twin");
    planetAt(52, onX(500.0f), L"outer");
    open();
    // Renumbering works from the map of occupied orbits, so that map has to be built from the same
    // planets the system holds at the time of the call.
    controller->renumberPlanets(system, OrbitLayout::fromGlobals().occupiedOrbits(system->planets));
    EXPECT_EQ(system->planets[0]->name, L"System 1 - 1");
    EXPECT_EQ(system->planets[1]->name, L"twin");
    EXPECT_EQ(system->planets[2]->name, L"System 1 - 2");
}

TEST_F(StarsystemEditorTest, DeletingTheInnermostPlanetRenamesTheOthersOneDown)
{
    Planet* inner = planetAt(50, onX(100.0f), L"System 1 - 1");
    planetAt(51, onX(300.0f), L"System 1 - 2");
    planetAt(52, onX(600.0f), L"System 1 - 3");
    open();
    EXPECT_FALSE(controller->deleteHoveredPlanet());  // nothing hovered
    // Hover is set directly instead of through a ray, which keeps this test independent of the
    // camera and of the hover search.
    controller->setHoveredObject(scene->findObject(inner->id));
    EXPECT_TRUE(controller->deleteHoveredPlanet());
    // The hovered visual belonged to the deleted planet, so the controller must let go of it. The
    // checks that follow look the planet up by its id and no longer use the pointer.
    EXPECT_EQ(controller->getHoveredObject(), nullptr);
    EXPECT_EQ(data.getSpaceUnit(50), nullptr);
    ASSERT_EQ(system->planets.size(), 2u);
    EXPECT_EQ(system->planets[0]->name, L"System 1 - 1");
    EXPECT_EQ(system->planets[1]->name, L"System 1 - 2");
    EXPECT_EQ(textOf(gui, "id52"), L"Planet: System 1 - 2 (52)");
}

TEST_F(StarsystemEditorTest, DeleteOverAPlanetRemovesItAndDeleteOverNothingIsStillHandled)
{
    Planet* planet = planetAt(50, onX(300.0f), L"p");
    open();
    // The key counts as handled with nothing under the cursor too, and the planet that is there
    // but not hovered stays.
    EXPECT_TRUE(key("DEL"));
    EXPECT_EQ(system->planets.size(), 1u);
    controller->setHoveredObject(scene->findObject(planet->id));
    EXPECT_TRUE(key("DEL"));
    EXPECT_TRUE(system->planets.empty());
}

TEST_F(StarsystemEditorTest, RefusedOrbitGlobalsAndAClickAtTheStarMakeNoPlanetAndSaySo)
{
    open();
    // About 0.58 from the origin, on no orbit and too near the star to place a planet by. The log
    // check makes sure it was refused for this reason and not for another.
    controller->setRightClickPoint(Ogre::Vector3(0.5f, 0.0f, 0.3f));
    EXPECT_FALSE(controller->createPlanet(false));
    EXPECT_TRUE(logHas("the right click lies at the star"));
    struct Case {
        const char* key;
        const char* value;
    };
    // Each value fails a different condition of a usable layout: a factor of zero, a negative
    // distance and a single orbit.
    const Case cases[] = {{"planetsPositionFactor", "0"}, {"orbitDistance", "-100"}, {"numberOfOrbits", "1"}};
    // A point that would give a planet with good globals, so the refusals in the loop can only
    // come from the globals.
    controller->setRightClickPoint(onX(300.0f));
    for (const Case& c : cases) {
        // The keys are put back and loaded again at the end of each round. Without that the bad
        // value of one case would still be in force in the next, which would then be refused for
        // the wrong reason.
        GlobalKeys saved = keys;
        setKey(std::string("galaxyParameters/system/") + c.key, c.value);
        // The log keeps growing over the test, so the count is compared with the one taken just
        // before. Each refusal must add exactly one message.
        const int before = logCount("the orbit globals");
        EXPECT_FALSE(controller->createPlanet(false)) << c.key;
        EXPECT_EQ(logCount("the orbit globals"), before + 1) << c.key;
        keys = saved;
        loadGlobals(profile, keys);
    }
    EXPECT_TRUE(system->planets.empty());
    for (const Planet* planet : system->planets)
        EXPECT_TRUE(std::isfinite(planet->position.x));
}

TEST_F(StarsystemEditorTest, ASystemWithTheMostPlanetsAFileKeepsGetsNoMore)
{
    // Many orbits are laid out so that the limit under test is the number of planets. The log text
    // checked below tells this refusal from one for want of a free orbit.
    setKey("galaxyParameters/system/numberOfOrbits", "1000");
    // Planet i sits at 100 * (i + 1), so no two share a distance, and the ids start at 1000.
    for (int32_t i = 0; i < Starsystem::MAX_CONTENTS; ++i)
        planetAt(1000 + i, onX(100.0f * static_cast<float>(i + 1)), L"p");
    open();
    controller->setRightClickPoint(onX(100.0f));
    EXPECT_FALSE(controller->createPlanet(false));
    EXPECT_TRUE(logHas("the most planets a galaxy file keeps"));
    EXPECT_EQ(system->planets.size(), static_cast<size_t>(Starsystem::MAX_CONTENTS));
}

TEST_F(StarsystemEditorTest, ADragMovesTheHoveredPlanetAroundItsOrbitWithTheLeftButtonOnly)
{
    Planet* planet = planetAt(50, onX(300.0f), L"p");
    open();
    controller->setHoveredObject(scene->findObject(planet->id));
    MouseState state;
    // Only the direction of the cursor matters. The target is 100 from the star along z, but the
    // planet must stay on its own orbit at 300, so it makes a quarter turn from the x axis to z =
    // 300.
    const std::pair<int, int> at = panel().projectToScreen(Ogre::Vector3(0.0f, 0.0f, 100.0f));
    state.x = at.first;
    state.y = at.second;
    state.buttons = RIGHT;
    EXPECT_FALSE(controller->dragPlanetOnOrbit(state));
    state.buttons = LEFT;
    ASSERT_TRUE(controller->dragPlanetOnOrbit(state));
    // The tolerances allow for the screen point being whole pixels: the angle can be slightly off,
    // which shows in z, while the radius is kept more tightly.
    EXPECT_NEAR(planet->position.length(), 300.0f, 0.5f);
    EXPECT_NEAR(planet->position.z, 300.0f, 2.0f);
    // The drag also selects the planet, and the visual has to move together with the planet's
    // data.
    EXPECT_EQ(controller->getSelectedPlanet(), scene->findObject(planet->id));
    EXPECT_NEAR(scene->findObject(planet->id)->getPosition().z, 300.0f, 2.0f);
}

// ---- hover ----

class StarsystemEditorHoverTest : public StarsystemEditorWorld {
protected:
    AsteroidField* field(const Ogre::Vector3& at, float radius)
    {
        auto* made = new AsteroidField();
        made->center = at;
        made->radius = radius;
        system->asteroidFields.push_back(made);
        return made;
    }
    FleetSpawnObject* spawner(int32_t id, const Ogre::Vector3& at)
    {
        auto* made = new FleetSpawnObject(id, 0);
        made->starsystemID = 1;
        made->position = at;
        system->addFleetSpawnObject(made);
        return made;
    }
    // The marker is stored in the galaxy and tied to a system only by its number. Tests pass 2 or
    // 3 to put one outside the shown system, which is 1.
    Marker* marker(const std::wstring& alias, const Ogre::Vector3& at, int32_t starsystem = 1)
    {
        auto* made = new Marker();
        made->alias = alias;
        made->starsystemID = starsystem;
        made->x = at.x;
        made->y = at.y;
        made->z = at.z;
        EXPECT_TRUE(galaxy->addMarker(made));
        return made;
    }
    // Creates the list on first use and appends to it afterwards, so one list can hold points of
    // several systems. A waypoint's index is its place in that whole list, which the plate names
    // depend on.
    Waypoint* waypoint(const std::string& list, const Ogre::Vector3& at, int32_t starsystem = 1)
    {
        WaypointLists& lists = galaxy->getWaypointLists();
        if (!lists.findList(list)) {
            auto* made = new WaypointList();
            made->name = list;
            lists.addList(made);
        }
        auto* point = new Waypoint();
        point->starsystemID = starsystem;
        point->position = at;
        lists.findList(list)->addWaypoint(point);
        return point;
    }
    void hoverAt(const Ogre::Vector3& point) { controller->updateHoveredEditorObjects(rayDownTo(point)); }
};

TEST_F(StarsystemEditorHoverTest, AFieldIsHoveredOnlyWithinItsRadiusAndTheNearestFieldWins)
{
    // The two fields overlap between 150 and 300. At 200 the ray is 200 from the wide centre and
    // 50 from the near one, so the near field wins although both contain the point. At -250 only
    // the wide field reaches, and at -350 none does.
    AsteroidField* wide = field(onX(0.0f), 300.0f);
    AsteroidField* near = field(onX(250.0f), 100.0f);
    open();
    // Its radius would cover every point if the distance to it were a number. It is added after
    // open(), so the NaN centre meets only the hover search.
    field(Ogre::Vector3(NaN, 0.0f, 0.0f), 1e9f);  // never a candidate
    hoverAt(onX(200.0f));
    EXPECT_EQ(controller->getHoveredAsteroidField(), near);
    ASSERT_NE(controller->getAsteroidFieldCircle(), nullptr);
    hoverAt(onX(-250.0f));
    EXPECT_EQ(controller->getHoveredAsteroidField(), wide);
    // The circle made for the first field is reused.
    hoverAt(onX(-350.0f));
    EXPECT_EQ(controller->getHoveredAsteroidField(), nullptr);
    // The getter gives null as soon as no field is hovered, even though a circle was made earlier.
    EXPECT_EQ(controller->getAsteroidFieldCircle(), nullptr);
}

TEST_F(StarsystemEditorHoverTest, AfterTheFieldsOnlyPointsWithinTwentyCountAndMarkersBeatSpawnersBeatFields)
{
    // The field reaches to 500, so it contains every position in the table and is the answer
    // whenever no point is near enough. At 600 even the field is out of reach.
    field(onX(0.0f), 500.0f);
    FleetSpawnObject* spawned = spawner(1, onX(100.0f));
    Marker* mark = marker(L"m", onX(110.0f));
    open();
    struct Case {
        float x;
        const char* expected;  // field, spawner, marker
    };
    // Between a marker and a spawner the distance decides, not the kind: at 95 the spawner wins
    // with 5 against 15, at 108 the marker with 2 against 8. A point within twenty wins over the
    // field whatever the distance to the field's centre.
    const Case cases[] = {
        {70.0f, "field"},     // the spawner is 30 away: beyond the cut
        {95.0f, "spawner"},   // the spawner 5 away, the marker 15: the spawner is closer
        {108.0f, "marker"},   // the marker 2 away
        {125.0f, "marker"},   // the marker 15, the spawner 25
    };
    for (const Case& c : cases) {
        hoverAt(onX(c.x));
        // Reads the marker first, so a leftover spawner or field would stay unseen here. The count
        // below catches that case.
        const std::string found = controller->getHoveredMarker() == mark          ? "marker"
                                  : controller->getHoveredFleetSpawner() == spawned ? "spawner"
                                  : controller->getHoveredAsteroidField()           ? "field"
                                                                                    : "none";
        EXPECT_EQ(found, c.expected) << c.x;
        // One at a time: a closer point cancels what was found before.
        EXPECT_LE((controller->getHoveredMarker() ? 1 : 0) + (controller->getHoveredFleetSpawner() ? 1 : 0) +
                      (controller->getHoveredAsteroidField() ? 1 : 0),
                  1);
    }
    EXPECT_NE(controller->getMarkerCircle(), nullptr);
    hoverAt(onX(600.0f));
    EXPECT_EQ(controller->getHoveredMarker(), nullptr);
    EXPECT_EQ(controller->getMarkerCircle(), nullptr);
}

TEST_F(StarsystemEditorHoverTest, AWaypointIsHoveredBesideTheMarkerAndOfTwoAtOneDistanceTheFirstWins)
{
    Marker* mark = marker(L"m", onX(100.0f));
    Waypoint* first = waypoint("route", onX(104.0f));
    // The first waypoint is 1 away along x and this one 1 away along z when the ray is at 103. On
    // a tie the earlier one in the list is kept, so the search must replace its find only for a
    // strictly smaller distance.
    waypoint("route", Ogre::Vector3(103.0f, 0.0f, 1.0f));  // as far from the ray at 103 as the first
    waypoint("route", onX(104.0f), 2);                     // another system
    open();
    hoverAt(onX(100.0f));
    EXPECT_EQ(controller->getHoveredMarker(), mark);
    // The waypoint is 4 away, well within twenty, but the marker at distance 0 is closer, so the
    // waypoint does not count.
    EXPECT_EQ(controller->getHoveredWaypoint(), nullptr);  // the marker is closer
    // 1 from both waypoints, 3 from the marker: the first waypoint, and the marker stays hovered.
    hoverAt(onX(103.0f));
    EXPECT_EQ(controller->getHoveredWaypoint(), first);
    // A waypoint found after the marker does not cancel it, unlike a marker, which takes the place
    // of a spawner or field.
    EXPECT_EQ(controller->getHoveredMarker(), mark);
}

TEST_F(StarsystemEditorHoverTest, PointsBehindTheCameraCountAlongTheWholeLine)
{
    // The distance is measured to the endless line through the ray, not to its forward half. The
    // point shares the line's x and z, so its distance is 0 although it lies behind the origin.
    spawner(1, Ogre::Vector3(300.0f, 800.0f, 0.0f));  // above the ray's origin
    open();
    hoverAt(onX(300.0f));
    EXPECT_NE(controller->getHoveredFleetSpawner(), nullptr);
}

// ---- buttons and keys ----

TEST_F(StarsystemEditorTest, AReleaseAfterACameraDragNeitherSelectsNorOpens)
{
    Planet* planet = planetAt(50, onX(300.0f), L"p");
    open();
    SpaceUnitVisual* visual = scene->findObject(planet->id);
    controller->setHoveredObject(visual);
    mouse.buttons = LEFT;
    mouse.relX = 30;
    MouseMessage drag(&mouse, 0, &keyboard, 4);
    // The camera control must see the drag itself, since the release that follows is judged by
    // whether the camera was moved in between.
    controller->getCameraControl()->onMouseDragged(drag);
    release(LEFT);
    EXPECT_TRUE(controller->wasCameraDragged());
    EXPECT_EQ(controller->getSelectedPlanet(), nullptr);
    // Hover is set again so that both releases start from the same state and differ only in the
    // drag.
    controller->setHoveredObject(visual);
    mouse.buttons = LEFT;
    release(LEFT);
    // The mark of a drag outlasts its own release but not the next one, so a plain click
    // afterwards selects again.
    EXPECT_FALSE(controller->wasCameraDragged());
    EXPECT_EQ(controller->getSelectedPlanet(), visual);
}

TEST_F(StarsystemEditorTest, ALeftDoubleClickOnAPlanetSelectsItAlone)
{
    Planet* planet = planetAt(50, onX(300.0f), L"p");
    Planet* other = planetAt(51, onX(600.0f), L"q");
    open();
    // A planet is selected beforehand, so the test can tell replacing the selection from adding to
    // it.
    controller->add(scene->findObject(other->id));
    controller->setHoveredObject(scene->findObject(planet->id));
    MouseMessage right(&mouse, RIGHT, &keyboard, 5);
    // The right double click is handled, yet it leaves the earlier selection as it was.
    EXPECT_TRUE(controller->onMouseDoubleClick(right));
    EXPECT_EQ(controller->getSelected().size(), 1u);
    MouseMessage left(&mouse, LEFT, &keyboard, 5);
    EXPECT_TRUE(controller->onMouseDoubleClick(left));
    ASSERT_EQ(controller->getSelected().size(), 1u);
    EXPECT_EQ(controller->getSelected().front(), scene->findObject(planet->id));
}

TEST_F(StarsystemEditorTest, TheKeysOfTheEditor)
{
    open();
    EXPECT_FALSE(scene->areSightRadiiShown());
    key("T");
    // T is a toggle: the first press shows the radii and the second hides them.
    EXPECT_TRUE(scene->areSightRadiiShown());
    key("T");
    EXPECT_FALSE(scene->areSightRadiiShown());
    EXPECT_TRUE(key("DEL"));
    EXPECT_FALSE(key("A"));  // outside the ship mode: the base's answer
    EXPECT_FALSE(key("Q"));  // no key of the table
    controller->setEditMode(StarsystemEditorController::MODE_SPACESHIPS);
    EXPECT_TRUE(key("SHIFT_LEFT"));
    // In ship mode the key reaches the placing of ships, which answers false because there is no
    // layout. The same answer as outside the mode thus has another cause.
    EXPECT_FALSE(key("A"));  // no layout to place
    // An inactive controller handles no key, not even DEL, which is otherwise taken with nothing
    // hovered.
    controller->setActive(false);
    EXPECT_FALSE(key("DEL"));
}

// The console of the editor's star-system view opens the cut-scene editor in the plates' place and closes
// it again; leaving the system closes it too, and without a shown system the words are not the editor's.
TEST_F(StarsystemEditorTest, TheConsoleOpensTheCutSceneEditorInThePlatesPlaceWhileASystemIsShown)
{
    int made = 0;
    // The factory is global and this function holds references to a local counter and to the
    // fixture. It has to be taken out again at the end of the test, or a later call would reach
    // objects that are gone.
    CutSceneEditorFactory::install([&](CutSceneEditorFactory::Selection& selection, Scene* shown, CameraControl* camera) {
        ++made;
        EXPECT_EQ(scene.get(), shown);
        return std::make_unique<ScenePanel>("NoSuchEditorPanel", &selection, shown, camera);
    });
    open();
    StarsystemEditorPanel* plates = controller->getScenePanel();
    ASSERT_NE(nullptr, plates);
    // False means the command was not taken and is free for others. The editor must claim only its
    // own words.
    EXPECT_FALSE(ConsoleCommandListener::offerCommand("enable", {"fog"})) << "not the editor's word";
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("enable", {"cutsceneeditor"}));
    ASSERT_NE(nullptr, controller->getCutSceneEditor());
    // Two getters matter here: getPanel gives the panel in use, while getScenePanel keeps giving
    // the plates. That is how the same plates can come back when the cut-scene editor closes.
    EXPECT_EQ(controller->getCutSceneEditor(), controller->getPanel());
    EXPECT_EQ(plates, controller->getScenePanel()) << "the plates wait";
    // The short word opens the same editor. It is taken although one is already open, but the
    // factory is not called a second time.
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("enable", {"cse"}));
    EXPECT_EQ(1, made) << "one at a time";
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("disable", {"cse"}));
    EXPECT_EQ(nullptr, controller->getCutSceneEditor());
    EXPECT_EQ(plates, controller->getPanel());

    // Leaving the system with the cut-scene editor open closes it before the plates go.
    EXPECT_TRUE(ConsoleCommandListener::offerCommand("enable", {"cutsceneeditor"}));
    ASSERT_NE(nullptr, controller->getCutSceneEditor());
    controller->detachScene();
    EXPECT_EQ(nullptr, controller->getCutSceneEditor());
    EXPECT_EQ(nullptr, controller->getPanel());
    EXPECT_FALSE(ConsoleCommandListener::offerCommand("enable", {"cutsceneeditor"})) << "no system shown";
    // One call for each real opening: the repeated word and the one offered without a system have
    // added none.
    EXPECT_EQ(2, made);
    // Clears the global factory before the references captured above go out of scope.
    CutSceneEditorFactory::install({});
}

// ---- plates ----

TEST_F(StarsystemEditorTest, PlanetPlatesNameThePlanetItsAliasAndItsOwner)
{
    Planet* owned = planetAt(50, onX(300.0f), L"Ara", 1);
    // The alias looks like markup on purpose. It must appear on the plate letter for letter, so
    // the text area has to be plain and not localized.
    owned->aliasName = L"<b>[home]";
    planetAt(51, onX(500.0f), L"Bel");
    data.getFaction(1)->name = L"Reds";
    open();
    EXPECT_EQ(textOf(gui, "id50"), L"Planet: Ara (50) - Alias: <b>[home]");
    EXPECT_EQ(textOf(gui, "faction50"), L"Reds (1)");
    EXPECT_EQ(textOf(gui, "id51"), L"Planet: Bel (51)");
    EXPECT_EQ(plateElement(gui, "faction51"), nullptr);
    auto* alias = dynamic_cast<TextArea*>(plateElement(gui, "id50"));
    ASSERT_NE(alias, nullptr);
    EXPECT_FALSE(alias->mLocalize);
    EXPECT_TRUE(alias->mPlainText);
    Panel* plate = panel().getObjectPlates().at(50);
    EXPECT_EQ(plate->getSize(), std::make_pair(300, 40));

    // Back to no owner: the line empties; an owner for the planet without one adds no line.
    owned->factionID = -1;
    system->planets[1]->factionID = 0;
    panel().refreshPlanetPlate(owned);
    panel().refreshPlanetPlate(system->planets[1]);
    // The line stays as an element and only its text is emptied; a removed element would read as
    // the missing marker instead.
    EXPECT_EQ(textOf(gui, "faction50"), L"");
    EXPECT_EQ(plateElement(gui, "faction51"), nullptr);
}

TEST_F(StarsystemEditorTest, PlatesSitAboveTheirObjectsAndHideBehindTheCamera)
{
    planetAt(50, onX(300.0f), L"Ara");
    open();
    Panel* plate = panel().getObjectPlates().at(50);
    const std::pair<int, int> at = panel().projectToScreen(onX(300.0f));
    EXPECT_TRUE(plate->isVisible());
    // The plate is 300 wide, so half of that centres it over the planet, and its top edge lies 100
    // pixels above the planet's point.
    EXPECT_EQ(plate->getPosition().first, at.first - 150);
    EXPECT_EQ(plate->getPosition().second, at.second - 100);
    // The camera sits at height 2000 and looks straight up, which puts the planet behind it.
    // Visibility is decided while placing, so the plates must be placed again after the turn.
    look(Ogre::Vector3(0.0f, 2000.0f, 1.0f), Ogre::Vector3(0.0f, 4000.0f, 1.0f));  // looking away
    panel().placeObjectPlates();
    EXPECT_FALSE(plate->isVisible());
}

TEST_F(StarsystemEditorTest, AStargatePlateNamesTheFarSystemOfALaneOfTheShownSystem)
{
    // The shown system is the second end of this lane. The plate must pick the end that is not the
    // shown system, whichever place it has, and not simply take the last one.
    Starlane* lane = addLane(*galaxy, 2, 1);
    system->starlanes[lane->id] = lane;
    open();
    auto* gate = new Stargate();
    gate->id = 80;
    gate->starlaneID = lane->id;
    gate->locationID = 1;
    data.addSpaceUnit(gate, false);
    auto* visual = new ShipVisual(gate, scene.get());
    scene->addObject(visual);
    panel().addStargatePlate(visual);
    EXPECT_EQ(textOf(gui, "StargateID80"), L"ID: 80, to System 2");
    auto* stray = new Stargate();
    stray->id = 81;
    // No lane of the system has this id. A gate whose far end cannot be found gets no plate at all
    // rather than one with an empty target.
    stray->starlaneID = lane->id + 7;
    stray->locationID = 1;
    data.addSpaceUnit(stray, false);
    auto* strayVisual = new ShipVisual(stray, scene.get());
    scene->addObject(strayVisual);
    panel().addStargatePlate(strayVisual);
    EXPECT_EQ(plateElement(gui, "StargateID81"), nullptr);
}

TEST_F(StarsystemEditorHoverTest, SpawnerPlatesNameTheirTargetSystemAndLinesRunToMarkersOfTheShownSystem)
{
    // System 2 has an alias and system 3 does not, so the two cases show that the alias is
    // preferred and the name used otherwise.
    galaxy->getStarsystem(2)->aliasName = L"Far";
    addSystem(data, 3);
    marker(L"here", onX(400.0f));
    marker(L"there", onX(0.0f), 2);
    marker(L"yonder", onX(0.0f), 3);
    FleetSpawnObject* one = spawner(1, onX(100.0f));
    one->alias = L"wave";
    open();
    panel().addFleetSpawnPanel(one);
    const std::string text = "FleetSpawnPanel1Alias";
    EXPECT_EQ(textOf(gui, text), L"Alias: wave");
    struct Case {
        const wchar_t* destination;
        const wchar_t* text;
        bool line;
    };
    // A destination in another system adds text but no line, one in the shown system a line but no
    // text. An unknown or empty alias adds neither.
    const Case cases[] = {
        {L"there", L"Alias: wave, TargetStarsystem: Far", false},       // by alias
        {L"yonder", L"Alias: wave, TargetStarsystem: System 3", false},  // by name
        {L"here", L"Alias: wave", true},
        {L"nowhere", L"Alias: wave", false},
        {L"", L"Alias: wave", false},
    };
    // One spawner runs through all the rows, so the order matters: the row after the one with a
    // line checks that refreshing takes the old line away.
    for (const Case& c : cases) {
        one->destinationAlias = c.destination;
        panel().refreshFleetSpawnPanel(one);
        EXPECT_EQ(textOf(gui, text), c.text) << wideToUtf8(c.destination);
        EXPECT_EQ(panel().getDestinationLines().count(1), c.line ? 1u : 0u) << wideToUtf8(c.destination);
        // The scene node is checked besides the panel's own map, so dropping the entry while
        // leaving the line in the scene would be noticed.
        EXPECT_EQ(scene->getSceneManager()->hasSceneNode("line3D/FleetSpawnObjectDestinationLine_1"), c.line)
            << wideToUtf8(c.destination);
    }
    panel().removeFleetSpawnPanel(1);
    EXPECT_EQ(plateElement(gui, "FleetSpawnPanel1"), nullptr);
}

TEST_F(StarsystemEditorHoverTest, WaypointPlatesCountTheWholeListAndMarkerPlatesShowTheirAliases)
{
    // The middle waypoint belongs to system 2 but still takes index 1. The shown ones are
    // therefore 0 and 2, with no plate for 1.
    waypoint("route", onX(100.0f));
    waypoint("route", onX(0.0f), 2);
    waypoint("route", onX(300.0f));
    marker(L"gate", onX(500.0f));
    // Stands at the same place as the shown marker, so only its system number can keep it from
    // getting a plate.
    marker(L"elsewhere", onX(500.0f), 2);
    open();
    panel().rebuildWaypointPanels();
    EXPECT_EQ(textOf(gui, "WaypointPanelroute_0_ID"), L"route: 0");
    EXPECT_EQ(textOf(gui, "WaypointPanelroute_2_ID"), L"route: 2");
    EXPECT_EQ(plateElement(gui, "WaypointPanelroute_1"), nullptr);
    EXPECT_EQ(panel().getWaypointPanels().size(), 2u);
    // The controller built the marker plates when it attached.
    EXPECT_EQ(textOf(gui, "MarkerPanelgate_Alias"), L"gate");
    EXPECT_EQ(plateElement(gui, "MarkerPanelelsewhere"), nullptr);
    auto* plate = dynamic_cast<Panel*>(plateElement(gui, "MarkerPanelgate"));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getPosition().second, panel().projectToScreen(onX(500.0f)).second - 30);
}

TEST_F(StarsystemEditorTest, ShipIconsFollowTheShipsAndShowOnlyBeyondAHundredUnitsFromTheCamera)
{
    open();
    // Ships of the game data without visuals: the icons follow the game data.
    SpaceUnit* ship = unit(70, SPACEUNIT_SPACESHIP, 1, 1);
    ship->position = onX(200.0f);
    // Location 2 is not the shown system, so this ship gets no icon and the count stays at one.
    unit(71, SPACEUNIT_SPACESHIP, 2, 1);  // elsewhere
    panel().updateShipIcons(0.1f);
    ASSERT_EQ(panel().getShipIcons().size(), 1u);
    Panel* icon = panel().getShipIcons().at(70);
    const std::pair<int, int> at = panel().projectToScreen(onX(200.0f));
    // The icon is 32 pixels square, so half of that puts its middle on the ship, unlike the
    // plates, which hang above their objects.
    EXPECT_EQ(icon->getPosition(), std::make_pair(at.first - 16, at.second - 16));
    EXPECT_EQ(icon->getSize(), std::make_pair(32, 32));
    panel().updateShipIconVisibility();
    EXPECT_TRUE(icon->isVisible());
    // The camera is 99 above the ship, just under the limit, and still faces it. The icon is
    // hidden for the distance and not because the ship is out of view.
    look(Ogre::Vector3(200.0f, 99.0f, 0.0f), onX(200.0f) + Ogre::Vector3(0.0f, 0.0f, 1.0f));
    panel().updateShipIconVisibility();
    EXPECT_FALSE(icon->isVisible());
    // A ship that leaves the system loses its icon at the next update, not merely the icon's
    // visibility.
    ship->locationID = 2;
    panel().updateShipIcons(0.1f);
    EXPECT_TRUE(panel().getShipIcons().empty());
}

// The camera is moved as a player moves it (wheel, both buttons dragged, right button dragged) and its own
// events must carry every plate along: no plate is placed by the test.
TEST_F(StarsystemEditorHoverTest, AfterAZoomAPanAndAnOrbitEveryPlateSitsOverItsObject)
{
    planetAt(50, onX(300.0f), L"Ara");
    FleetSpawnObject* wave = spawner(1, Ogre::Vector3(-200.0f, 0.0f, 150.0f));
    waypoint("route", Ogre::Vector3(100.0f, 0.0f, -250.0f));
    marker(L"gate", Ogre::Vector3(-350.0f, 0.0f, -100.0f));
    open(Ogre::Vector3(0.0f, 1200.0f, 900.0f));
    panel().addFleetSpawnPanel(wave);
    panel().rebuildWaypointPanels();
    CameraControl* camera = controller->getCameraControl();
    struct Plate {
        const char* what;
        Panel* plate;
        Ogre::Vector3 at;
        int lift;
    };
    // The plate pointers are taken once and used through all three moves, so moving the camera
    // must shift the existing plates and not rebuild them.
    const Plate plates[] = {
        {"planet", panel().getObjectPlates().at(50), onX(300.0f), StarsystemEditorPanel::OBJECT_LIFT},
        {"spawner", panel().getFleetSpawnPanels().at(1), wave->position, StarsystemEditorPanel::POINT_LIFT},
        {"waypoint", panel().getWaypointPanels().begin()->second, Ogre::Vector3(100.0f, 0.0f, -250.0f),
         StarsystemEditorPanel::POINT_LIFT},
        {"marker", panel().getMarkerPanels().begin()->second, Ogre::Vector3(-350.0f, 0.0f, -100.0f),
         StarsystemEditorPanel::POINT_LIFT},
    };
    // Returns nothing because the ASSERT macros need a void function. A failed one leaves only
    // this lambda, so the test goes on with the next move.
    auto expectOnObjects = [&](const char* move) {
        // Brings the node's derived transform up to date, so the projection used for the expected
        // position sees the camera where it now is.
        scene->getCamera()->getParentSceneNode()->_update(true, false);
        for (const Plate& p : plates) {
            ASSERT_NE(p.plate, nullptr) << p.what;
            ASSERT_TRUE(p.plate->isVisible()) << move << ": " << p.what;
            const std::pair<int, int> at = panel().projectToScreen(p.at);
            EXPECT_EQ(p.plate->getPosition().first, at.first - p.plate->getSize().first / 2) << move << ": " << p.what;
            EXPECT_EQ(p.plate->getPosition().second, at.second - p.lift) << move << ": " << p.what;
        }
    };
    // Runs the camera in steps of a twentieth of a second. The wheel only starts a movement that
    // plays out over time; ten steps cover half a second.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i)
            camera->update(0.05f);
    };
    expectOnObjects("start");
    // The shipped camera's speeds; the headless globals leave them at zero.
    CameraParameters& speeds = camera->getParameters();
    // These must be set before the wheel is turned: with speeds of zero the camera would not move
    // and the zoom would prove nothing.
    speeds.maxZoomSpeed = 400.0f;
    speeds.zoomAcceleration = 4.0f;
    speeds.zoomFactor = 10.0f;
    speeds.maxZoomDistance = 20000.0f;
    mouse.width = 1280;
    mouse.height = 720;
    mouse.x = 640;
    mouse.y = 360;

    Ogre::Vector3 before = camera->getPosition();
    mouse.relZ = -3;  // the wheel out
    MouseMessage wheel(&mouse, 0, &keyboard, 3);
    camera->onMouseMoved(wheel);
    // The wheel value is cleared before the frames run, so the movement comes from the one message
    // alone.
    mouse.relZ = 0;
    frames(10);
    // Without this check the plates would pass by simply standing still. The pan and the orbit are
    // guarded in the same way.
    ASSERT_GT(camera->getPosition().distance(before), 1.0f) << "the wheel moved the camera";
    expectOnObjects("zoom");

    before = camera->getPosition();
    // Both buttons together pan, while the right one alone orbits further down. The camera moves
    // within the drag call itself, so no frames are run before the plates are checked.
    mouse.buttons = LEFT | RIGHT;
    mouse.relX = 40;
    mouse.relY = 25;
    MouseMessage pan(&mouse, 0, &keyboard, 3);
    camera->onMouseDragged(pan);
    mouse.relX = mouse.relY = 0;
    // The buttons are up before the release is sent, so the camera sees the drag as over and the
    // orbit starts from a clean state.
    mouse.buttons = 0;
    camera->onMouseReleased(pan);
    ASSERT_GT(camera->getPosition().distance(before), 1.0f) << "the drag panned the camera";
    expectOnObjects("pan");

    before = camera->getPosition();
    mouse.buttons = RIGHT;
    mouse.relX = 30;
    mouse.relY = -10;
    MouseMessage orbit(&mouse, 0, &keyboard, 3);
    camera->onMouseDragged(orbit);
    mouse.relX = mouse.relY = 0;
    mouse.buttons = 0;
    camera->onMouseReleased(orbit);
    ASSERT_GT(camera->getPosition().distance(before), 1.0f) << "the drag orbited the camera";
    expectOnObjects("orbit");
}
