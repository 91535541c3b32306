// The star-system editor's objects on a headless root with the editor screen beside it: spawner ids after a
// read, their defaults and colours; the referenced marker's question and the answer that removes the marker
// it named; a marker drag moving the destination lines; drags on the plane through an object; waypoints
// with and without a list; asteroid fields; adding mode's placement; the unit drags; deleted units.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <OgreManualObject.h>

#include "StarsystemEditorWorld.h"
#include "core/XmlExchange.h"
#include "editor/Editor.h"
#include "gamedata/AsteroidField.h"
#include "gamedata/FleetSpawnObject.h"
#include "gamedata/Marker.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gui/ActionEvent.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/List.h"
#include "gui/MessageBox.h"
#include "gui/ScreenManager.h"
#include "gui/TextBox.h"
#include "starsystem/SelectionCircle.h"

namespace {

// A point on the ground's x axis. With heights and depths at zero, most checks below can look at x
// alone.
Ogre::Vector3 onX(float distance) { return Ogre::Vector3(distance, 0.0f, 0.0f); }

// Puts an Editor beside the controller, so that commands and message boxes run through the real
// screen. Objects made with spawner() and marker() go straight into the game data and get their
// circles, panels and lines when open() builds the scene, so they are made before it. Objects made
// through the controller need open() first.
class StarsystemEditorObjectsTest : public StarsystemEditorWorld {
protected:
    StarsystemEditorObjectsTest()
    {
        // The counter is shared by the whole process. It is reset here so that each test starts
        // from the same ids, and again in the destructor so that later tests are not affected.
        FleetSpawnObject::resetIdCounter();
        ScreenManager::getSingleton()->setGuiManager(gui);
        editor = new Editor(gui, gui->getOverlay("Editor"));
        editor->init();
        // Borrowed: the world owns the game data.
        editor->mGameData = &data;
    }
    ~StarsystemEditorObjectsTest() override
    {
        // The borrowed game data is taken away from the editor first, as the world's members
        // outlive this destructor body. The controller goes next, before the units it may have
        // shown are deleted.
        editor->mGameData = nullptr;
        controller.reset();
        for (SpaceUnit* unit : released)
            delete unit;
        FleetSpawnObject::resetIdCounter();
    }

    // The destination is given as an alias, and the marker need not exist yet: one test creates
    // the spawner before its marker, another names a marker that is not created at all.
    FleetSpawnObject* spawner(int32_t id, const Ogre::Vector3& at, const std::wstring& alias = L"",
                              const std::wstring& destination = L"")
    {
        auto* made = new FleetSpawnObject(id, 0);
        made->starsystemID = 1;
        made->position = at;
        made->alias = alias;
        made->destinationAlias = destination;
        system->addFleetSpawnObject(made);
        return made;
    }
    Marker* marker(const std::wstring& alias, const Ogre::Vector3& at)
    {
        auto* made = new Marker();
        made->alias = alias;
        made->starsystemID = 1;
        made->x = at.x;
        made->y = at.y;
        made->z = at.z;
        // A refused marker fails the test that asked for it, instead of showing up later as a
        // missing circle.
        EXPECT_TRUE(galaxy->addMarker(made));
        return made;
    }
    // Hovers by a ray straight to the point and not by the mouse, so the result does not depend on
    // where the camera stands.
    void hoverAt(const Ogre::Vector3& point) { controller->updateHoveredEditorObjects(rayDownTo(point)); }
    // The mouse state over the point of the ground with the buttons held.
    MouseState over(const Ogre::Vector3& point, int32_t buttons) const
    {
        // The point is projected with the camera as it is now, so this has to be called after
        // look(). The relative movement is left untouched; the turning test sets relX itself.
        MouseState state;
        const std::pair<int, int> at = controller->getScenePanel()->projectToScreen(point);
        state.x = at.first;
        state.y = at.second;
        state.buttons = buttons;
        return state;
    }
    // Hands the command to the editor directly, without clicking a widget. For a dialog the text
    // carries the answer, "ok" or "cancel".
    void command(const std::string& name, const std::string& text = std::string())
    {
        ActionEvent event(name, -1, nullptr, text, std::wstring());
        editor->handleCommand(event);
    }
    // The message boxes open on the glass pane.
    std::vector<MessageBox*> messageBoxes() const
    {
        // Counts the visible boxes, since a closed one might still be a child of the pane. Without
        // a glass pane the list is empty.
        std::vector<MessageBox*> boxes;
        ContentPane* glass = gui->getOverlay(GuiManager::GLASS_PANE);
        if (glass)
            for (VardaneContainer* child : glass->getContentPanel()->getChildren())
                if (auto* box = dynamic_cast<MessageBox*>(child); box && box->isVisible())
                    boxes.push_back(box);
        return boxes;
    }
    // Gives the larger x of the line's two ends, whichever end that is. For a line from x = 300 to
    // a marker at -300 it is the spawner's end, for one from -200 to 500 the marker's.
    static float lineEndX(const Line3D& line) { return line.object->getBoundingBox().getMaximum().x; }

