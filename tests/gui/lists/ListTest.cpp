// Lists: selection, rows and their buttons, current row, remove buttons, removal inside a click, shared
// row names, dropped elements and other players' words.
#include "ListsTestSupport.h"

#include "gui/Button.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/RowListener.h"
#include "gui/TextArea.h"

namespace {

// Removes the row of every "…/Remove" event from inside the click, as a screen does.
struct RemovingListener : ActionListener {
    // Binds to the caller's pointer variable instead of copying it, so that variable must outlive
    // the listener.
    explicit RemovingListener(List*& list) : list(list) {}
    void handleAction(ActionEvent& event) override
    {
        // A plain click on a row sends the bare list id and is ignored here; a remove button adds
        // "/Remove" and puts the row's name in the text.
        if (event.mCommand == list->getId() + "/Remove")
            list->removeRowByName(event.mText);
    }
    List*& list;
};

struct RowLog : RowListener {
    // Keeps bare pointers, without ownership, to compare rows by identity.
    void rowChosen(RowRecord& record) override { rows.push_back(record.row); }
    std::vector<Panel*> rows;
};

struct ConsumeDrops : GuiElementListener {
    // Returning true claims the drop, which keeps the list from making a row of it.
    bool elementDropped(GuiElementEvent&) override { return true; }
};

}  // namespace

// Each test builds one list through `list`, clicks it at heights taken from `rowY` and reads the
// resulting actions from `log`.
class ListTest : public ListsTest {
protected:
    // A 200-wide list at (100, 100); rows are 20 high with 3 pixels between them.
    List* list(bool highlight = false, bool multi = false)
    {
        auto* made = adopt(new List("lst", "lst", true));
        // The height starts at 0 because this list is resizeable and gets its height from its
        // rows.
        made->setBounds(100, 100, 200, 0);
        made->highlightElements = highlight;
        made->multiSelection = multi;
        made->addActionListener(&log);
        return made;
    }
    // Middle of a row: each row takes 20 + 3 = 23 pixels, so row 1 starts at 123 and this gives
    // 133.
    static int rowY(int index) { return 100 + 23 * index + 10; }
    // Also false when no row has that name or the row is not a ListRow, so a false result does not
    // prove that the row exists.
    static bool toggled(List* l, const std::string& name)
    {
        auto* row = dynamic_cast<ListRow*>(l->findItem(name));
        return row && row->isSelected();
    }

    ActionLog log;
};

TEST_F(ListTest, SingleHighlightKeepsOnlyTheLastClickedRowOn)
{
    List* l = list(true);
    l->addItem("A", "A", 7, nullptr);
    l->addItem("B", "B", 8, nullptr);
    clickAt(150, rowY(0));
    clickAt(150, rowY(1));
    EXPECT_FALSE(toggled(l, "A"));
    EXPECT_TRUE(toggled(l, "B"));
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1], (ActionLog::Entry{"lst", 8, "B"}));
    clickAt(150, rowY(1));
    EXPECT_FALSE(toggled(l, "B"));  // the chosen row switches itself off again
    // The current row and the toggle state are separate: B is switched off, yet it stays current.
    EXPECT_EQ(l->getCurrentRow(), l->findItem("B"));
}

TEST_F(ListTest, MultiSelectionTogglesEachRowOnItsOwn)
{
    List* l = list(true, true);
    l->addItem("A", "A", 1, nullptr);
    l->addItem("B", "B", 2, nullptr);
    clickAt(150, rowY(0));
    clickAt(150, rowY(1));
    EXPECT_TRUE(toggled(l, "A"));
    EXPECT_TRUE(toggled(l, "B"));
    EXPECT_EQ(l->getSelectedRows().size(), 2u);
    clickAt(150, rowY(0));
    EXPECT_FALSE(toggled(l, "A"));
    // The set follows the toggles, so switching A off takes it out and leaves B alone.
    EXPECT_EQ(l->getSelectedRows(), (std::set<Panel*>{l->findItem("B")}));
}

TEST_F(ListTest, AResizeableListGrowsWithItsRows)
{
    List* l = list();
    for (const char* name : {"a", "b", "c", "d", "e"})
        l->addItem(name, name, -1, nullptr);
    // The gap is counted after the last row too: 5 * 23 = 115, not 112.
    EXPECT_EQ(l->getSize().second, 115);
    // Positions are relative to the list, so row 4 starts at 4 * 23 = 92.
    EXPECT_EQ(l->getRows()[4]->getPosition().second, 92);
    EXPECT_EQ(l->getRows()[4]->getSize().first, 200);
}

