// The fleet manager on the shipped GUI file, without a window: a local faction with ships (two of one name)
// and another faction's ship; fleets and groups made through the dialogs' own buttons, rows removed through
// the lists' remove buttons, ships dropped on the group detail list as the drag and drop hands them over,
// and a new match after the screen's reset.
#include "ScreensFixture.h"

#include <memory>

#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gamedata/SpaceUnitType.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/MessageDialog.h"
#include "gui/Panel.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "screens/FleetManagerControl.h"
#include "ships/Fleetmanager.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipFleet.h"
#include "ships/SpaceshipGroup.h"

namespace {

// Drives the fleet manager screen as a player would and checks the faction's data beside the
// widgets that show it. Command texts go to the screen's action handler, which opens a dialog. The
// dialog's button then makes, refuses or deletes the fleet or group. Dropped ships go to the group
// detail list, whose changes set a dirty flag and reach the rows at the next update. A test calls
// open() before it makes fleets, because the screen has no fleet manager to work on after a reset,
// and a group needs a selected fleet.
class FleetManagerTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the lines below would go on with a gui that may not have been built.
        if (HasFatalFailure())
            return;
        setGroupsInFleet(3);
        own = addFaction(1, L"Us", 0);
        other = addFaction(2, L"Them", 1);
        screen = new FleetManagerControl(gui, gui->getOverlay("FleetManager"));
        screen->init();
    }

    // The globals go here as well, so that the limit written by SetUp doesn't reach the next test.
    // The limit test has already destroyed them by then, which makes this a second call in that
    // test.
    void TearDown() override
    {
        Globals::destroySingleton();
        ScreensFixture::TearDown();
    }

    static void setGroupsInFleet(float limit)
    {
        Globals::getSingleton()->setNumberForTest("basic", "fleetmanagement", "groupsInFleet", limit);
    }

    // The name is set before the ship is added to the data. No test deletes a ship made here; only
    // the editor test deletes its ship, which it never adds to the data.
    Spaceship* addShip(int32_t id, const std::wstring& name, Faction* faction)
    {
        auto* ship = new Spaceship(id, SPACEUNIT_SPACESHIP, faction->id, 7, Ogre::Vector3::ZERO, nullptr);
        ship->name = name;
        EXPECT_TRUE(data.addSpaceUnit(ship, false));
        return ship;
    }

    void open() { ScreenManager::getSingleton()->showScreen("FleetManager"); }

    // The dialog's own button, as a click reaches it.
    static void answer(MessageDialog* dialog, const std::string& button)
    {
        // ASSERT_NE leaves only this helper, so after a missing dialog or button the calling test
        // still goes on with its next line.
        ASSERT_NE(dialog, nullptr);
        Button* pressed = dialog->getButton(button);
        ASSERT_NE(pressed, nullptr) << button;
        pressed->click();
    }

    void command(const std::string& text)
    {
        ActionEvent event(text, -1, nullptr, std::string(), std::wstring());
        screen->handleAction(event);
    }

    // The result is a lookup by name after the dialog was answered, not proof that a fleet was
    // made: with a name already taken it gives the earlier fleet. Tests that expect a refusal
    // therefore count the fleets.
    SpaceshipFleet* makeFleet(const std::wstring& name)
    {
        command("CreateNewFleet");
        screen->getNewFleetDialog()->setInputText(name);
        answer(screen->getNewFleetDialog(), "OK");
        return screen->getFleetmanager()->findFleetByName(name);
    }

    // Looks only in the selected fleet and gives null when none is selected. As with fleets, a
    // refused duplicate name returns the group that already had it.
    SpaceshipGroup* makeGroup(const std::wstring& name)
    {
        command("CreateNewGroup");
        screen->getNewGroupDialog()->setInputText(name);
        answer(screen->getNewGroupDialog(), "OK");
        return screen->getSelectedFleet() ? screen->getSelectedFleet()->findGroupByName(name) : nullptr;
    }

    // The remove button of the list's row, as the list reports it.
    static void removeRow(List* list, const std::string& rowName)
    {
        // The row is addressed by its name, which is the decimal id of the fleet, group or ship it
        // stands for, for instance "101" for ship 101.
        ActionEvent press(rowName, -1, nullptr, "remove", std::wstring());
        list->handleAction(press);
    }

    // A missing list counts as 0 rows, so a check for 0 says nothing about whether the list
    // exists. The overlay test checks that.
    static size_t rowCount(List* list) { return list ? list->getRows().size() : 0; }

    // A ship row's drag image dropped on the group detail list; true when the list consumed it.
    bool drop(const std::string& rowName)
    {
        // The panel's name is what tells the list which ship was dropped. The unique_ptr deletes
        // the panel when the list has not given it a parent; once it has one, keeping it here
        // would delete it twice.
        auto dragged = std::make_unique<Panel>(rowName, rowName);
        GameMessage release(1);
        const bool consumed = screen->getGroupDetailList()->elementDropped(dragged.get(), release, {0, 0});
        // A consumed drop leaves the image to the drag and drop, which deletes it.
        if (dragged->getParent())
            dragged.release();
        return consumed;
    }

    // Counts direct children of the glass pane that are still visible. An answered dialog is no
    // longer counted, even before processRemovals() has run.
    int visibleGlassDialogs(const std::string& name) const
    {
        int count = 0;
        for (VardaneContainer* child : gui->getOverlay("GlassPane")->getContentPanel()->getChildren())
            if (child->getName() == name && child->isVisible())
                ++count;
        return count;
    }

    Faction* own = nullptr;
    Faction* other = nullptr;
    FleetManagerControl* screen = nullptr;
};

