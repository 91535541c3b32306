// The editor's waypoint list panel on the shipped GUI: the lists in table order with the current one
// selected, typed names added once (empty and overlong ones refused), removal by the typed name, choosing a
// list, the ordered toggle, and the moves up and down with their ends.
#include "EditorWorld.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "gui/Button.h"

namespace {

// These tests exercise the waypoint list panel by sending the editor the events its lists, text
// box and buttons would send, then compare the galaxy's waypoint lists with the rows shown. The
// fixture opens the small galaxy before each test, and the helpers build lists directly in that
// galaxy's table. The editor remembers the current list by name and the selected waypoint by
// index, so several cases check what happens when that name or index no longer matches anything.
// Lists created by a helper reach the screen only after a refresh or a handled event.
class EditorWaypointsTest : public EditorTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since opening the galaxy needs the editor it prepares.
        EditorTest::SetUp();
        openSmallGalaxy();
    }
    WaypointLists& lists() { return editor->mGameData->getGalaxy()->getWaypointLists(); }
    // A list of waypoints in the star systems given.
    WaypointList* listWith(const std::string& name, std::initializer_list<int32_t> systems, bool ordered = false)
    {
        // Creating a list does not choose it; tests that need a current list set its name or call
        // chooseList. The name must be one the editor accepts, because the list found under it is
        // used straight away.
        Editor::createWaypointList(lists(), name);
        WaypointList* list = lists().findList(name);
        list->ordered = ordered;
        for (int32_t system : systems) {
            auto* point = new Waypoint();
            point->starsystemID = system;
            list->addWaypoint(point);
        }
        return list;
    }
    void typeName(const std::string& name) { typeInto("Editor/WaypointPanel/WaypointListID", name); }
    // A list is chosen by its name, with -1 as the index; chooseWaypoint does the reverse and
    // passes an index with an empty name.
    void chooseList(const std::string& name)
    {
        ActionEvent event("Editor/WaypointPanel/WaypointLists/List", -1, gui->getList(kLists), name, L"");
        editor->handleCommand(event);
    }
    void chooseWaypoint(int index)
    {
        ActionEvent event("Editor/WaypointPanel/Waypoints/List", index, gui->getList(kPoints), "", L"");
        editor->handleCommand(event);
    }
    // Row ids double as the expected text: the list's name, or the waypoint's position and star
    // system.
    std::vector<std::string> rowNames(const char* list) const
    {
        std::vector<std::string> names;
        for (Panel* row : gui->getList(list)->getRows())
            names.push_back(row->getId());
        return names;
    }
    std::string currentRow(const char* list) const
    {
        Panel* row = gui->getList(list)->getCurrentRow();
        return row ? row->getId() : "<none>";
    }
    Button* ordered() const { return gui->getButton("Editor/WaypointPanel/WaypointsOrdered"); }

    // Each path serves both to look up the list widget and, in the choose helpers, as the event's
    // command.
    static constexpr const char* kLists = "Editor/WaypointPanel/WaypointLists/List";
    static constexpr const char* kPoints = "Editor/WaypointPanel/Waypoints/List";
};