    Editor* editor = nullptr;
    // Units that left the game data during a test. Nothing else frees them, so the destructor
    // does.
    std::vector<SpaceUnit*> released;
};

// ---- spawners ----

TEST_F(StarsystemEditorObjectsTest, NewSpawnersTakeTheIdsAfterTheHighestReadWithTheirDefaultsAtTheRightClick)
{
    open();
    TiXmlElement element("fleetSpawnObject");
    // The id is written into the element (true) and read back by a temporary spawner (false). The
    // temporary is dropped at once; what stays is the moved counter. After 7 the next two spawners
    // get 9 and 10.
    int read = 7;
    xmlExchangeInt(&element, "id", read, true, 0);
    FleetSpawnObject(0, 0).exchange(&element, false);
    controller->setRightClickPoint(Ogre::Vector3(120.0f, 5.0f, -40.0f));
    controller->createFleetSpawner(1);
    controller->createFleetSpawner(1);
    ASSERT_EQ(system->getFleetSpawnObjects().size(), 2u);
    ASSERT_EQ(system->getFleetSpawnObjects().count(9), 1u);
    ASSERT_EQ(system->getFleetSpawnObjects().count(10), 1u);
    const FleetSpawnObject& made = *system->getFleetSpawnObjects().at(9);
    EXPECT_EQ(made.factionID, 1);
    EXPECT_EQ(made.starsystemID, 1);
    // The whole right click point is taken, its height of 5 included.
    EXPECT_EQ(made.position, Ogre::Vector3(120.0f, 5.0f, -40.0f));
    EXPECT_EQ(made.spawnIntervall, 60);
    EXPECT_FALSE(made.spawnIntervallRounds);
    EXPECT_EQ(made.strength, 10);
    EXPECT_EQ(made.maxStrengthPerShip, 10);
    EXPECT_EQ(made.strengthFactionID, -1);
    EXPECT_EQ(made.strengthType, 0);
    EXPECT_TRUE(made.alias.empty() && made.destinationAlias.empty() && made.layoutCategoryName.empty());
    SelectionCircle* triangle = controller->getFleetSpawnerCircle(9);
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->getColour(), StarsystemEditorController::SPAWNER_PLAIN);
    EXPECT_EQ(panel().getFleetSpawnPanels().count(9), 1u);
}

TEST_F(StarsystemEditorObjectsTest, AtTheIdCapNoSpawnerIsMadeAndTheLogSaysSo)
{
    open();
    TiXmlElement element("fleetSpawnObject");
    // Reading the highest allowed id leaves no number for another spawner: the request must change
    // nothing in the system and write one line to the log.
    int read = FleetSpawnObject::MAX_ID;
    xmlExchangeInt(&element, "id", read, true, 0);
    FleetSpawnObject(0, 0).exchange(&element, false);
    controller->createFleetSpawner(1);
    EXPECT_TRUE(system->getFleetSpawnObjects().empty());
    EXPECT_EQ(logCount("no fleet spawner id left"), 1);
}

