// The galaxy map editor on a headless root with a fixed camera: hovering suns by their projected square,
// lanes picked only without a hovered sun, the keys (new systems, home systems, groups, deletion), lane
// drags, system drags of the selection, the double click's request, and the labels panel's names, texts,
// placements and visibility, the labels leaving the pointer to the map, and the editor's galaxy size slider
// rescaling the shown map's background.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "EditorWorld.h"
#include "GalaxyMapEditorWorld.h"
#include "core/ValueMessage.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "scene/galaxymap/StarsystemInfoPanel.h"
#include "gui/GuiTextureInfo.h"
#include "gui/Slider.h"
#include "gui/SliderEvent.h"
#include "gui/TextArea.h"
#include "starsystem/MarkerBillboard.h"
#include "starsystem/StarsystemGroupPanel.h"

namespace {

// Keeps both values of each ValueMessage in order of arrival and ignores other messages.
struct Requests : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        if (auto* value = dynamic_cast<ValueMessage*>(&message))
            seen.push_back({value->value1, value->value2});
        return false;
    }
    std::vector<std::pair<int, int>> seen;
};

class GalaxyMapEditorTest : public GalaxyMapEditorWorld {
protected:
    // Systems 1 (-200, 0, 0), 2 (200, 0, 0) and 3 (0, 0, -200), no lanes.
    void three()
    {
        addSystem(data, 1, Ogre::Vector3(-200.0f, 0.0f, 0.0f));
        addSystem(data, 2, Ogre::Vector3(200.0f, 0.0f, 0.0f));
        addSystem(data, 3, Ogre::Vector3(0.0f, 0.0f, -200.0f));
    }
    // Looks through the gates of every system, not just the lane's two ends. A complete lane gives
    // 2, one gate at each end, and a deleted one must give 0.
    int gatesOfLane(int32_t lane) const
    {
        int count = 0;
        for (Starsystem* system : galaxy->getStarsystems())
            for (Stargate* gate : system->stargates)
                count += gate->starlaneID == lane ? 1 : 0;
        return count;
    }
};

TEST_F(GalaxyMapEditorTest, HoverIsTheProjectedSquareWithAFloorAndTheNearestSystemWins)
{
    three();
    open();
    // The projection depends on the camera, so pixels are taken after open() and must be taken
    // again after a camera move.
    const std::pair<int, int> one = pixelOfSystem(1);
    move(one.first, one.second);
    EXPECT_EQ(controller->getHoveredMarker(), scene->getMarker(1));
    EXPECT_TRUE(scene->getMarker(1)->getHighlightRing()->isShown());
    // 250 pixels further down is far outside the sun's square, so the hover and its ring must both
    // go.
    move(one.first, one.second + 250);
    EXPECT_EQ(controller->getHoveredMarker(), nullptr);
    EXPECT_FALSE(scene->getMarker(1)->getHighlightRing()->isShown());

    // A sun of scale 0 is still hovered within the 6-pixel floor, strictly inside.
    galaxy->getStarsystem(2)->scale = 0;
    const std::pair<int, int> two = pixelOfSystem(2);
    // Both offsets are 5, under the limit of 6, although the straight distance is about 7.1; a
    // circle of radius 6 would miss here.
    move(two.first + 5, two.second - 5);
    EXPECT_EQ(controller->getHoveredMarker(), scene->getMarker(2));
    // An offset of exactly 6 on one axis is already outside.
    move(two.first + 6, two.second);
    EXPECT_EQ(controller->getHoveredMarker(), nullptr);
}

TEST_F(GalaxyMapEditorTest, OfTwoSystemsUnderTheCursorTheOneNearerTheCameraIsHovered)
{
    // Halving this gives (0, 400, 200) for system 2, about 447 units from the camera, while system
    // 1 at the origin is about 894 away.
    const Ogre::Vector3 eye(0.0f, 800.0f, 400.0f);
    addSystem(data, 1, Ogre::Vector3::ZERO);
    addSystem(data, 2, eye * 0.5f); // on the same ray, halfway to the camera
    open(eye);
    // The pixel is taken from the farther system, which was also added first, so a pick by order
    // of insertion would fail.
    const std::pair<int, int> at = pixelOfSystem(1);
    move(at.first, at.second);
    EXPECT_EQ(controller->getHoveredMarker(), scene->getMarker(2));
}

TEST_F(GalaxyMapEditorTest, ALaneIsPickedOnlyWhileNoSystemIsHovered)
{
    three();
    Starlane* lane = addLane(*galaxy, 1, 2);
    open();
    // The origin is the midpoint between systems 1 and 2 and lies away from system 3, so only the
    // lane is under the cursor.
    const std::pair<int, int> middle = pixelOf(Ogre::Vector3::ZERO);
    move(middle.first, middle.second);
    EXPECT_EQ(controller->getHighlightedStarlane(), lane);
    hover(1); // the lane passes through system 1 too
    EXPECT_EQ(controller->getHighlightedStarlane(), nullptr);
    EXPECT_EQ(controller->getHoveredMarker(), scene->getMarker(1));
    // 200 pixels below its midpoint the lane is out of reach, so nothing is highlighted.
    move(middle.first, middle.second + 200);
    EXPECT_EQ(controller->getHighlightedStarlane(), nullptr);
}