TEST_F(EditorWaypointsTest, RefreshingListsTheTableAndSelectsTheCurrentListWithItsWaypoints)
{
    listWith("alpha", {101});
    listWith("beta", {102, 103});
    editor->mCurrentWaypointList = "beta";
    editor->refreshWaypointLists();
    EXPECT_EQ(rowNames(kLists), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(currentRow(kLists), "beta");
    // Waypoints are numbered from 0 by their place in the list, so system 102 is Waypoint 0 and
    // 103 is Waypoint 1.
    EXPECT_EQ(rowNames(kPoints),
              (std::vector<std::string>{"Waypoint 0, StarsystemID: 102", "Waypoint 1, StarsystemID: 103"}));
    EXPECT_EQ(gui->getList(kPoints)->getRows()[1]->getId(), "Waypoint 1, StarsystemID: 103");
    EXPECT_TRUE(gui->getList(kLists)->highlightElements);
    EXPECT_TRUE(gui->getList(kPoints)->highlightElements);
}

TEST_F(EditorWaypointsTest, TypedNamesAreAddedOnceAndEmptyOrOverlongOnesChangeNothing)
{
    // The list is created as ordered so that adding the same name again would be noticed if it
    // replaced the list or reset its flag.
    WaypointList* patrol = listWith("patrol", {101}, true);
    editor->mCurrentWaypointList = "patrol";
    struct Case {
        std::string name;
        const char* command;
        // The expected total after the case. The cases build on each other: three refusals keep it
        // at 1, then two accepted names bring it to 2 and 3.
        size_t lists;
        const char* current;
    };
    // Both the add button's command and the text box's own command add the typed name. 64 bytes
    // are accepted and 65 refused, and an accepted name becomes the current list.
    const Case cases[] = {
        {"patrol", "AddWaypointList", 1, "patrol"},  // taken: the list and the current one stay
        {"", "WaypointListID", 1, "patrol"},
        {std::string(65, 'x'), "AddWaypointList", 1, "patrol"},
        {std::string(64, 'x'), "WaypointListID", 2, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        {"route \xc3\xa9", "AddWaypointList", 3, "route \xc3\xa9"},
    };
    for (const Case& c : cases) {
        typeName(c.name);
        run({c.command});
        EXPECT_EQ(lists().getLists().size(), c.lists) << c.name;
        EXPECT_EQ(editor->mCurrentWaypointList, c.current) << c.name;
    }
    // Only the overlong name is logged; the empty and the taken one add no such line.
    EXPECT_EQ(logCount("waypoint list name longer than 64 bytes refused"), 1);
    // The same pointer shows that the existing list was kept, not rebuilt under its name.
    EXPECT_EQ(lists().findList("patrol"), patrol);
    EXPECT_TRUE(patrol->ordered);
    EXPECT_FALSE(lists().findList("route \xc3\xa9")->ordered);
    EXPECT_EQ(currentRow(kLists), "route \xc3\xa9");
}

TEST_F(EditorWaypointsTest, RemovalTakesTheTypedListNotTheChosenOne)
{
    listWith("alpha", {101});
    listWith("beta", {102});
    chooseList("alpha");
    // Typed after alpha is chosen, so the text box and the current list disagree when the command
    // runs.
    typeName("beta");
    run({"RemoveWaypointList"});
    EXPECT_EQ(lists().findList("beta"), nullptr);
    ASSERT_NE(lists().findList("alpha"), nullptr);
    EXPECT_EQ(rowNames(kLists), std::vector<std::string>{"alpha"});
    // The current list itself: its name stays, with nothing to show and the toggle off.
    typeName("alpha");
    run({"RemoveWaypointList"});
    // The remembered name now matches no list, which leaves the waypoint rows empty and the toggle
    // disabled.
    EXPECT_EQ(editor->mCurrentWaypointList, "alpha");
    EXPECT_TRUE(rowNames(kPoints).empty());
    EXPECT_FALSE(ordered()->isEnabled());
}

TEST_F(EditorWaypointsTest, TheOrderedToggleIsOffWithoutAListAndShowsAndSetsTheListsFlag)
{
    WaypointList* ordered_ = listWith("ordered", {101}, true);
    editor->refreshWaypointLists();
    // The list exists but none has been chosen, so the toggle has no flag to show.
    EXPECT_FALSE(ordered()->isEnabled());
    run({"WaypointsOrdered"});  // no list: nothing
    chooseList("ordered");
    EXPECT_TRUE(ordered()->isEnabled());
    EXPECT_TRUE(ordered()->isToggled());
    // The button's state is changed first and the event sent afterwards; the handler then carries
    // that state into the current list's flag.
    ordered()->toggle(false);
    ActionEvent event("WaypointsOrdered", -1, ordered(), "", L"");
    editor->handleCommand(event);
    EXPECT_FALSE(ordered_->ordered);
}

TEST_F(EditorWaypointsTest, MovesDownThroughThreeStopAtTheEndsAndAnotherListClearsTheSelection)
{
    WaypointList* route = listWith("route", {1, 2, 3});
    listWith("other", {9});
    // A copy of the original order, against which each later order is compared by pointer.
    const std::vector<Waypoint*> start = route->getWaypoints();
    chooseList("route");
    chooseWaypoint(1);
    EXPECT_EQ(currentRow(kPoints), "Waypoint 1, StarsystemID: 2");
    run({"cmd_waypointDown"});
    EXPECT_EQ(route->getWaypoints(), (std::vector<Waypoint*>{start[0], start[2], start[1]}));
    // The selection follows the moved waypoint from index 1 to 2. Its row keeps system 2 but takes
    // the number of its new place.
    EXPECT_EQ(editor->mSelectedWaypointIndex, 2);
    EXPECT_EQ(currentRow(kPoints), "Waypoint 2, StarsystemID: 2");
    run({"cmd_waypointDown"});  // the last one stays
    EXPECT_EQ(route->getWaypoints(), (std::vector<Waypoint*>{start[0], start[2], start[1]}));
    EXPECT_EQ(editor->mSelectedWaypointIndex, 2);
    // From systems 1, 3, 2 the first move gives 1, 2, 3 and the second 2, 1, 3, so the waypoint
    // that began in the middle ends up first.
    run({"cmd_waypointUp", "cmd_waypointUp"});
    EXPECT_EQ(route->getWaypoints(), (std::vector<Waypoint*>{start[1], start[0], start[2]}));
    EXPECT_EQ(editor->mSelectedWaypointIndex, 0);
    run({"cmd_waypointUp"});  // the first one stays
    EXPECT_EQ(route->getWaypoints(), (std::vector<Waypoint*>{start[1], start[0], start[2]}));
    EXPECT_EQ(editor->mSelectedWaypointIndex, 0);
    // An index past the list moves nothing and selects no row.
    editor->selectWaypoint(5);
    run({"cmd_waypointDown"});
    EXPECT_EQ(route->getWaypoints(), (std::vector<Waypoint*>{start[1], start[0], start[2]}));
    chooseList("other");
    // An index belongs to the list it was chosen in, so changing lists resets it to -1, meaning no
    // selection.
    EXPECT_EQ(editor->mSelectedWaypointIndex, -1);
    EXPECT_EQ(rowNames(kPoints), std::vector<std::string>{"Waypoint 0, StarsystemID: 9"});
}

} // namespace