TEST_F(StarsystemEditorObjectsTest, ASpawnerDarkensWhenHoveredTurnsRedWhenClickedAndGoesWithDelete)
{
    open();
    controller->setRightClickPoint(onX(200.0f));
    controller->createFleetSpawner(1);
    // Right after a creation the counter holds the id just given out.
    const int32_t id = FleetSpawnObject::getIdCounter();
    hoverAt(onX(200.0f));
    ASSERT_NE(controller->getHoveredFleetSpawner(), nullptr);
    EXPECT_EQ(controller->getFleetSpawnerCircle(id)->getColour(), StarsystemEditorController::SPAWNER_HOVERED);
    // The release selects what is hovered. Hover and selection are separate states with four
    // colours between them: the colour changes here, again when the pointer leaves, and the
    // selection stays.
    release(LEFT);
    EXPECT_EQ(controller->getFleetSpawnerCircle(id)->getColour(),
              StarsystemEditorController::SPAWNER_SELECTED_HOVERED);
    hoverAt(onX(600.0f));
    EXPECT_EQ(controller->getFleetSpawnerCircle(id)->getColour(), StarsystemEditorController::SPAWNER_SELECTED);
    hoverAt(onX(200.0f));
    EXPECT_TRUE(key("DEL"));
    EXPECT_TRUE(system->getFleetSpawnObjects().empty());
    EXPECT_EQ(controller->getFleetSpawnerCircle(id), nullptr);
    // Both pointers have to be cleared, as they would otherwise refer to the spawner that was just
    // removed.
    EXPECT_EQ(controller->getHoveredFleetSpawner(), nullptr);
    EXPECT_EQ(controller->getSelectedFleetSpawner(), nullptr);
    EXPECT_TRUE(panel().getFleetSpawnPanels().empty());
}

TEST_F(StarsystemEditorObjectsTest, TheEditorsSpawnerDeletionInTheShownSystemTakesTheTriangleAlong)
{
    FleetSpawnObject* shown = spawner(3, onX(100.0f));
    open();
    ASSERT_NE(controller->getFleetSpawnerCircle(3), nullptr);
    // Set by hand, as if the spawner were open in the editor's panel. The deletion starts in the
    // editor this time, and must still reach the triangle in the controller and this pointer.
    editor->mCurrentFleetSpawner = shown;
    editor->deleteFleetSpawnObject(shown);
    EXPECT_TRUE(system->getFleetSpawnObjects().empty());
    EXPECT_EQ(controller->getFleetSpawnerCircle(3), nullptr);
    EXPECT_EQ(editor->mCurrentFleetSpawner, nullptr);
}

// ---- drags ----

TEST_F(StarsystemEditorObjectsTest, OnlyASelectedSpawnerIsDraggedAndItKeepsItsHeightUnlessTheMiddleButtonIsAlone)
{
    FleetSpawnObject* moved = spawner(1, Ogre::Vector3(100.0f, 50.0f, 0.0f), L"", L"goal");
    marker(L"goal", onX(-300.0f));
    open();
    hoverAt(moved->position);
    // Aims at the ground, 50 below the spawner's own plane, which is why x is compared with a
    // tolerance of 15 further down.
    const MouseState target = over(Ogre::Vector3(300.0f, 0.0f, 0.0f), LEFT);
    EXPECT_FALSE(controller->dragSelectedFleetSpawner(target));  // hovered, not selected
    EXPECT_EQ(moved->position, Ogre::Vector3(100.0f, 50.0f, 0.0f));
    release(LEFT);
    ASSERT_EQ(controller->getSelectedFleetSpawner(), moved);
    ASSERT_TRUE(controller->dragSelectedFleetSpawner(target));
    // The pointer's ray meets the plane at height 50 a little before the ground point it aims at.
    EXPECT_NEAR(moved->position.y, 50.0f, 0.01f);
    EXPECT_NEAR(moved->position.x, 300.0f, 15.0f);
    // The triangle and the destination line must follow the record in the same drag, not at the
    // next rebuild.
    EXPECT_NEAR(controller->getFleetSpawnerCircle(1)->getNode()->getPosition().x, moved->position.x, 0.01f);
    ASSERT_EQ(panel().getDestinationLines().count(1), 1u);
    // The marker lies at x = -300, so the line's largest x is the spawner's end.
    EXPECT_NEAR(lineEndX(panel().getDestinationLines().at(1)), moved->position.x, 0.5f);
    // Seen from the side, the middle button alone lifts it on the plane facing the camera.
    const Ogre::Vector3 at = moved->position;
    // From 2000 along z the plane facing the camera is upright and its normal is the z axis.
    // Aiming 100 higher therefore lifts the spawner from 50 to about 150 while z stays the same.
    look(at + Ogre::Vector3(0.0f, 0.0f, 2000.0f), at);
    ASSERT_TRUE(controller->dragSelectedFleetSpawner(over(at + Ogre::Vector3(0.0f, 100.0f, 0.0f), 4)));
    EXPECT_NEAR(moved->position.y, 150.0f, 3.0f);
    EXPECT_NEAR(moved->position.z, at.z, 0.01f);
}