TEST_F(GalaxyMapEditorTest, KeyAMakesANewSystemUnderTheCursorOnlyOverEmptySpace)
{
    three();
    open();
    // A point at height 0 with no system near it; the new system is expected on that plane.
    const Ogre::Vector3 spot(100.0f, 0.0f, 150.0f);
    const std::pair<int, int> at = pixelOf(spot);
    move(at.first, at.second);
    const size_t before = galaxy->getStarsystems().size();
    EXPECT_TRUE(key("A"));
    ASSERT_EQ(galaxy->getStarsystems().size(), before + 1);
    Starsystem* made = nullptr;
    // The key press returns only whether it was taken, so the new system is found by its default
    // name.
    for (Starsystem* system : galaxy->getStarsystems())
        if (system->name == L"new starsystem")
            made = system;
    ASSERT_NE(made, nullptr);
    // The cursor sits on whole pixels, so the position read back from it can miss the spot
    // slightly; 2 units allow for that.
    EXPECT_LT(made->position.distance(spot), 2.0f);
    // A system made while the map is open needs its marker and its label at once.
    EXPECT_NE(scene->getMarker(made->id), nullptr);
    EXPECT_NE(panel().getStarsystemLabel(made), nullptr);

    // The same key over a sun must leave the count as it was.
    hover(1);
    key("A");
    EXPECT_EQ(galaxy->getStarsystems().size(), before + 1);
}

TEST_F(GalaxyMapEditorTest, LaneDragsMakeLanesWithGatesEvenTwiceAndReleasesElsewhereMakeNone)
{
    three();
    open();
    controller->setEditMode(GalaxyMapEditorController::MODE_STARLANES);
    // The hover comes first so that the press starts on a sun; the button is let go at the given
    // pixel, and what lies there decides whether a lane is made.
    auto dragLane = [this](int32_t from, int x, int y) {
        hover(from);
        press(LEFT);
        drag(x, y);
        return release(LEFT);
    };
    const std::pair<int, int> two = pixelOfSystem(2);
    // The counter is static and may already have moved on, so the expected ids are counted from
    // its present value.
    const int32_t firstId = GalaxyData::nextStarlaneId;
    // The same pair is dragged twice on purpose: a second lane between two systems is allowed and
    // gets the next id.
    dragLane(1, two.first, two.second);
    dragLane(1, two.first, two.second);
    ASSERT_EQ(galaxy->getStarlanes().size(), 2u);
    for (int32_t id : {firstId, firstId + 1}) {
        Starlane* lane = galaxy->getStarlane(id);
        ASSERT_NE(lane, nullptr);
        EXPECT_EQ(lane->from, 1);
        EXPECT_EQ(lane->to, 2);
        // One gate in each of the two systems.
        EXPECT_EQ(gatesOfLane(id), 2);
        TextArea* label = panel().getStarlaneLabel(lane);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getName(), "StarlaneID" + std::to_string(id));
        EXPECT_EQ(label->getSourceText(), L"StarlaneID: " + std::to_wstring(id));
    }
    // -1 means that no lane drag is under way; a finished drag must reset it.
    EXPECT_EQ(controller->getLaneStartId(), -1);

    const std::pair<int, int> one = pixelOfSystem(1);
    dragLane(1, one.first, one.second);             // back on the start
    dragLane(1, one.first + 300, one.second + 150);  // empty space
    // Neither release made a lane, and the start must be cleared after a failed drag too.
    EXPECT_EQ(galaxy->getStarlanes().size(), 2u);
    EXPECT_EQ(controller->getLaneStartId(), -1);
}