TEST_F(FleetManagerTest, TheOverlayGivesTheScreenItsListsButtonsAndDialogs)
{
    EXPECT_NE(screen->getFleetList(), nullptr);
    EXPECT_NE(screen->getGroupList(), nullptr);
    EXPECT_NE(screen->getGroupDetailList(), nullptr);
    EXPECT_NE(screen->getShipRows(), nullptr);
    ASSERT_NE(screen->getNewGroupButton(), nullptr);
    EXPECT_EQ(screen->getNewGroupButton()->getSounds().count(Button::SOUND_CLICKED), 0u) << "no click sound";
    EXPECT_EQ(screen->getNewFleetDialog()->getId(), "FleetManagerDialogNewFleet");
    EXPECT_EQ(screen->getDestroyFleetDialog()->getName(), "DialogDestroyFleet");
    EXPECT_EQ(screen->getNewFleetDialog()->getParent(), gui->getOverlay("FleetManager")->getContentPanel());
    // The screen is registered under its overlay's name without the test doing so. open() and
    // hideScreen() rely on this.
    EXPECT_EQ(ScreenManager::getSingleton()->getScreen("FleetManager"), screen);
}

TEST_F(FleetManagerTest, NewFleetNamesAreRefusedWhenTakenOrEmptyAndCancelChangesNothing)
{
    open();
    ASSERT_NE(makeFleet(L"Alpha"), nullptr);
    struct Case {
        std::wstring name;
        const char* button;
        bool refused;
    };
    // "Beta" is free and not empty, so in the last case only the CANCEL button keeps the fleet
    // from being made, and no message may appear.
    const Case cases[] = {{L"Alpha", "OK", true}, {L"", "OK", true}, {L"Beta", "CANCEL", false}};
    for (const Case& c : cases) {
        command("CreateNewFleet");
        EXPECT_TRUE(screen->getNewFleetDialog()->isVisible());
        screen->getNewFleetDialog()->setInputText(c.name);
        answer(screen->getNewFleetDialog(), c.button);
        EXPECT_FALSE(screen->getNewFleetDialog()->isVisible());
        EXPECT_EQ(own->fleets.size(), 1u) << c.button;
        EXPECT_EQ(screen->getMessageDialog()->isVisible(), c.refused) << c.button;
        // Hides the message of a refused name. Otherwise it would still be visible in the CANCEL
        // case, which expects none.
        screen->getMessageDialog()->setVisible(false, false);
    }
    EXPECT_EQ(rowCount(screen->getFleetList()), 1u);
}

TEST_F(FleetManagerTest, ANewFleetIsListedAndSelectedForItsGroups)
{
    open();
    SpaceshipFleet* fleet = makeFleet(L"Home guard");
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(screen->getSelectedFleet(), fleet);
    ASSERT_EQ(rowCount(screen->getFleetList()), 1u);
    // The row id is the fleet id in decimal; removeRow() in the other tests depends on this form.
    EXPECT_EQ(screen->getFleetList()->getRows()[0]->getId(), std::to_string(fleet->id));
    EXPECT_EQ(text("FleetManager/GroupList/Caption"), L"Home guard");
    EXPECT_TRUE(screen->getNewGroupButton()->isEnabled());
    // The player's words are shown as typed.
    TextArea* caption = gui->getTextArea("FleetManager/GroupList/Caption");
    EXPECT_FALSE(caption->mLocalize);
    EXPECT_TRUE(caption->mPlainText);

    // The overlay's close button.
    command("close_overlay");
    EXPECT_FALSE(active("FleetManager"));
    EXPECT_FALSE(gui->getOverlay("FleetManager")->isVisible());
}