TEST_F(StarsystemEditorObjectsTest, ADragPlaneWithoutANormalOrWithoutAHitMovesNothing)
{
    open(Ogre::Vector3(0.0f, 2000.0f, 1.0f));
    MouseState middle = over(onX(0.0f), 4);
    // An arbitrary start value: the last check shows that a failed call leaves the output alone,
    // so callers can keep their old position.
    Ogre::Vector3 hit(7.0f, 7.0f, 7.0f);
    // The camera itself as the object.
    const Ogre::Vector3 camera = scene->getCamera()->getDerivedPosition();
    // The normal comes from the direction between camera and object; with both in one place there
    // is none.
    EXPECT_FALSE(controller->dragPlaneHit(middle, camera, hit));
    // A horizontal plane above the camera lies behind the ray.
    MouseState left = over(onX(0.0f), LEFT);
    // The camera is at height 2000 and looks down, so its ray cannot reach a plane at 5000.
    EXPECT_FALSE(controller->dragPlaneHit(left, Ogre::Vector3(0.0f, 5000.0f, 0.0f), hit));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a NaN height can slip through a range check; the call has
    // to return false for it too.
    EXPECT_FALSE(controller->dragPlaneHit(left, Ogre::Vector3(0.0f, nan, 0.0f), hit));
    EXPECT_EQ(hit, Ogre::Vector3(7.0f, 7.0f, 7.0f));
}

// ---- markers ----

TEST_F(StarsystemEditorObjectsTest, AMarkerIsMadeAtTheRightClickOnceForItsAlias)
{
    open();
    controller->setRightClickPoint(onX(250.0f));
    controller->createMarker(L"gate");
    // The alias identifies a marker, so the second request with the same one adds nothing.
    controller->createMarker(L"gate");
    ASSERT_EQ(galaxy->getMarkers().size(), 1u);
    const Marker* made = galaxy->findMarkerByAlias(L"gate");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->starsystemID, 1);
    EXPECT_FLOAT_EQ(made->x, 250.0f);
    // Marker circles are kept by alias, spawner triangles by id.
    EXPECT_EQ(scene->getMarkerCircles().count(L"gate"), 1u);
    EXPECT_EQ(panel().getMarkerPanels().size(), 1u);
}

TEST_F(StarsystemEditorObjectsTest, TheAliasRequestMakesTheMarkerAndItsBoxLetsGoOfThePointer)
{
    open();
    controller->setRightClickPoint(onX(250.0f));
    TextBox* box = gui->getTextBox("Editor/MarkerAliasRequestPanel/Alias/TextBox");
    ASSERT_NE(box, nullptr);
    // Cancel comes first, so the second round also shows that a cancelled request can be opened
    // again and that the box takes the focus once more.
    for (const char* close : {"cmd_marker_alias_cancel", "cmd_marker_alias_ok"}) {
        command("cmd_create_marker");
        ASSERT_TRUE(box->isFocused());
        box->setTextWide(L"relay");
        command(close);
        EXPECT_FALSE(box->isFocused()) << close;
        // A box left among the popups after its panel is hidden would keep hold of the pointer.
        EXPECT_EQ(std::count(gui->getPopups().begin(), gui->getPopups().end(), box), 0) << close;
        EXPECT_FALSE(gui->getElement("Editor/MarkerAliasRequestPanel")->isVisible()) << close;
    }
    const Marker* made = galaxy->findMarkerByAlias(L"relay");
    ASSERT_NE(made, nullptr);
    // The right click point outlasts the cancelled request; the marker still lands on it.
    EXPECT_FLOAT_EQ(made->x, 250.0f);
    EXPECT_EQ(galaxy->getMarkers().size(), 1u);
}

TEST_F(StarsystemEditorObjectsTest, TheReferenceMessageListsEverySpawnerAimingAtTheMarker)
{
    spawner(1, onX(-200.0f), L"north", L"gate");
    // The alias has a letter outside ASCII, to check that the message is UTF-8: U+00FC becomes the
    // two bytes C3 BC.
    spawner(2, onX(-400.0f), L"s\u00fcd", L"gate");
    // Aims at another alias and must not appear in the message.
    spawner(3, onX(-600.0f), L"other", L"elsewhere");
    marker(L"gate", onX(300.0f));
    open();
    const std::wstring alias = L"gate";
    // The expected text is split before the last "d", because a hex escape takes every hex digit
    // that follows and would swallow it.
    EXPECT_EQ(StarsystemEditorController::markerReferenceMessage(data.listMarkerReferences(&alias)),
              "[remove_marker_with_references]: FleetSpawner: north,         FleetSpawner: s\xc3\xbc"
              "d");
    hoverAt(onX(300.0f));
    // A marker that spawners refer to is not removed by the key; the key opens a question, and the
    // answer arrives later as a command.
    EXPECT_TRUE(key("DEL"));
    // Asked, not deleted.
    EXPECT_NE(galaxy->findMarkerByAlias(L"gate"), nullptr);
    const std::vector<MessageBox*> boxes = messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getStyle(), 1);
    EXPECT_EQ(boxes[0]->getMessageText(),
              "[remove_marker_with_references]: FleetSpawner: north,         FleetSpawner: s\xc3\xbc"
              "d");
}