TEST_F(GalaxyMapEditorTest, HomeSystemKeysAndTheirRefusals)
{
    three();
    open();
    hover(1);
    // The digit in the key name is the faction id, so NUMBER_1 makes the hovered system the home
    // of faction 1.
    EXPECT_TRUE(key("NUMBER_1"));
    EXPECT_EQ(data.getFaction(1)->homeSystemID, 1);
    // Becoming a home also marks the system as explored for that faction.
    EXPECT_TRUE(data.getFaction(1)->exploredStarsystems.count(1));
    ASSERT_NE(panel().getFactionMarker(1), nullptr);
    EXPECT_EQ(panel().getFactionMarker(1)->getName(), "GalaxyMap/Panel_Faction1");

    key("NUMBER_0"); // held by faction 1 already
    // The refused key must leave faction 0 without a home, which is -1.
    EXPECT_EQ(data.getFaction(0)->homeSystemID, -1);
    key("G"); // faction 15 does not exist
    key("DEL"); // a home system is never deleted
    EXPECT_NE(galaxy->getStarsystem(1), nullptr);

    hover(2);
    key("NUMBER_1"); // the home moves on
    // A faction has one home at a time, so moving it to system 2 frees system 1, and the DEL that
    // was refused before now works.
    EXPECT_EQ(data.getFaction(1)->homeSystemID, 2);
    hover(1);
    key("DEL");
    EXPECT_EQ(galaxy->getStarsystem(1), nullptr);
    // The deleted system was under the cursor, so the hover must be dropped with it or it would
    // point to freed memory.
    EXPECT_EQ(controller->getHoveredObject(), nullptr);
    EXPECT_EQ(scene->getMarker(1), nullptr);
}

TEST_F(GalaxyMapEditorTest, GroupKeysGatherMoveAndReleaseSystemsAndNoGroupStaysEmpty)
{
    three();
    open();
    // In this mode A and DEL act on groups instead of creating and deleting systems.
    controller->setEditMode(GalaxyMapEditorController::MODE_GROUPS);
    hover(1);
    key("A");
    // The group that A creates also becomes the current one, which the next A adds to.
    StarsystemGroup* first = controller->getCurrentGroup();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, L"new StarsystemGroup");
    hover(2);
    key("A");
    EXPECT_EQ(first->starsystems, (std::vector<int32_t>{1, 2}));
    // The centre is the mean of the members: x = (-200 + 200) / 2 = 0.
    EXPECT_EQ(first->center, Ogre::Vector3::ZERO);
    EXPECT_EQ(panel().getHighlightedGroup(), first);

    // DEL in group mode takes the system out of its group and keeps it.
    key("DEL");
    EXPECT_EQ(first->starsystems, (std::vector<int32_t>{1}));
    EXPECT_NE(galaxy->getStarsystem(2), nullptr);

    // "A" over the sole member of the current group: that group goes, a new one takes the system.
    hover(1);
    key("A");
    // One group is left, the new one. The pointer first is stale from here on and must not be
    // used.
    ASSERT_EQ(galaxy->getStarsystemGroups().size(), 1u);
    StarsystemGroup* second = galaxy->getStarsystemGroups().front();
    EXPECT_EQ(controller->getCurrentGroup(), second);
    EXPECT_EQ(second->starsystems, (std::vector<int32_t>{1}));
    // The label of the removed group has to go with it.
    EXPECT_EQ(panel().groupLabelCount(), 1u);
    EXPECT_EQ(panel().getHighlightedGroup(), second);
}

TEST_F(GalaxyMapEditorTest, DraggingMovesTheSelectionKeepingHeightsAndNotTheHoveredMarker)
{
    three();
    // Raised before open() so that the marker is built at that height; a drag that flattened the
    // system to 0 would show.
    galaxy->getStarsystem(2)->position.y = 30.0f;
    open();
    click(1);
    hover(2);
    // The modifier stays in the shared keyboard state until it is cleared, so it is reset below
    // before the plain presses that follow.
    keyboard.modifiers = KeyboardState::MODIFIER_SHIFT;
    press(LEFT); // shift adds system 2
    release(LEFT);
    keyboard.modifiers = 0;
    ASSERT_EQ(controller->getSelected().size(), 2u);

    // Drag from system 1 by a horizontal offset: both move, each keeps its height.
    hover(1);
    press(LEFT);
    // 50 to the right and 60 along z from system 1, which should take system 2 to about (250, 30,
    // 60).
    const Ogre::Vector3 target(-150.0f, 0.0f, 60.0f);
    const std::pair<int, int> to = pixelOf(target);
    drag(to.first, to.second);
    release(LEFT);
    // The offset is measured instead of assumed, because the cursor's whole pixels do not hit the
    // target exactly.
    const Ogre::Vector3 offset = galaxy->getStarsystem(1)->position - Ogre::Vector3(-200.0f, 0.0f, 0.0f);
    EXPECT_LT(galaxy->getStarsystem(1)->position.distance(target), 2.0f);
    EXPECT_FLOAT_EQ(galaxy->getStarsystem(1)->position.y, 0.0f);
    // Both systems move by one shared offset, so this tolerance is far tighter than the 2 units
    // allowed for the cursor above.
    EXPECT_LT(galaxy->getStarsystem(2)->position.distance(Ogre::Vector3(200.0f, 30.0f, 0.0f) + offset), 0.01f);
    EXPECT_EQ(galaxy->getStarsystem(3)->position, Ogre::Vector3(0.0f, 0.0f, -200.0f));

    // The hovered marker is only the anchor: an unselected system under the cursor stays.
    click(1);
    const Ogre::Vector3 oneBefore = galaxy->getStarsystem(1)->position;
    hover(3);
    // The button is set in the mouse state without press(), so no press handler runs that could
    // change the selection before the drag.
    mouse.buttons = LEFT;
    drag(pixelOfSystem(3).first + 40, pixelOfSystem(3).second);
    EXPECT_EQ(galaxy->getStarsystem(3)->position, Ogre::Vector3(0.0f, 0.0f, -200.0f));
    // The selected system 1 moves although the cursor is on system 3.
    EXPECT_NE(galaxy->getStarsystem(1)->position, oneBefore);
    mouse.buttons = 0;
}