TEST_F(FleetManagerTest, GroupsAreMadeUpToTheLimitOfTheGlobalsAndNoneWithoutThem)
{
    open();
    ASSERT_NE(makeFleet(L"Alpha"), nullptr);
    for (const wchar_t* name : {L"one", L"two", L"three"}) {
        // Checked before each group is made, so with 0, 1 and 2 groups present the button must be
        // enabled. The third group brings the count to the limit of 3 and disables it.
        EXPECT_TRUE(screen->getNewGroupButton()->isEnabled()) << name;
        ASSERT_NE(makeGroup(name), nullptr) << name;
    }
    EXPECT_FALSE(screen->getNewGroupButton()->isEnabled()) << "three groups reach the limit";
    EXPECT_EQ(rowCount(screen->getGroupList()), 3u);
    // The command goes straight to the screen and so passes by the disabled button. makeGroup()
    // then finds the first "one" again, and the unchanged count of 3 shows that no second one was
    // made.
    EXPECT_EQ(makeGroup(L"one"), screen->getSelectedFleet()->findGroupByName(L"one"));
    EXPECT_EQ(screen->getSelectedFleet()->groups.size(), 3u) << "a taken name is refused";
    EXPECT_TRUE(screen->getMessageDialog()->isVisible());

    // The limit is looked up again for the next fleet. Beta has 0 groups, and 0 is not below a
    // limit of 0, so its button stays disabled from the start.
    Globals::destroySingleton();
    ASSERT_NE(makeFleet(L"Beta"), nullptr);
    EXPECT_FALSE(screen->getNewGroupButton()->isEnabled()) << "limit 0 without globals";
}

TEST_F(FleetManagerTest, AFleetAwaitingDeletionIsForgottenOnAnyAnswer)
{
    open();
    SpaceshipFleet* alpha = makeFleet(L"[ok]");
    ASSERT_NE(alpha, nullptr);
    // The id is copied because the fleet is gone after YES and alpha must not be read from then
    // on.
    const int alphaId = alpha->id;
    removeRow(screen->getFleetList(), std::to_string(alphaId));
    EXPECT_EQ(screen->getFleetToDestroy(), alpha);
    EXPECT_TRUE(screen->getDestroyFleetDialog()->isVisible());
    TextArea* question = screen->getDestroyFleetDialog()->getMessageArea();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getSourceText(), L"[destroy_fleet_part1] [ok] [destroy_fleet_part2]")
        << "the keys around the name are translated (none are loaded here); the name is not read for keys";
    EXPECT_FALSE(question->mLocalize);
    answer(screen->getDestroyFleetDialog(), "NO");
    EXPECT_EQ(screen->getFleetToDestroy(), nullptr);
    EXPECT_EQ(own->fleets.count(alphaId), 1u);

    // A second request starts afresh after NO, which cleared the fleet to destroy but left the
    // fleet in the faction.
    removeRow(screen->getFleetList(), std::to_string(alphaId));
    answer(screen->getDestroyFleetDialog(), "YES");
    EXPECT_EQ(screen->getFleetToDestroy(), nullptr);
    EXPECT_EQ(own->fleets.count(alphaId), 0u);
    EXPECT_EQ(screen->getSelectedFleet(), nullptr);
    EXPECT_EQ(rowCount(screen->getFleetList()), 0u);
    EXPECT_FALSE(screen->getNewGroupButton()->isEnabled());
}

TEST_F(FleetManagerTest, AGroupGoesAfterYesAndItsQuestionLeavesTheGlassPaneOnEveryAnswer)
{
    open();
    ASSERT_NE(makeFleet(L"Alpha"), nullptr);
    SpaceshipGroup* group = makeGroup(L"one");
    ASSERT_NE(group, nullptr);
    // NO comes first so that the group is still there for the second round. The group is read only
    // before the answer, since YES removes it.
    for (const char* reply : {"NO", "YES"}) {
        removeRow(screen->getGroupList(), std::to_string(group->id));
        ASSERT_EQ(visibleGlassDialogs("ConfirmDeleteGroup"), 1) << reply;
        auto* question = dynamic_cast<MessageDialog*>(
            gui->getOverlay("GlassPane")->getContentPanel()->findChild("ConfirmDeleteGroup", false));
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getDialogData(), group->id);
        answer(question, reply);
        EXPECT_EQ(visibleGlassDialogs("ConfirmDeleteGroup"), 0) << reply;
        // Takes the answered question out of the glass pane, so that findChild() in the second
        // round meets the new dialog and not the old one.
        gui->processRemovals();
    }
    EXPECT_TRUE(screen->getSelectedFleet()->groups.empty());
    EXPECT_EQ(screen->getSelectedGroup(), nullptr) << "the last group went: none is selected";
    // The detail list is refreshed by the update, not by the answer, so its rows are counted only
    // afterwards.
    screen->update(0.1f);
    EXPECT_EQ(rowCount(screen->getGroupDetailList()), 0u);
}