TEST_F(ListTest, TheSelectionButtonComesFromAChildNamedUnderscoreButtonOnly)
{
    List* l = list();
    // A button item whose "_button" child is no button: no selection button at all.
    auto* item = new Button("item", "item");
    item->add(new Panel("_button", "_button"));
    ListRow* none = l->addElementAsRow(item, "none", std::string(), nullptr);
    EXPECT_EQ(none->mButton, nullptr);
    // A plain panel holding a button named "_button": that button.
    auto* holder = new Panel("holder", "holder");
    auto* inner = new Button("_button", "_button");
    holder->add(inner);
    EXPECT_EQ(l->addElementAsRow(holder, "held", std::string(), nullptr)->mButton, inner);
    // Making the row writes the row's name into the button's action command.
    EXPECT_EQ(inner->mActionCommand, "held");
    // Neither: a row without selection, still a row.
    ListRow* bare = l->addElementAsRow(new Panel("bare", "bare"), "bare", std::string(), nullptr);
    EXPECT_EQ(bare->mButton, nullptr);
    EXPECT_EQ(l->getRows().size(), 3u);
}

TEST_F(ListTest, TheCurrentRowFollowsClicksAndFallsBackToTheFirstRow)
{
    List* l = list();
    l->addItem("x", "x", 1, nullptr);
    l->addItem("y", "y", 2, nullptr);
    // With no click yet, the first row counts as current.
    EXPECT_EQ(l->getCurrentRow(), l->findItem("x"));
    clickAt(150, rowY(1));
    EXPECT_EQ(l->getCurrentRow(), l->findItem("y"));
    EXPECT_EQ(l->getCurrentPosition(), 1u);
    // This removes the current row itself, so the list has to drop its pointer to it and fall back
    // to x.
    l->removeRowByName("y");
    EXPECT_EQ(l->getCurrentRow(), l->findItem("x"));
    EXPECT_EQ(l->getSize().second, 23);
    l->clear();
    // Removing by name from an emptied list must do nothing, and the current row must be null
    // rather than a stale pointer.
    l->removeRowByName("x");
    EXPECT_EQ(l->getCurrentRow(), nullptr);
    EXPECT_TRUE(l->getRows().empty());
}

TEST_F(ListTest, ARemoveButtonReportsTheRowAndLeavesItInPlace)
{
    List* l = list();
    ListRow* row = l->createRow(L"Fleet 1", "Remove", "f1", 5, nullptr);
    ASSERT_NE(row->findChild("RemoveButton", false), nullptr);
    // The remove button takes 20 of the list's 200 pixels, which leaves 180 for the row button.
    EXPECT_EQ(row->mButton->getSize().first, 180);
    // The list spans x 100 to 300 and the remove button its last 20 pixels, so 290 hits the
    // button's middle.
    clickAt(290, rowY(0));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0], (ActionLog::Entry{"lst/Remove", 5, "f1"}));
    // The list merely reports the click; taking the row out is left to the listener.
    EXPECT_EQ(l->findItem("f1"), row);
    // An unknown remove texture gives no remove button, but the row button still leaves its room.
    ListRow* other = l->createRow(L"Fleet 2", "missing", "f2", 6, nullptr);
    EXPECT_EQ(other->findChild("RemoveButton", false), nullptr);
    EXPECT_EQ(other->mButton->getSize().first, 180);
}

TEST_F(ListTest, ARowRemovedInsideItsOwnClickGoesAtTheEndOfTheFrame)
{
    List* l = list();
    RemovingListener remover(l);
    l->addActionListener(&remover);
    l->createRow(L"one", "Remove", "one", 1, nullptr);
    l->createRow(L"two", "Remove", "two", 2, nullptr);
    clickAt(290, rowY(0));  // the remove button's click walks on after the row left the list
    EXPECT_EQ(l->findItem("one"), nullptr);
    EXPECT_EQ(l->getRows().size(), 1u);
    // The row has left the list, but its panel waits in the manager's queue so that the running
    // click still works on a live object.
    EXPECT_EQ(manager->getRemovalQueue().size(), 1u);
    manager->processRemovals();
    EXPECT_TRUE(manager->getRemovalQueue().empty());
    // Row "two" has moved up into the first place, so it is now found at index 0.
    clickAt(150, rowY(0));
    EXPECT_EQ(log.entries.back(), (ActionLog::Entry{"lst", 2, "two"}));
}