TEST_F(GalaxyMapEditorTest, TheMiddleButtonDragsInTheViewPlane)
{
    three();
    const Ogre::Vector3 eye(0.0f, 800.0f, 400.0f);
    open(eye);
    click(1);
    hover(1);
    press(MIDDLE);
    const std::pair<int, int> at = pixelOfSystem(1);
    // Screen y grows downwards, so this is a drag of 100 pixels up.
    drag(at.first, at.second - 100);
    release(MIDDLE);
    // In the view plane the system rises (a horizontal drag would keep y at 0) and stays as far from the
    // camera's plane.
    const Ogre::Vector3 moved = galaxy->getStarsystem(1)->position;
    EXPECT_GT(moved.y, 1.0f);
    // The normal points from the system's old place to the camera, so a move within the view plane
    // has no part along it and the dot product stays near 0.
    const Ogre::Vector3 normal = (eye - Ogre::Vector3(-200.0f, 0.0f, 0.0f)).normalisedCopy();
    EXPECT_NEAR(normal.dotProduct(moved - Ogre::Vector3(-200.0f, 0.0f, 0.0f)), 0.0f, 0.5f);
}

TEST_F(GalaxyMapEditorTest, DeletedLanesAndSystemsLeaveNoGatesLabelsOrPointers)
{
    three();
    open();
    Starlane* lane = controller->createStarlane(1, 2);
    Starlane* other = controller->createStarlane(2, 3);
    ASSERT_TRUE(lane && other);
    // The ids are copied now because the lane pointers are invalid once the lanes are deleted.
    const int32_t laneId = lane->id;
    const int32_t otherId = other->id;
    const int32_t gate = galaxy->getStarsystem(1)->findStargateByStarlane(laneId)->id;
    // Each gate is also registered as a space unit in the game data, so deletion has two places to
    // clear.
    ASSERT_NE(data.getSpaceUnit(gate), nullptr);

    const std::pair<int, int> middle = pixelOf(Ogre::Vector3::ZERO);
    move(middle.first, middle.second);
    // Confirms the target first, since DEL acts on whatever is highlighted.
    ASSERT_EQ(controller->getHighlightedStarlane(), lane);
    key("DEL");
    EXPECT_EQ(galaxy->getStarlane(laneId), nullptr);
    EXPECT_EQ(controller->getHighlightedStarlane(), nullptr);
    EXPECT_EQ(gatesOfLane(laneId), 0);
    EXPECT_EQ(data.getSpaceUnit(gate), nullptr);
    // Only the label of the lane from 2 to 3 is left.
    EXPECT_EQ(panel().starlaneLabelCount(), 1u);

    // A system's deletion takes its lanes, their gates on the far side and their labels.
    click(3);
    // Away from every sun and lane, so that DEL falls back to the selection made by the click.
    move(middle.first, middle.second + 250);
    key("DEL"); // nothing hovered, no lane: the selection goes
    EXPECT_EQ(galaxy->getStarsystem(3), nullptr);
    EXPECT_EQ(galaxy->getStarlane(otherId), nullptr);
    EXPECT_EQ(gatesOfLane(otherId), 0);
    EXPECT_EQ(panel().starlaneLabelCount(), 0u);
    // The deleted system was the selected one; keeping it would leave a dangling entry.
    EXPECT_TRUE(controller->getSelected().empty());
}

TEST_F(GalaxyMapEditorTest, ADoubleClickOnASystemAsksForItsView)
{
    three();
    open();
    Requests requests;
    // The request goes out through the controller's event sender, so a plain receiver can catch it
    // without a host.
    controller->getEventSender().addReceiver(&requests, false);
    hover(2);
    MouseMessage event(&mouse, LEFT, &keyboard, 5);
    EXPECT_TRUE(controller->onMouseDoubleClick(event));
    // One double click must send exactly one request.
    ASSERT_EQ(requests.seen.size(), 1u);
    EXPECT_EQ(requests.seen[0], std::make_pair(2, 2));
    // The receiver is a local variable and must be taken off before it goes out of scope.
    controller->getEventSender().removeReceiver(&requests);
}

