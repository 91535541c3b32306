// The fleet tree's row on the shipped GUI: the commands by kind and mouse button, the looks after a leave
// and a second release, the fleet's delete button, and no music for rows built in code.
#include "ScreensFixture.h"

#include <memory>

#include "core/MouseMessage.h"
#include "gui/ActionEvent.h"
#include "gui/ActionListener.h"
#include "gui/Button.h"
#include "gui/GuiTextureInfo.h"
#include "screens/ShipListPanel.h"

namespace {

// Each test drives a ShipListPanel directly with hand-made MouseMessage objects and then inspects
// two outputs: the commands that reach the listener and the id of the texture the panel wears. The
// fixture builds every row with the listener already attached, so the list of fired pairs is
// shared by all rows of one test and grows in firing order. A test that handles several rows has
// to clear that list or expect the sum.
struct RecordingListener : ActionListener {
    // Copies command and value out of the event, so the entries stay readable after the dispatch
    // has ended.
    void handleAction(ActionEvent& event) override { fired.emplace_back(event.mCommand, event.mValue); }
    std::vector<std::pair<std::string, int>> fired;
};

class ShipListPanelTest : public ScreensFixture {
protected:
    std::unique_ptr<ShipListPanel> row(int kind, bool selected = false, bool last = false)
    {
        auto panel = std::make_unique<ShipListPanel>("fleetPanel/4", "fleetPanel/4", kind, selected, last);
        panel->addActionListener(&listener);
        // Clicks on the row itself are expected to fire with the value -1; only the delete button
        // is expected to report this 4.
        panel->mFleetId = 4;
        return panel;
    }

    void release(ShipListPanel& panel, int button)
    {
        MouseMessage message(&input.mouseState, button, &input.keyboardState, 3);
        EXPECT_TRUE(panel.mouseReleased(message));
    }

    // A panel without a texture yields an empty string, so a comparison fails with a readable
    // message instead of dereferencing null.
    static std::string look(const Panel& panel)
    {
        GuiTextureInfo* texture = panel.getTextureInfo();
        return texture ? texture->id : std::string();
    }