TEST_F(StarsystemEditorObjectsTest, OkRemovesTheMarkerTheQuestionNamedEvenAfterTheHoverMoved)
{
    FleetSpawnObject* aiming = spawner(1, onX(-200.0f), L"north", L"gate");
    marker(L"gate", onX(300.0f));
    Marker* other = marker(L"other", onX(600.0f));
    open();
    ASSERT_EQ(panel().getDestinationLines().count(1), 1u);
    hoverAt(onX(300.0f));
    ASSERT_TRUE(key("DEL"));
    // The hover moves to another marker while the question is open. The answer must apply to the
    // marker named in the question, not to the one under the pointer.
    hoverAt(onX(600.0f));
    ASSERT_EQ(controller->getHoveredMarker(), other);
    command("dialog_box_remove_marker", "ok");
    EXPECT_EQ(galaxy->findMarkerByAlias(L"gate"), nullptr);
    EXPECT_EQ(galaxy->findMarkerByAlias(L"other"), other);
    EXPECT_EQ(controller->getHoveredMarker(), other);
    // Removing a marker also clears the destination of the spawners aiming at it, and with it
    // their line; otherwise the alias would refer to nothing.
    EXPECT_TRUE(aiming->destinationAlias.empty());
    EXPECT_EQ(panel().getDestinationLines().count(1), 0u);
    EXPECT_EQ(scene->getMarkerCircles().count(L"gate"), 0u);
    // One panel is left, the one of "other".
    EXPECT_EQ(panel().getMarkerPanels().size(), 1u);
    // A second answer has no question left.
    command("dialog_box_remove_marker", "ok");
    EXPECT_EQ(galaxy->findMarkerByAlias(L"other"), other);
}

TEST_F(StarsystemEditorObjectsTest, CancelKeepsTheMarkerAndAnUnreferencedOneGoesAtOnce)
{
    spawner(1, onX(-200.0f), L"north", L"gate");
    marker(L"gate", onX(300.0f));
    marker(L"free", onX(600.0f));
    open();
    hoverAt(onX(300.0f));
    ASSERT_TRUE(key("DEL"));
    // Cancel drops the pending question, so the "ok" after it finds nothing to remove and "gate"
    // stays.
    command("dialog_box_remove_marker", "cancel");
    command("dialog_box_remove_marker", "ok");
    EXPECT_NE(galaxy->findMarkerByAlias(L"gate"), nullptr);
    // No spawner aims at this marker, so the key removes it without asking.
    hoverAt(onX(600.0f));
    ASSERT_TRUE(key("DEL"));
    EXPECT_EQ(galaxy->findMarkerByAlias(L"free"), nullptr);
    EXPECT_EQ(controller->getHoveredMarker(), nullptr);
    // The hovered circle must go with its marker, or the next hover change would touch a circle
    // that no longer exists.
    EXPECT_EQ(controller->getMarkerCircle(), nullptr);
}

TEST_F(StarsystemEditorObjectsTest, DraggingAMarkerMovesTheLinesOfTheSpawnersAimingAtIt)
{
    spawner(1, onX(-200.0f), L"north", L"gate");
    // Spawner and marker both lie at x = 0, so this line's largest x is 0. It is the control:
    // dragging "gate" must not change it.
    spawner(2, Ogre::Vector3(0.0f, 0.0f, -300.0f), L"south", L"other");
    Marker* gate = marker(L"gate", onX(300.0f));
    marker(L"other", Ogre::Vector3(0.0f, 0.0f, 400.0f));
    open();
    hoverAt(onX(300.0f));
    // Hovering is enough to drag a marker, whereas a spawner has to be selected first.
    ASSERT_TRUE(controller->dragHoveredMarker(over(onX(500.0f), LEFT)));
    EXPECT_NEAR(gate->x, 500.0f, 4.0f);
    EXPECT_NEAR(gate->y, 0.0f, 0.01f);
    EXPECT_NEAR(lineEndX(panel().getDestinationLines().at(1)), gate->x, 0.5f);
    EXPECT_NEAR(lineEndX(panel().getDestinationLines().at(2)), 0.0f, 0.5f);
    EXPECT_NEAR(controller->getMarkerCircle()->getNode()->getPosition().x, gate->x, 0.01f);
}