TEST_F(GalaxyMapEditorTest, LabelsArePlacedBesideTheirObjectsAndFollowTheMode)
{
    three();
    addLane(*galaxy, 1, 2);
    // Set before open(), so the marker is built from loaded data instead of by a key press.
    data.getFaction(0)->homeSystemID = 3;
    auto* group = new StarsystemGroup(L"Rim");
    group->addStarsystem(galaxy->getStarsystem(1));
    group->addStarsystem(galaxy->getStarsystem(3));
    // Worked out from the members at (-200, 0, 0) and (0, 0, -200), which puts the centre at
    // (-100, 0, -100).
    group->updateCenter(galaxy->getStarsystemMap());
    galaxy->addStarsystemGroup(group);
    open();
    ASSERT_EQ(panel().starsystemLabelCount(), 3u);
    // One marker for each of the two factions, including the one without a home, whose marker
    // stays hidden.
    ASSERT_EQ(panel().factionMarkerCount(), 2u);

    controller->setEditMode(GalaxyMapEditorController::MODE_STARLANES);
    StarsystemInfoPanel* one = panel().getStarsystemLabel(galaxy->getStarsystem(1));
    const std::pair<int, int> p1 = pixelOfSystem(1);
    EXPECT_TRUE(one->isVisible());
    // The left edge is 15 pixels right of the sun's centre, and adding half the height to the top
    // gives the sun's own row, so the label is centred vertically.
    EXPECT_EQ(one->getOffsetPosition().first, p1.first + 15);
    EXPECT_EQ(one->getOffsetPosition().second + one->getOuterSize().second / 2, p1.second);
    TextArea* lane = panel().getStarlaneLabel(galaxy->getStarlanes().begin()->second);
    const std::pair<int, int> mid = pixelOf(Ogre::Vector3::ZERO);
    EXPECT_TRUE(lane->isVisible());
    // Adding half the size to the corner gives the label's centre, which must fall on the lane's
    // midpoint on both axes.
    EXPECT_EQ(lane->getOffsetPosition().first + lane->getOuterSize().first / 2, mid.first);
    EXPECT_EQ(lane->getOffsetPosition().second + lane->getOuterSize().second / 2, mid.second);
    // Lays out the markers explicitly, as no frame runs here that would do it.
    panel().layoutFactionMarkers();
    Panel* home = panel().getFactionMarker(0);
    const std::pair<int, int> p3 = pixelOfSystem(3);
    EXPECT_TRUE(home->isVisible());
    // The corner is 16 right of and 24 above the sun; with a height of 16 the marker ends 8 pixels
    // above the sun's centre.
    EXPECT_EQ(home->getOffsetPosition(), std::make_pair(p3.first + 16, p3.second - 24));
    EXPECT_FALSE(panel().getFactionMarker(1)->isVisible()); // faction 1 has no home

    // Group mode: only group labels (and faction markers) are laid out on a camera move.
    controller->setEditMode(GalaxyMapEditorController::MODE_GROUPS);
    // Called directly in place of a real camera move; the system and lane labels must stay hidden
    // after it.
    panel().onCameraChanged(GalaxyMapEditorController::MODE_GROUPS);
    EXPECT_FALSE(one->isVisible());
    EXPECT_FALSE(lane->isVisible());
    StarsystemGroupPanel* rim = panel().getGroupLabel(group);
    ASSERT_NE(rim, nullptr);
    EXPECT_TRUE(rim->isVisible());

    // Behind the camera a label hides instead of being projected.
    controller->setEditMode(GalaxyMapEditorController::MODE_STARSYSTEMS);
    // The camera stands at z = 200 and looks towards z = 400, so system 1 at z = 0 is behind it.
    look(Ogre::Vector3(-200.0f, 50.0f, 200.0f), Ogre::Vector3(-200.0f, 50.0f, 400.0f));
    panel().layoutStarsystemLabels();
    EXPECT_FALSE(one->isVisible());
}

TEST_F(GalaxyMapEditorTest, HighlightingASecondGroupSwitchesTheFirstOff)
{
    three();
    auto* a = new StarsystemGroup(L"A");
    a->addStarsystem(galaxy->getStarsystem(1));
    auto* b = new StarsystemGroup(L"B");
    b->addStarsystem(galaxy->getStarsystem(2));
    galaxy->addStarsystemGroup(a);
    galaxy->addStarsystemGroup(b);
    open();
    controller->setCurrentGroup(a);
    // Both calls follow each other with no reset between them, so the switch itself has to take
    // the highlight off the first group.
    controller->setCurrentGroup(b);
    EXPECT_EQ(panel().getHighlightedGroup(), b);
    // White is the plain colour of a group name, so group A must be back to it.
    EXPECT_EQ(panel().getGroupLabel(a)->getTextBox()->getTextArea()->getBaseColour(), Ogre::ColourValue::White);
    EXPECT_EQ(panel().getGroupLabel(b)->getTextBox()->getTextArea()->getBaseColour(), StarsystemGroupPanel::HIGHLIGHT);
}