TEST_F(FleetManagerTest, OwnShipsAreListedOnceEachEvenUnderOneName)
{
    addShip(101, L"Scout", own);
    addShip(102, L"Scout", own);
    addShip(103, L"Anvil", own);
    addShip(201, L"Raider", other);
    open();
    Panel* rows = screen->getShipRows();
    ASSERT_NE(rows, nullptr);
    std::vector<std::string> names;
    for (VardaneContainer* row : rows->getOrderedChildren())
        names.push_back(row->getName());
    // Anvil (103) sorts before the two Scouts, which follow as 101 and 102. Ship 201 is missing
    // because it belongs to the other faction.
    EXPECT_EQ(names, (std::vector<std::string>{"103", "101", "102"})) << "name order, equal names by id";
    Panel* scoutRow = rows->findChild("102", false)->asPanel();
    EXPECT_TRUE(scoutRow->draggable);
    EXPECT_EQ(scoutRow->dragClass, FleetManagerControl::SHIP_DRAG_CLASS);
    auto* label = dynamic_cast<TextArea*>(scoutRow->findChild("Label", false));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getSourceText(), L"Scout");
    EXPECT_FALSE(label->mLocalize);
}

TEST_F(FleetManagerTest, TheSixthShipJoinsTheSeventhIsRefusedAndAMemberChangesNothing)
{
    for (int id = 1; id <= 7; ++id)
        addShip(100 + id, L"Scout", own);
    open();
    ASSERT_NE(makeFleet(L"Alpha"), nullptr);
    SpaceshipGroup* group = makeGroup(L"one");
    ASSERT_NE(group, nullptr);
    for (int id = 1; id <= 6; ++id) {
        EXPECT_TRUE(drop(std::to_string(100 + id)));
        EXPECT_TRUE(screen->areListsDirty());
        // The update brings the rows up to date and clears the dirty flag. Each round thus shows
        // that its own drop set the flag, and the flag is clear before the seventh ship is
        // dropped.
        screen->update(0.1f);
    }
    EXPECT_EQ(group->ships.size(), 6u);
    EXPECT_EQ(rowCount(screen->getGroupDetailList()), 6u);
    EXPECT_EQ(visibleGlassDialogs("MessageDialog"), 0);

    // True means only that the list took the drop, not that the ship joined. The refusal shows in
    // the unchanged count, the message on the glass pane and the lists that stay clean.
    EXPECT_TRUE(drop("107"));
    EXPECT_EQ(group->ships.size(), 6u) << "the seventh is refused";
    EXPECT_EQ(visibleGlassDialogs("MessageDialog"), 1);
    EXPECT_FALSE(screen->areListsDirty());
    auto* message = dynamic_cast<MessageDialog*>(
        gui->getOverlay("GlassPane")->getContentPanel()->findChild("MessageDialog", false));
    ASSERT_NE(message, nullptr);
    answer(message, "OK");
    gui->processRemovals();
    EXPECT_EQ(gui->getOverlay("GlassPane")->getContentPanel()->findChild("MessageDialog", false), nullptr)
        << "the answered message leaves the glass pane";

    // Removing one through its row, then dropping a member again: nothing changes.
    removeRow(screen->getGroupDetailList(), "101");
    EXPECT_EQ(group->ships.size(), 5u);
    // Updates first, so that a flag left by the removal can't be mistaken for one set by the next
    // drop.
    screen->update(0.1f);
    // With 5 ships there is room for a sixth, so it is the membership of 102 and not the limit
    // that keeps the group as it is.
    EXPECT_TRUE(drop("102"));
    EXPECT_FALSE(screen->areListsDirty()) << "a member dropped again";
    EXPECT_EQ(group->ships.size(), 5u);
}