TEST_F(ListTest, RowsSharingANameAreEachKeptAndRemovedOneByOne)
{
    List* l = list();
    ListRow* first = l->addItem("a", "first", 1, nullptr);
    ListRow* second = l->addItem("a", "second", 2, nullptr);
    EXPECT_EQ(l->getChildCount(), 2u);
    EXPECT_EQ(second->getId(), "a");
    // The rows share their id but get distinct container names, so both can be children of the
    // list at once.
    EXPECT_NE(second->getName(), first->getName());
    // With two rows matching, just the first one goes; the second must survive with its button
    // still working.
    l->removeRowByName("a");
    manager->processRemovals();
    ASSERT_EQ(l->getRows().size(), 1u);
    EXPECT_EQ(l->getRows()[0], second);
    EXPECT_EQ(l->getChildCount(), 1u);
    clickAt(150, rowY(0));
    // The event reports the shared id "a", not the distinct container name.
    EXPECT_EQ(log.entries.back(), (ActionLog::Entry{"lst", 2, "a"}));
    // The container's removal takes exactly the element given.
    ListRow* third = l->addItem("a", "third", 3, nullptr);
    // Row "second" has the same id and stands earlier, so a removal by id would take the wrong
    // row.
    l->removeChild(third, true);
    manager->processRemovals();
    EXPECT_EQ(l->getRows(), (std::vector<Panel*>{second}));
}

TEST_F(ListTest, ADroppedElementBecomesARowWithoutSelection)
{
    List* l = list(true);
    l->addItem("A", "A", 1, nullptr);
    auto* dropped = new Panel("ship_component", "ship_component", GuiRect{0, 0, 50, 20}, texture());
    root()->add(dropped);
    GameMessage event(1);
    EXPECT_TRUE(l->elementDropped(dropped, event, {0, 0}));
    // The list takes the panel over from its former parent, which no longer finds it.
    EXPECT_EQ(dropped->getParent(), l);
    EXPECT_EQ(root()->findChild("ship_component", false), nullptr);
    ASSERT_EQ(l->getRows().size(), 2u);
    // A drop adds a row at the end without moving the current row.
    EXPECT_EQ(l->getCurrentRow(), l->findItem("A"));
    RowLog rows;
    l->addRowListener(&rows);
    clickAt(150, rowY(0));
    EXPECT_EQ(rows.rows, (std::vector<Panel*>{l->findItem("A")}));
    l->selectItemsByName("ship_component");  // no toggle button: nothing to show, nothing breaks
    // The row becomes current even though it has no button that could show a selection.
    EXPECT_EQ(l->getCurrentRow(), dropped);
    // A listener that takes the drop leaves the list as it was.
    ConsumeDrops consume;
    l->addGuiElementListener(&consume);
    auto* refused = new Panel("other", "other");
    // True here means that the drop was dealt with, not that a row was added.
    EXPECT_TRUE(l->elementDropped(refused, event, {0, 0}));
    EXPECT_EQ(l->getRows().size(), 2u);
    l->removeGuiElementListener(&consume);
    // The list did not take this panel and it has no parent, so the test has to free it.
    delete refused;
}

TEST_F(ListTest, OtherPlayersWordsAreShownPlain)
{
    List* l = list();
    ListRow* own = l->addItem("own", "Fleet", -1, nullptr);
    // The last argument marks the text as another player's: it is neither localized nor read as
    // markup, so "#{red}" appears as typed.
    ListRow* peer = l->addItem("peer", "#{red}Fleet", -1, nullptr, true);
    EXPECT_TRUE(own->mButton->getCaption()->mLocalize);
    EXPECT_FALSE(peer->mButton->getCaption()->mLocalize);
    EXPECT_TRUE(peer->mButton->getCaption()->mPlainText);
    EXPECT_EQ(peer->caption, L"#{red}Fleet");
}

TEST_F(ListTest, SelectItemFromCodeFiresNothing)
{
    List* l = list(true);
    l->addItem("A", "A", 1, nullptr);
    l->addItem("B", "B", 2, nullptr);
    // Selecting from code moves the highlight and the current row as a click would, but sends no
    // action to the listeners.
    l->selectItem(l->findItem("B"));
    EXPECT_TRUE(toggled(l, "B"));
    EXPECT_FALSE(toggled(l, "A"));
    EXPECT_EQ(l->getCurrentPosition(), 1u);
    EXPECT_TRUE(log.entries.empty());
}