TEST_F(GalaxyMapEditorTest, YPutsTheCameraAbove500LookingAtTheOriginAndOtherKeysAreNotTaken)
{
    three();
    // Starts far from the expected place, so the key has to move the camera and turn it as well.
    open(Ogre::Vector3(300.0f, 200.0f, -900.0f));
    EXPECT_TRUE(key("Y"));
    // No frame is rendered that would refresh the node's derived transform, so it is updated by
    // hand before it is read.
    scene->getCamera()->getParentSceneNode()->_update(true, false);
    EXPECT_LT(camera()->getDerivedPosition().distance(Ogre::Vector3(0.0f, 500.0f, 100.0f)), 0.01f);
    // The unit vector from the camera's new place to the origin. A dot product above 0.9999 means
    // the view is less than one degree off.
    const Ogre::Vector3 towardOrigin = -Ogre::Vector3(0.0f, 500.0f, 100.0f).normalisedCopy();
    EXPECT_GT(camera()->getDerivedDirection().dotProduct(towardOrigin), 0.9999f);

    const size_t systems = galaxy->getStarsystems().size();
    for (const char* other : {"Q", "H", "NUMBER_0"}) // a home key with nothing hovered is taken, changes nothing
        EXPECT_EQ(key(other), std::string(other) == "NUMBER_0") << other;
    EXPECT_EQ(galaxy->getStarsystems().size(), systems);
    EXPECT_EQ(data.getFaction(0)->homeSystemID, -1);
}

TEST_F(GalaxyMapEditorTest, ASystemWithABrokenPositionIsNeverPickedNorItsLaneNorLabelled)
{
    three();
    // Every ordered comparison with NaN is false, so a check written as "outside if greater" would
    // let such a system pass as hit.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    addSystem(data, 4, Ogre::Vector3(nan, 0.0f, nan));
    Starlane* broken = addLane(*galaxy, 1, 4);
    open();
    controller->setEditMode(GalaxyMapEditorController::MODE_STARLANES);
    // A grid of 30 rows by 55 columns, 1650 cursor positions over most of the screen.
    for (int y = 100; y < 700; y += 20)
        for (int x = 100; x < 1200; x += 20) {
            move(x, y);
            const StarsystemMarker* hovered = controller->getHoveredMarker();
            // ASSERT stops at the first bad position instead of reporting up to 1650 of them.
            ASSERT_TRUE(!hovered || hovered->getUnitId() != 4) << x << ", " << y;
            ASSERT_NE(controller->getHighlightedStarlane(), broken) << x << ", " << y;
        }
    EXPECT_FALSE(panel().getStarsystemLabel(galaxy->getStarsystem(4))->isVisible());
    EXPECT_FALSE(panel().getStarlaneLabel(broken)->isVisible());
    // The counterpart: labels are shown in this mode, so the two hidden ones above are hidden
    // because of the broken position.
    EXPECT_TRUE(panel().getStarsystemLabel(galaxy->getStarsystem(1))->isVisible());
    // A box over the whole map takes the sound systems only.
    move(5, 5);
    // Pressed in an empty corner, so the drag draws a selection box instead of moving a system or
    // starting from one.
    press(LEFT);
    drag(6, 6);
    drag(1275, 715);
    release(LEFT);
    // Three of the four systems; the one without a valid position cannot be inside any box.
    EXPECT_EQ(controller->getSelected().size(), 3u);
}

TEST_F(GalaxyMapEditorTest, AtTheIdCapsNoSystemAndNoLaneIsMadeAndALineSaysSo)
{
    three();
    open();
    const std::pair<int, int> empty = pixelOf(Ogre::Vector3(100.0f, 0.0f, 150.0f));
    move(empty.first, empty.second);

    // One past the last valid id, so the next lane would be the first without one.
    GalaxyData::nextStarlaneId = Starlane::MAX_ID + 1;
    EXPECT_EQ(controller->createStarlane(1, 2), nullptr);
    EXPECT_TRUE(logHas("no lane id left"));
    // Back to a usable id, so that the refusals further down can come only from the unit ids.
    GalaxyData::nextStarlaneId = 5;

    // A sun needs ids for what is generated with it, a lane two for its gates: past the readers' cap an id
    // would not survive a save.
    SpaceUnitIDManager::raiseLastUsedID(SpaceUnit::MAX_FILE_ID - 1);
    // Only the id MAX_FILE_ID itself is left, which is too few for a new sun.
    key("A");
    EXPECT_EQ(galaxy->getStarsystems().size(), 3u);
    EXPECT_TRUE(logHas("no unit id left"));
    // The single id left would serve one gate, but a lane needs two, so it must be refused before
    // anything is made.
    EXPECT_EQ(controller->createStarlane(1, 2), nullptr);
    EXPECT_TRUE(galaxy->getStarlanes().empty());
    // No system may keep a lone gate from the refused lane.
    for (Starsystem* system : galaxy->getStarsystems())
        EXPECT_TRUE(system->stargates.empty());
}