// ---- waypoints ----

TEST_F(StarsystemEditorObjectsTest, AWaypointJoinsTheCurrentListAtTheFreeSpacePointAndWithoutAListNothingIsAdded)
{
    open();
    MouseMessage move(&mouse, 0, &keyboard, 0);
    const std::pair<int, int> at = panel().projectToScreen(onX(150.0f));
    mouse.x = at.first;
    mouse.y = at.second;
    // The move sets the point in free space that createWaypoint() uses. The mouse then rests, so
    // the waypoints made below share one place.
    controller->onMouseMoved(move);
    controller->createWaypoint();
    // No list is current yet, so the first request adds nothing, to no list at all.
    EXPECT_TRUE(galaxy->getWaypointLists().collectWaypoints(-1, true).empty());
    Editor::createWaypointList(galaxy->getWaypointLists(), "route");
    editor->showWaypointList("route");
    controller->createWaypoint();
    controller->createWaypoint();
    // A reference to the list's own vector, so the size checked after the deletion is the current
    // one.
    const std::vector<Waypoint*>& points = galaxy->getWaypointLists().findList("route")->getWaypoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FALSE(points[1]->active);
    EXPECT_EQ(points[1]->starsystemID, 1);
    EXPECT_FLOAT_EQ(points[1]->radius, 100.0f);
    EXPECT_NEAR(points[1]->position.x, 150.0f, 2.0f);
    // Counted from 0: the newest waypoint is selected, and the row below must agree with it.
    EXPECT_EQ(editor->mSelectedWaypointIndex, 1);
    List* rows = gui->getList("Editor/WaypointPanel/Waypoints/List");
    ASSERT_EQ(rows->getRows().size(), 2u);
    EXPECT_EQ(rows->getCurrentRow(), rows->getRows()[1]);
    EXPECT_EQ(scene->getWaypointCircles().size(), 2u);
    EXPECT_EQ(panel().getWaypointPanels().size(), 2u);
    // Delete over the hovered waypoint.
    hoverAt(points[0]->position);
    ASSERT_NE(controller->getHoveredWaypoint(), nullptr);
    EXPECT_TRUE(key("DEL"));
    // Both waypoints lie at the same spot, yet one key press removes one waypoint, together with
    // its row and its circle.
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(rows->getRows().size(), 1u);
    EXPECT_EQ(scene->getWaypointCircles().size(), 1u);
}

TEST_F(StarsystemEditorObjectsTest, InWaypointModeOnlyAClickWhosePressTheViewHeardPlacesAWaypoint)
{
    open();
    Editor::createWaypointList(galaxy->getWaypointLists(), "route");
    editor->showWaypointList("route");
    // In this mode a click on the scene places a waypoint by itself, without createWaypoint()
    // being called.
    controller->setEditMode(StarsystemEditorController::MODE_WAYPOINTS);
    // The release of a press a button took (the button hid its panel on it): nothing placed.
    release(LEFT);
    EXPECT_TRUE(galaxy->getWaypointLists().findList("route")->getWaypoints().empty());
    MouseMessage press(&mouse, LEFT, &keyboard, 2);
    mouse.buttons = LEFT;
    controller->onMousePressed(press);
    release(LEFT);
    EXPECT_EQ(galaxy->getWaypointLists().findList("route")->getWaypoints().size(), 1u);
    // The press was used up by the release before, so another release without a new press places
    // nothing.
    release(LEFT);
    EXPECT_EQ(galaxy->getWaypointLists().findList("route")->getWaypoints().size(), 1u);
}

// ---- asteroid fields ----