TEST_F(FleetManagerTest, ADroppedRowNameThatIsNoShipIdDoesNothing)
{
    addShip(101, L"Scout", own);
    open();
    ASSERT_NE(makeFleet(L"Alpha"), nullptr);
    SpaceshipGroup* group = makeGroup(L"one");
    ASSERT_NE(group, nullptr);
    // Ship 101 exists, so a lenient parser that skips a space or plus sign, or stops at the "x",
    // would add it and fail the test. 99999999999 doesn't fit 32 bits, and 4242 and -1 are
    // well-formed numbers without a ship.
    for (const char* name : {"101x", " 101", "+101", "", "99999999999", "4242", "-1"}) {
        EXPECT_TRUE(drop(name)) << name;
        EXPECT_FALSE(screen->areListsDirty()) << name;
    }
    EXPECT_TRUE(group->ships.empty());
}

TEST_F(FleetManagerTest, ANewMatchAfterTheResetWorksOnTheNewLocalFaction)
{
    addShip(101, L"Scout", own);
    open();
    ASSERT_NE(makeFleet(L"Alpha"), nullptr);
    ASSERT_NE(makeGroup(L"one"), nullptr);
    ASSERT_TRUE(drop("101"));
    screen->update(0.1f);
    ScreenManager::getSingleton()->hideScreen("FleetManager");
    // Both captions must be filled before the reset, or finding them empty afterwards would prove
    // nothing.
    ASSERT_EQ(text("FleetManager/GroupList/Caption"), L"Alpha");
    ASSERT_EQ(text("FleetManager/GroupDetail/Caption"), L"one");

    // The return to the main menu: the screen is reset and the old match goes.
    screen->reset();
    EXPECT_EQ(screen->getFleetmanager(), nullptr);
    EXPECT_EQ(screen->getSelectedFleet(), nullptr);
    EXPECT_EQ(text("FleetManager/GroupList/Caption"), L"") << "no caption of the old match's fleet";
    EXPECT_EQ(text("FleetManager/GroupDetail/Caption"), L"") << "no caption of the old match's group";
    // The host's pointer is cleared before the faction is removed, so that nothing reads the
    // removed faction through it. The test's own pointer is replaced on the line after the
    // removal.
    host.localFaction = nullptr;
    data.removeFaction(1);
    own = addFaction(3, L"Us again", 0);
    addShip(301, L"Lancer", own);

    open();
    ASSERT_NE(screen->getFleetmanager(), nullptr);
    EXPECT_EQ(screen->getFleetmanager()->faction, own);
    EXPECT_EQ(rowCount(screen->getFleetList()), 0u);
    EXPECT_EQ(text("FleetManager/GroupList/Caption"), L"");
    EXPECT_EQ(text("FleetManager/GroupDetail/Caption"), L"");
    // The name of the old match's fleet is free again, because names are compared within the new
    // faction's fleets.
    ASSERT_NE(makeFleet(L"Alpha"), nullptr);
    EXPECT_EQ(own->fleets.size(), 1u);
    ASSERT_NE(screen->getShipRows()->findChild("301", false), nullptr);
}

TEST_F(FleetManagerTest, TheEditorsFleetmanagerStaysTheEditorsAfterTheReset)
{
    // The tables are declared before the manager that works on them, so they are destroyed after
    // it.
    Fleetmanager::GroupTable groups;
    Fleetmanager::FleetTable fleets;
    Fleetmanager::UnitTable units;
    Fleetmanager editorFleets(groups, fleets, units);
    // The ship belongs to faction 2 while the local faction is 1, yet it must be listed: the
    // editor's list isn't limited to the player's own ships.
    auto* ship = new Spaceship(500, SPACEUNIT_SPACESHIP, 2, 7, Ogre::Vector3::ZERO, nullptr);
    units[500] = ship;
    screen->useEditorFleetmanager(&editorFleets);
    open();
    EXPECT_TRUE(screen->isEditorMode());
    EXPECT_EQ(screen->getFleetmanager(), &editorFleets);
    EXPECT_NE(screen->getShipRows()->findChild("500", false), nullptr) << "every spaceship of the editor's data";
    ScreenManager::getSingleton()->hideScreen("FleetManager");
    screen->reset();
    EXPECT_FALSE(screen->isEditorMode());
    EXPECT_EQ(screen->getFleetmanager(), nullptr);
    // The reset only lets go of the editor's manager. The fleets and the ship stay with the test,
    // which deletes them itself.
    for (auto& entry : fleets)
        delete entry.second;
    delete ship;
}

} // namespace