    // Rows keep working with this address; as a fixture member it outlives the rows, which are
    // locals of the test bodies.
    RecordingListener listener;
    RecordingReceiver music;
};

TEST_F(ShipListPanelTest, CommandsFollowTheKindAndTheButton)
{
    struct Case {
        int kind;
        const char* rightClick;
        const char* doubleClick;
    };
    const Case cases[] = {
        {ShipListPanel::FLEET, "cmd_shiplist_fleetpanel_right_click", "cmd_shiplist_fleetpanel_double_click"},
        {ShipListPanel::GROUP, "cmd_shiplist_grouppanel_right_click", "cmd_shiplist_grouppanel_double_click"},
        {ShipListPanel::GROUP_SHIP, nullptr, "cmd_shiplist_groupshippanel_double_click"},
        {ShipListPanel::SINGLE_SHIP, "cmd_shiplist_shippanel_right_click", "cmd_shiplist_shippanel_double_click"},
    };
    for (const Case& c : cases) {
        // The listener serves all four rows, so the commands of the previous kind must go before
        // the exact comparison below.
        listener.fired.clear();
        auto panel = row(c.kind);
        release(*panel, 2);
        MouseMessage twice(&input.mouseState, 1, &input.keyboardState, 5);
        EXPECT_TRUE(panel->mouseDoubleClicked(twice));
        // Nothing is added to the expected list for button 3, so any command it fired would break
        // the comparison.
        release(*panel, 3);
        std::vector<std::pair<std::string, int>> expected;
        // Null stands for a silent right click: GROUP_SHIP expects one entry, the double click,
        // while the other kinds expect two.
        if (c.rightClick)
            expected.emplace_back(c.rightClick, -1);
        expected.emplace_back(c.doubleClick, -1);
        EXPECT_EQ(listener.fired, expected) << "kind " << c.kind;
        EXPECT_FALSE(panel->isSelected()) << "the right and the middle button leave the selection";
    }
}

// Walks one row through both states: Green while hovered, Red once selected, and the normal
// texture again after the second release. Hovering must not lose the selection, which is why the
// row is entered and left once more while it is Red.
TEST_F(ShipListPanelTest, TheLeftButtonTogglesAndTheLooksFollowTheSelection)
{
    auto panel = row(ShipListPanel::GROUP_SHIP);
    panel->setNormalTexture("Default/Panel");
    MouseMessage move(&input.mouseState, 0, &input.keyboardState, 1);
    panel->mouseEntered(move);
    EXPECT_EQ(look(*panel), "Green");
    release(*panel, 1);
    EXPECT_EQ(look(*panel), "Red");
    panel->mouseEntered(move);
    panel->mouseExited(move);
    EXPECT_EQ(look(*panel), "Red") << "leaving a selected row restores the selected look";
    release(*panel, 1);
    EXPECT_EQ(look(*panel), "Default/Panel");
    EXPECT_EQ(listener.fired, (std::vector<std::pair<std::string, int>>{{"cmd_shiplist_panel_selected", -1},
                                                                         {"cmd_shiplist_panel_deselected", -1}}));
    // The row is deselected at this point, so the mark itself has to select it, and the count
    // stays at the two commands from the clicks.
    panel->setWarning(true);
    EXPECT_TRUE(panel->isSelected());
    EXPECT_EQ(look(*panel), "Red");
    EXPECT_EQ(listener.fired.size(), 2u) << "the mark fires nothing";
}

TEST_F(ShipListPanelTest, OnlyFleetRowsHaveADeleteButtonAndItCarriesTheFleet)
{
    auto fleet = row(ShipListPanel::FLEET);
    ASSERT_NE(fleet->getDeleteButton(), nullptr);
    fleet->getDeleteButton()->click();
    EXPECT_EQ(listener.fired, (std::vector<std::pair<std::string, int>>{{"cmd_shiplist_del_fleet", 4}}));
    // The temporary row lives until the end of the comparison, so its button pointer is checked
    // while the row still exists.
    for (int kind : {ShipListPanel::GROUP, ShipListPanel::GROUP_SHIP, ShipListPanel::SINGLE_SHIP})
        EXPECT_EQ(row(kind)->getDeleteButton(), nullptr) << kind;
}

TEST_F(ShipListPanelTest, TreeIconsShowTheBranch)
{
    auto middle = row(ShipListPanel::GROUP, false, false);
    // Built as selected, so it must be Red without any click.
    auto last = row(ShipListPanel::GROUP_SHIP, true, true);
    ASSERT_NE(middle->getTreeIcon(), nullptr);
    EXPECT_EQ(look(*middle->getTreeIcon()), "TreeList/MiddleTree");
    EXPECT_EQ(look(*middle->getOpenerIcon()), "TreeList/Button");
    EXPECT_EQ(look(*last->getTreeIcon()), "TreeList/LastTree");
    EXPECT_EQ(look(*last), "Red");
    EXPECT_EQ(row(ShipListPanel::SINGLE_SHIP)->getTreeIcon(), nullptr);
    EXPECT_EQ(row(ShipListPanel::FLEET)->getWestPanel()->getSize(),
              row(ShipListPanel::SINGLE_SHIP)->getWestPanel()->getSize());
}

TEST_F(ShipListPanelTest, RowsBuiltInCodeSendNoMusic)
{
    auto panel = row(ShipListPanel::SINGLE_SHIP);
    panel->getMusicDispatcher().addReceiver(&music, false);
    MouseMessage move(&input.mouseState, 0, &input.keyboardState, 1);
    panel->mouseEntered(move);
    release(*panel, 1);
    EXPECT_TRUE(music.received.empty());
    // The same click that was silent a moment ago now sends exactly one message, which ties the
    // sending to this value and not to the receiver's registration.
    panel->musicImpact = 3;
    release(*panel, 1);
    ASSERT_EQ(music.received.size(), 1u);
    panel->getMusicDispatcher().removeReceiver(&music);
}

} // namespace