TEST_F(StarsystemEditorObjectsTest, AFieldIsGeneratedAtTheRightClickLiftedWithTheMiddleButtonAndDeleted)
{
    // Equal limits take the chance out of the number of asteroids. They are set before open().
    setKey("galaxyParameters/asteroidField/minAsteroids", "3");
    setKey("galaxyParameters/asteroidField/maxAsteroids", "3");
    open();
    controller->setRightClickPoint(onX(400.0f));
    controller->createAsteroidField();
    ASSERT_EQ(system->asteroidFields.size(), 1u);
    AsteroidField* field = system->asteroidFields[0];
    ASSERT_FALSE(field->asteroidIDs.empty());
    // Asteroids are ordinary space units in the game data; the field holds their ids. One of them
    // stands for the rest below.
    const int32_t rock = field->asteroidIDs[0];
    ASSERT_NE(data.getSpaceUnit(rock), nullptr);
    EXPECT_NE(data.getSpaceUnit(rock)->getVisual(), nullptr);
    hoverAt(field->center);
    ASSERT_EQ(controller->getHoveredAsteroidField(), field);
    // Position and centre are copied before the drag, which changes the originals.
    const Ogre::Vector3 before = data.getSpaceUnit(rock)->position;
    const Ogre::Vector3 centre = field->center;
    // From straight above, the plane facing the camera is horizontal: look from the side instead.
    look(Ogre::Vector3(field->center.x, field->center.y, 2000.0f), field->center);
    MouseState lift = over(field->center + Ogre::Vector3(0.0f, 100.0f, 0.0f), 4);
    ASSERT_TRUE(controller->dragHoveredAsteroidField(lift));
    EXPECT_NEAR(field->center.y - centre.y, 100.0f, 1.0f);
    // The asteroid must rise by the same amount as the centre, so the field keeps its shape.
    EXPECT_NEAR(data.getSpaceUnit(rock)->position.y - before.y, field->center.y - centre.y, 0.01f);
    EXPECT_TRUE(key("DEL"));
    EXPECT_TRUE(system->asteroidFields.empty());
    // Deleting the field removes its asteroids' units as well, so none are left behind without a
    // field.
    EXPECT_EQ(data.getSpaceUnit(rock), nullptr);
    EXPECT_EQ(controller->getHoveredAsteroidField(), nullptr);
}

// ---- space units ----

TEST_F(StarsystemEditorObjectsTest, AddedUnitsLineUpFiveApartInTheEditorsSystemAndAPlacedOneMovesUndestroyed)
{
    open();
    SpaceUnit* placed = unit(80, SPACEUNIT_SPACESHIP, 1, 0);
    // This unit is already in the game data and has a visual in the shown scene, so adding it
    // amounts to a move. The two loose ones below have no faction or location yet.
    auto* old = new ShipVisual(placed, scene.get());
    scene->addObject(old);
    placed->setVisual(old);
    SpaceUnit* loose1 = new SpaceUnit(81, SPACEUNIT_SPACESHIP, -1, -1, -1, Ogre::Vector3::ZERO);
    SpaceUnit* loose2 = new SpaceUnit(82, SPACEUNIT_SPACESHIP, -1, -1, -1, Ogre::Vector3::ZERO);
    MouseMessage move(&mouse, 0, &keyboard, 0);
    const std::pair<int, int> at = panel().projectToScreen(onX(100.0f));
    mouse.x = at.first;
    mouse.y = at.second;
    controller->onMouseMoved(move);
    // The first unit goes to this point, so it is taken before the call.
    const Ogre::Vector3 ground = controller->getGroundPoint();
    // The target is system 2, passed by the caller, and not the system on the screen.
    controller->addUnitsToScene({{80, placed}, {81, loose1}, {82, loose2}}, 1, *galaxy->getStarsystem(2));
    const SpaceUnit* expected[] = {placed, loose1, loose2};
    for (int k = 0; k < 3; ++k) {
        const SpaceUnit* unit = expected[k];
        // The pointer is compared, not just the id: the units must be registered as they are and
        // not copied.
        EXPECT_EQ(data.getSpaceUnit(unit->id), unit) << k;
        EXPECT_EQ(unit->factionID, 1) << k;
        EXPECT_EQ(unit->locationID, 2) << k;
        EXPECT_EQ(unit->locationType, 0) << k;
        // The units line up along z: offsets 0, 5 and 10 for k = 0, 1 and 2.
        EXPECT_NEAR(unit->position.distance(ground + Ogre::Vector3(0.0f, 0.0f, 5.0f * k)), 0.0f, 0.001f) << k;
    }
    // The placed unit's visual left the scene; the unit stayed the same record.
    EXPECT_EQ(scene->findObject(80), nullptr);
    EXPECT_EQ(placed->getVisual(), nullptr);
}