TEST_F(GalaxyMapEditorTest, ADeletedLaneOrSystemLeavesNoGateOfItsLanesInTheSavedGalaxy)
{
    three();
    open();
    // Ids are kept instead of pointers because two of the three lanes are deleted before they are
    // looked up in the file.
    const int32_t kept = controller->createStarlane(2, 3)->id;
    const int32_t gone = controller->createStarlane(1, 2)->id;
    const int32_t alsoGone = controller->createStarlane(1, 3)->id;
    // One lane is deleted directly, and the other goes with system 1 below, so both ways of
    // removal are checked in the same save.
    controller->deleteStarlane(galaxy->getStarlane(gone));
    hover(1);
    key("DEL");
    ASSERT_EQ(galaxy->getStarsystem(1), nullptr);

    const std::filesystem::path before = std::filesystem::current_path();
    // The request's name is relative and the file is read back from the profile folder, so the
    // working folder is switched there for the write.
    std::filesystem::current_path(profile.path());
    SaveGameRequest request;
    request.gameData = &data;
    request.name = "edited";
    const bool written = writeSaveGameAt(request);
    // Restored before the assertion, so a failed write does not leave the process in the profile
    // folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(written);
    const std::string text = readTextFile(profile.path() + "/edited.xml");
    ASSERT_FALSE(text.empty());
    // Counts how often the lane's id appears as a gate's starlaneID in the saved text: two for an
    // intact lane, none for a deleted one.
    auto gates = [&text](int32_t lane) {
        const std::string tag = "<starlaneID>" + std::to_string(lane) + "</starlaneID>";
        int count = 0;
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(gates(kept), 2);
    EXPECT_EQ(gates(gone), 0);
    EXPECT_EQ(gates(alsoGone), 0);
    // The galaxy in memory must agree with the file.
    EXPECT_EQ(gatesOfLane(kept), 2);
}

TEST_F(GalaxyMapEditorTest, AFactionMarkerIsTheTintedOwnerIconAndTheFactionId)
{
    three();
    open();
    hover(2);
    key("NUMBER_1");
    Panel* marker = panel().getFactionMarker(1);
    ASSERT_NE(marker, nullptr);
    // The icon checked below is 16 by 16 and takes half of this width, which leaves 16 pixels for
    // the id.
    EXPECT_EQ(marker->getOuterSize(), std::make_pair(32, 16));
    // The children carry the faction id at the end of their names, which keeps the markers of
    // different factions apart.
    auto* icon = dynamic_cast<Panel*>(marker->findChild("GalaxyMap/FactionHomeSystemIcon_1", false));
    auto* id = dynamic_cast<TextArea*>(marker->findChild("GalaxyMap/Panel_FactionID_1", false));
    ASSERT_TRUE(icon && id);
    ASSERT_NE(icon->getTextureInfo(), nullptr);
    EXPECT_EQ(icon->getTextureInfo()->id, "GalaxyMap/OwnerIcon");
    // The tint is the faction's primary team colour, so the same texture serves each faction.
    EXPECT_EQ(icon->getColour(), data.getFaction(1)->getPrimaryTeamColor());
    EXPECT_EQ(icon->getOuterSize(), std::make_pair(16, 16));
    EXPECT_EQ(id->getSourceText(), L"1");
    // A second home for the same faction moves the one marker.
    hover(3);
    key("NUMBER_1");
    // Still one marker for each faction; the second home must not add a third.
    EXPECT_EQ(panel().factionMarkerCount(), 2u);
    const std::pair<int, int> p3 = pixelOfSystem(3);
    // Read through the pointer taken before the move, so the same panel was shifted and not
    // replaced.
    EXPECT_EQ(marker->getOffsetPosition(), std::make_pair(p3.first + 16, p3.second - 24));
}

TEST_F(GalaxyMapEditorTest, TheMapsLaneHookTakesTheLabelAndDoesNothingWithoutAPanel)
{
    three();
    Starlane* lane = addLane(*galaxy, 1, 2);
    open();
    ASSERT_NE(panel().getStarlaneLabel(lane), nullptr);
    // Called on the scene and not on the panel, so the label can go only if the scene passes the
    // removal on.
    scene->clearStarlaneLine(lane);
    EXPECT_EQ(panel().getStarlaneLabel(lane), nullptr);
    controller->destroyPanel();
    // The same call with the panel gone; it must return without touching it.
    scene->clearStarlaneLine(lane);
    EXPECT_EQ(controller->getEditorPanel(), nullptr);
}

TEST_F(GalaxyMapEditorTest, LabelsAndMarkersLeaveThePointerToTheMapAndTheGroupNameBoxKeepsIt)
{
    three();
    addLane(*galaxy, 1, 2);
    auto* group = new StarsystemGroup(L"Rim");
    group->addStarsystem(galaxy->getStarsystem(3));
    group->updateCenter(galaxy->getStarsystemMap());
    galaxy->addStarsystemGroup(group);
    open();
    ASSERT_TRUE(gui->show("EditorScenes"));
    // Gives faction 0 a home, so that its marker is on screen when the pointer is placed over it.
    hover(1);
    key("NUMBER_0");
    controller->setEditMode(GalaxyMapEditorController::MODE_STARLANES);
    panel().layoutFactionMarkers();
    // Puts the pointer at the centre of the panel's rectangle and returns whether the GUI kept the
    // event; false means it goes on to the map.
    auto overIt = [this](const Panel* shown) {
        const GuiRect rect = shown->getScreenRect();
        mouse.x = rect.x + rect.w / 2;
        mouse.y = rect.y + rect.h / 2;
        MouseMessage event(&mouse, 0, &keyboard, 1);
        return gui->filterMouseEvent(event);
    };
    const StarsystemInfoPanel* label = panel().getStarsystemLabel(galaxy->getStarsystem(2));
    // A hidden label would let the event through anyway, so it has to be visible for the check to
    // count.
    ASSERT_TRUE(label->isVisible());
    EXPECT_FALSE(overIt(label->getNameLabel()));
    EXPECT_FALSE(overIt(panel().getStarlaneLabel(galaxy->getStarlanes().begin()->second)));
    EXPECT_FALSE(overIt(panel().getFactionMarker(0)));
    controller->setEditMode(GalaxyMapEditorController::MODE_GROUPS);
    ASSERT_TRUE(panel().getGroupLabel(group)->isVisible());
    // The name box can be edited, so it must take the pointer. This also shows that the GUI does
    // catch events in this setup, which gives the false results above their meaning.
    EXPECT_TRUE(overIt(panel().getGroupLabel(group)->getTextBox()));
}

TEST_F(GalaxyMapEditorTest, TheGalaxySizeSliderRescalesTheBackgroundOnlyOfTheShownMap)
{
    // Provided before open(), because the background node is built from this mesh when the map is
    // built.
    provideSpiralMesh();
    open();
    ASSERT_TRUE(manager()->hasSceneNode("BakgroundNebukarEntityNode"));
    Ogre::SceneNode* node = manager()->getSceneNode("BakgroundNebukarEntityNode");
    // The starting scale, needed below to tell an untouched background from a rescaled one.
    ASSERT_EQ(node->getScale(), Ogre::Vector3(10.0f));
    // The screen manager owns the screen, as it owns the game's.
    auto* editor = new Editor(gui, gui->getOverlay("Editor"));
    // Borrowed from the fixture; it is cleared at the end so that the editor never treats it as
    // its own.
    editor->mGameData = &data;
    EditorHost host;
    ScreenHost::set(&host);
    Slider* slider = gui->getSlider("Editor/GalaxySize/Slider");
    ASSERT_NE(slider, nullptr);
    // Calls the handler directly with the value, without moving the slider's own knob.
    auto slide = [&](float value) {
        SliderEvent event(slider, value);
        editor->onSliderChanged(event);
    };
    // Another view on screen: the galaxy grows, the map's background waits for its next build.
    slide(0.5f);
    // The radius is the slider value times 5000, here 0.5 * 5000.
    EXPECT_FLOAT_EQ(galaxy->galaxyRadius, 2500.0f);
    // The host names no current scene yet, so the node keeps its 10, where a radius of 2500 would
    // make it 25.
    EXPECT_EQ(node->getScale(), Ogre::Vector3(10.0f));
    // The map on screen follows each move, larger and smaller.
    host.currentScene = scene.get();
    slide(1.0f);
    EXPECT_FLOAT_EQ(galaxy->galaxyRadius, 5000.0f);
    // The scale is the radius divided by 100: 5000 gives 50 here, and 500 gives 5 below.
    EXPECT_EQ(node->getScale(), Ogre::Vector3(50.0f));
    slide(0.1f);
    EXPECT_FLOAT_EQ(galaxy->galaxyRadius, 500.0f);
    EXPECT_EQ(node->getScale(), Ogre::Vector3(5.0f));
    // A broken value changes neither.
    slide(std::numeric_limits<float>::quiet_NaN());
    // NaN must be turned away before the multiplication, or both the radius and the node's scale
    // would become NaN.
    EXPECT_FLOAT_EQ(galaxy->galaxyRadius, 500.0f);
    EXPECT_EQ(node->getScale(), Ogre::Vector3(5.0f));
    // The host is a local variable, so it is unhooked before it goes out of scope.
    ScreenHost::set(nullptr);
    editor->mGameData = nullptr;
}

} // namespace