TEST_F(StarsystemEditorObjectsTest, UnitDragsMoveWithTheLeftButtonTurnWithBothAndRightAloneOnlyCounts)
{
    open();
    SpaceUnit* ship = unit(80, SPACEUNIT_SPACESHIP, 1, 0);
    ship->position = Ogre::Vector3(0.0f, 20.0f, 0.0f);
    ship->face = Ogre::Vector3::UNIT_Z;
    EXPECT_FALSE(controller->dragHoveredUnit(over(onX(100.0f), LEFT)));  // nothing hovered
    auto* visual = new ShipVisual(ship, scene.get());
    scene->addObject(visual);
    // The hover is set by hand, so the drags do not depend on a ray hitting the ship.
    controller->setHoveredObject(visual);
    // The rows run in order on one ship, so each face is the one expected after the rows before it
    // as well.
    struct Case {
        int32_t buttons;
        int32_t relX;
        Ogre::Vector3 face;
        bool moved;
    };
    // About 0.7071, the x and z of a unit vector halfway between the two axes.
    const float s = std::sqrt(0.5f);
    // One step of relX turns the ship by one degree about the vertical: 90 takes the face from z
    // to x, and -45 takes it halfway back. The right button alone and the middle button change
    // nothing, and the left button moves the ship without turning it.
    const Case cases[] = {
        {RIGHT, 30, Ogre::Vector3::UNIT_Z, false},
        {LEFT | RIGHT, 90, Ogre::Vector3::UNIT_X, false},
        {LEFT | RIGHT, -45, Ogre::Vector3(s, 0.0f, s), false},
        {4, 30, Ogre::Vector3(s, 0.0f, s), false},
        {LEFT, 30, Ogre::Vector3(s, 0.0f, s), true},
    };
    for (const Case& c : cases) {
        const Ogre::Vector3 before = ship->position;
        MouseState state = over(onX(100.0f), c.buttons);
        state.relX = c.relX;
        // True in each row, even where nothing changes: the drag counts as handled once a unit is
        // hovered.
        EXPECT_TRUE(controller->dragHoveredUnit(state)) << c.buttons;
        EXPECT_NEAR(ship->face.distance(c.face), 0.0f, 1e-4f) << c.buttons << " " << c.relX;
        // Repeated turns must not stretch or shrink the direction.
        EXPECT_NEAR(ship->face.length(), 1.0f, 1e-5f);
        EXPECT_EQ(ship->position != before, c.moved) << c.buttons;
    }
    // The left button moves the ship on the horizontal plane through it, so its height of 20 stays
    // while x follows the pointer to about 100.
    EXPECT_NEAR(ship->position.y, 20.0f, 0.01f);
    EXPECT_NEAR(ship->position.x, 100.0f, 4.0f);
}

TEST_F(StarsystemEditorObjectsTest, DeletedUnitsLeaveTheGameDataUndestroyedWithoutAnOwner)
{
    open();
    SpaceUnit* ship = unit(80, SPACEUNIT_SPACESHIP, 1, 1);
    SpaceUnit* kept = unit(81, SPACEUNIT_SPACESHIP, 1, 1);
    auto* visual = new ShipVisual(ship, scene.get());
    scene->addObject(visual);
    ship->setVisual(visual);
    // Puts the visual into the selection; unit 81 is left out and has to survive the key.
    controller->add(visual);
    controller->setHoveredObject(visual);
    EXPECT_TRUE(key("DEL"));
    // The game data has let go of the unit without destroying it, so the fixture takes over
    // deleting it. Adding it earlier would risk a second delete by the game data.
    released.push_back(ship);
    EXPECT_EQ(data.getSpaceUnit(80), nullptr);
    EXPECT_EQ(ship->factionID, -1);
    // The visual is marked dead and not destroyed on the spot, so it can still be asked here; the
    // unit's pointer to it is already cleared.
    EXPECT_TRUE(visual->isDead());
    EXPECT_EQ(ship->getVisual(), nullptr);
    EXPECT_EQ(controller->getHoveredObject(), nullptr);
    EXPECT_EQ(data.getSpaceUnit(81), kept);
    // An empty selection is handled as well.
    clearSelection(*controller);
    // With nothing selected the call still reports the request as handled.
    EXPECT_TRUE(controller->deleteSelectedUnits());
}

} // namespace
