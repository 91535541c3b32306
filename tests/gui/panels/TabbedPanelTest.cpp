// Tabbed panels: tabs added and selected, clicks on tabs, the tab grid, icons, copies and refusals.
#include "PanelsTestSupport.h"

#include "gui/Button.h"
#include "gui/GridLayout.h"
#include "gui/TabbedPanel.h"
#include "gui/TextArea.h"

namespace {

// The extra keys stand between the name and the content panel. The content's id is "Content/" plus
// the tab's name, which is how the tests find it in the element registry.
std::string subPanel(const std::string& name, const std::string& extra = std::string())
{
    return "<subPanel><name>" + name + "</name>" + extra + "<panel><id>Content/" + name + "</id><name>" + name +
           "</name><size width='300' height='150'/></panel></subPanel>";
}

// The extra keys come before the sub panels, so columns and button texture are read ahead of the
// tabs they apply to. A button size of 60 x 24 is set in all cases.
std::string tabbed(const std::string& subPanels, const std::string& extra = std::string())
{
    return "<tabbedPanel><id>Tabs</id><name>Tabs</name><size width='300' height='200'/>"
           "<actionCommand>cmd_tab</actionCommand><buttonSize width='60' height='24'/>" +
           extra + "<subPanels>" + subPanels + "</subPanels></tabbedPanel>";
}

// Looks for the pointer among the direct children, not deeper. The tests use it to tell the shown
// tab from the hidden ones, because a hidden tab is taken out of the tabbed panel and not just
// made invisible.
bool isChildOf(const VardaneContainer* child, const VardaneContainer* parent)
{
    const auto& list = parent->getChildren();
    return std::find(list.begin(), list.end(), child) != list.end();
}

}  // namespace

class TabbedPanelTest : public PanelsTest {
protected:
    // Three tabs in three columns, the last of them shown. The listener is added after reading, so
    // the selections made while loading leave no lines in the event log.
    TabbedPanel* loadThree()
    {
        auto* panel = read<TabbedPanel>(tabbed(subPanel("a") + subPanel("b") + subPanel("c"), "<cols>3</cols>"));
        if (panel)
            panel->addActionListener(&events);
        return panel;
    }

    EventLog events;
};

TEST_F(TabbedPanelTest, AfterLoadingTheLastTabIsShownAndItsButtonToggled)
{
    TabbedPanel* tabs = loadThree();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getCurrentTab(), "c");
    EXPECT_EQ(tabs->getTabCount(), 3u);
    EXPECT_TRUE(isChildOf(tabs->getSubPanel("c"), tabs));
    EXPECT_TRUE(tabs->getSubPanel("c")->isVisible());
    // Hidden tabs are still reached by name through getSubPanel, although they are no children of
    // the tabbed panel.
    for (const char* name : {"a", "b"})
        EXPECT_FALSE(isChildOf(tabs->getSubPanel(name), tabs)) << name;
    EXPECT_EQ(tabs->getTabButton("c")->getState(), Button::TOGGLED);
    EXPECT_EQ(tabs->getTabButton("a")->getState(), Button::NORMAL);
    EXPECT_EQ(tabs->getTabButton("b")->getState(), Button::NORMAL);
    // The button's id is built from the tab's name, apart from the content's id "Content/a".
    EXPECT_EQ(tabs->getTabButton("a")->getId(), "buttons/a");
    // The tab buttons take the panel's sounds, set before the common keys.
    EXPECT_EQ(tabs->getTabButton("a")->getSounds().at(Button::SOUND_CLICKED), "tabbed_panel");
    EXPECT_EQ(tabs->getTabButton("a")->getSounds().at(Button::SOUND_ENTERED), "list_over");
    // Hidden tabs have the shown one's size.
    EXPECT_EQ(tabs->getSubPanel("a")->getOuterSize(), tabs->getSubPanel("c")->getOuterSize());
    // Being detached does not take a tab's content out of the registry: "a" is hidden here and is
    // still found by its id.
    EXPECT_EQ(elements.at("Content/a"), tabs->getSubPanel("a"));
}

TEST_F(TabbedPanelTest, ClickingATabShowsItsPanelAndFiresOnce)
{
    TabbedPanel* tabs = loadThree();
    ASSERT_NE(tabs, nullptr);
    Panel* c = tabs->getSubPanel("c");
    clickOn(tabs->getTabButton("a"));
    EXPECT_EQ(tabs->getCurrentTab(), "a");
    EXPECT_TRUE(isChildOf(tabs->getSubPanel("a"), tabs));
    // The old panel is detached but not deleted, so the pointer taken before the click can still
    // be used.
    EXPECT_FALSE(isChildOf(c, tabs));
    EXPECT_FALSE(c->isVisible());
    // The event names the tab, and its source is the tabbed panel and not the button that was
    // clicked, so a listener needs to know just the one panel.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"cmd_tab|a|-1"}));
    EXPECT_EQ(events.sources, (std::vector<VardaneContainer*>{tabs}));
    EXPECT_TRUE(tabs->getTabButton("a")->isToggled());
    EXPECT_FALSE(tabs->getTabButton("c")->isToggled());
    EXPECT_EQ(tabs->getTabButton("c")->getState(), Button::NORMAL);

    // A click on the shown tab keeps it shown and toggled.
    clickOn(tabs->getTabButton("a"));
    EXPECT_EQ(tabs->getCurrentTab(), "a");
    // A second click could switch a toggle button off and leave a shown tab without its mark. The
    // button has to stay toggled, and the click still sends a second event.
    EXPECT_TRUE(tabs->getTabButton("a")->isToggled());
    EXPECT_EQ(events.lines.size(), 2u);
}

TEST_F(TabbedPanelTest, SelectTabFromCodeIsSilentAndUnknownNamesChangeNothing)
{
    TabbedPanel* tabs = loadThree();
    ASSERT_NE(tabs, nullptr);
    // Selecting from code moves the panel and the toggled button as a click does, but sends no
    // event.
    tabs->selectTab("b");
    EXPECT_EQ(tabs->getCurrentTab(), "b");
    EXPECT_EQ(tabs->getTabButton("b")->getState(), Button::TOGGLED);
    EXPECT_EQ(tabs->getTabButton("c")->getState(), Button::NORMAL);
    tabs->selectTab("zzz");
    // An unknown name must be turned down before the current tab is detached, otherwise the panel
    // would be left with no content at all.
    EXPECT_EQ(tabs->getCurrentTab(), "b");
    EXPECT_TRUE(isChildOf(tabs->getSubPanel("b"), tabs));
    EXPECT_EQ(tabs->getSubPanel("zzz"), nullptr);
    EXPECT_TRUE(events.lines.empty());
    // The name was asked for twice, but only selectTab writes this line. getSubPanel just returns
    // null.
    EXPECT_EQ(logLinesWith("TabbedPanel 'Tabs': no tab 'zzz'"), 1);
}

TEST_F(TabbedPanelTest, ASecondSubPanelOfATakenNameIsRefused)
{
    auto* tabs = read<TabbedPanel>(tabbed(subPanel("a") + subPanel("a") + subPanel("b")));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getTabCount(), 2u);
    // The refused sub panel must not leave a button behind either: three were given, two names are
    // different, so there are two tabs and two buttons.
    EXPECT_EQ(tabs->getTabsPanel()->getChildCount(), 2u);
    EXPECT_EQ(logLinesWith("a second 'subPanel' named 'a' at 'Tabs'"), 1);
    tabs->selectTab("a");
    // Both sub panels named "a" brought content with the id "Content/a". The registry and the tab
    // must still agree on one and the same panel.
    EXPECT_EQ(tabs->getSubPanel("a"), elements.at("Content/a"));
}

TEST_F(TabbedPanelTest, CaptionsIconsAndTheirSizes)
{
    const std::string icon = "<iconTexture>Icon</iconTexture><iconTextureSize width='20' height='10'/>";
    auto* tabs = read<TabbedPanel>(
        tabbed(subPanel("plain") + subPanel("named", "<caption>Finances</caption>") + subPanel("icon", icon)));
    ASSERT_NE(tabs, nullptr);
    // Without a caption key the tab's name is the caption.
    EXPECT_EQ(tabs->getTabButton("plain")->caption, L"plain");
    EXPECT_EQ(tabs->getTabButton("named")->caption, L"Finances");
    Button* withIcon = tabs->getTabButton("icon");
    // With an icon the caption stays empty and does not fall back on the name, so no text is drawn
    // along with the picture.
    EXPECT_EQ(withIcon->caption, L"");
    ASSERT_NE(withIcon->getIcon(), nullptr);
    EXPECT_EQ(withIcon->getIcon()->getTextureInfo(), textureNamed("Icon"));
    EXPECT_EQ(withIcon->iconSize[0], 20);
    EXPECT_EQ(withIcon->iconSize[1], 10);
    EXPECT_EQ(withIcon->iconPosition, 4);
    EXPECT_EQ(tabs->getTabButton("plain")->getCaption()->mHorizontalAlignment, 1);
    EXPECT_EQ(tabs->getTabButton("plain")->getCaption()->mVerticalAlignment, 1);
}

TEST_F(TabbedPanelTest, ThreeColumnsShareTheWidthInTwoRows)
{
    std::string five;
    for (const char* name : {"t1", "t2", "t3", "t4", "t5"})
        five += subPanel(name);
    auto* tabs = read<TabbedPanel>(tabbed(five, "<cols>3</cols>"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getCols(), 3);
    // The tab row takes the full width of 300 and the columns share it, so a button is 300 / 3 =
    // 100 wide in place of the 60 from the XML. The height of 24 is kept.
    EXPECT_EQ(tabs->getTabsPanel()->getSize().first, 300);
    std::set<int> rows;
    for (const char* name : {"t1", "t2", "t3", "t4", "t5"}) {
        Button* button = tabs->getTabButton(name);
        EXPECT_EQ(button->getSize().first, 100) << name;
        EXPECT_EQ(button->getSize().second, 24) << name;
        rows.insert(button->getPosition().second);
    }
    // Five buttons in three columns fill one row with t1 to t3 and put t4 and t5 in a second, so
    // the set holds two different heights.
    EXPECT_EQ(rows.size(), 2u);
    // The fourth button starts the second row and so stands right under the first.
    EXPECT_EQ(tabs->getTabButton("t4")->getPosition().first, tabs->getTabButton("t1")->getPosition().first);
}

TEST_F(TabbedPanelTest, AnUnknownButtonTextureKeepsTheOldTextureAndSize)
{
    registerTexture("Wide", 90, 30);
    auto* tabs = read<TabbedPanel>(tabbed(subPanel("a"), "<buttonTexture>Wide</buttonTexture>"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->getButtonTexture(), textureNamed("Wide"));
    // This size differs from the 60 x 24 of the XML and from the 90 x 30 of the texture, so the
    // check below can tell a kept size from one that was set again.
    tabs->setButtonSize(70, 20);
    // A null texture, as an unknown name would give, is ignored as a whole: texture, size and the
    // existing buttons stay as they were.
    tabs->setButtonTexture(nullptr);
    EXPECT_EQ(tabs->getButtonTexture(), textureNamed("Wide"));
    EXPECT_EQ(tabs->getButtonSize(), (Panel::IntPair{70, 20}));
    EXPECT_EQ(tabs->getTabButton("a")->getTextureInfo(), textureNamed("Wide"));
    // A known texture replaces the size set by hand with its own and is passed on to the buttons
    // that exist already.
    tabs->setButtonTexture(textureNamed("Tab"));
    EXPECT_EQ(tabs->getButtonSize(), (Panel::IntPair{32, 32}));
    EXPECT_EQ(tabs->getTabButton("a")->getTextureInfo(), textureNamed("Tab"));
}

TEST_F(TabbedPanelTest, ACopyHasTheTabButtonsButNoTabs)
{
    TabbedPanel* tabs = loadThree();
    ASSERT_NE(tabs, nullptr);
    // The copy has no parent, so the unique_ptr owns it.
    std::unique_ptr<Panel> copy(tabs->instantiate("Copy", "Copy"));
    auto* copied = dynamic_cast<TabbedPanel*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->getTabsPanel(), nullptr);
    EXPECT_NE(copied->getTabsPanel(), tabs->getTabsPanel());
    // The three buttons come along as children of the copied tab row, but the copy's list of tabs
    // is empty. Code that copies a tabbed panel cannot count on finding the tabs in it.
    EXPECT_EQ(copied->getTabsPanel()->getChildCount(), 3u);
    EXPECT_EQ(copied->getTabCount(), 0u);
    EXPECT_EQ(copied->getSounds().at(0), "tabbed_panel");
    EXPECT_EQ(copied->getElementType(), 5);
}

// Two of the three tabs are detached when the panel is deleted, so the deletion of its children
// does not reach them. The tabbed panel has to delete them itself, and must not delete the shown
// one, which is a child, a second time.
TEST_F(TabbedPanelTest, DetachedSubPanelsGoWithTheTabbedPanel)
{
    TabbedPanel* tabs = loadThree();
    ASSERT_NE(tabs, nullptr);
    // The sanitizer build shows a leak or a double delete here.
    root()->removeChild(tabs, true);
    SUCCEED();
}

// Elements added to a hidden tab in a batch that lays nothing out (as the ship designer fills every component
// tab on each show) are laid out when that tab is shown, not left on top of each other where they were added.
TEST_F(TabbedPanelTest, AShownTabLaysOutWhatWasAddedWhileItWasHidden)
{
    // Three fixed cells of 50 x 50 without spacing make the expected places easy to work out: 0,
    // 50 and 100 in the first row.
    const std::string grid = "<subPanel><name>a</name><panel><id>Content/a</id><name>a</name>"
                             "<size width='300' height='150'/><gridLayout><cols>3</cols><spacing>0</spacing>"
                             "<cellSize width='50' height='50'/><cellBehaviour>fixed</cellBehaviour></gridLayout>"
                             "</panel></subPanel>";
    auto* tabs = read<TabbedPanel>(tabbed(grid + subPanel("b"), "<cols>2</cols>"));
    ASSERT_NE(tabs, nullptr);
    // The rest only means something if "a" is hidden, which it is because the last tab loaded is
    // the one shown.
    ASSERT_EQ(tabs->getCurrentTab(), "b");
    Panel* hidden = tabs->getSubPanel("a");
    std::vector<Panel*> added;
    // While bulk loading is on, adding an element does not lay out its container.
    GuiManager::getSingleton()->setBulkLoading(true);
    for (int i = 0; i < 2; ++i) {
        added.push_back(new Panel("item" + std::to_string(i), "item" + std::to_string(i), GuiRect{0, 0, 40, 40}, nullptr));
        hidden->add(added.back());
    }
    GuiManager::getSingleton()->setBulkLoading(false);
    tabs->validateTree();  // what a layout of the tree reaches: the shown tab only
    // Both items still lie at the origin, where they were created. Had they been laid out already,
    // the check after the click would prove nothing.
    ASSERT_EQ(added[1]->getPosition(), (Panel::IntPair{0, 0}));
    clickOn(tabs->getTabButton("a"));
    EXPECT_EQ(added[0]->getPosition(), (Panel::IntPair{0, 0}));
    // The second item belongs in the second column, at 1 * 50 = 50.
    EXPECT_EQ(added[1]->getPosition(), (Panel::IntPair{50, 0}));
    // From code too.
    auto* third = new Panel("item2", "item2", GuiRect{0, 0, 40, 40}, nullptr);
    // The tab has to be hidden again before the third item is added, so that showing it is once
    // more what brings the layout.
    tabs->selectTab("b");
    GuiManager::getSingleton()->setBulkLoading(true);
    hidden->add(third);
    GuiManager::getSingleton()->setBulkLoading(false);
    tabs->selectTab("a");
    // The third column starts at 2 * 50 = 100, so selectTab lays the tab out just as a click does.
    EXPECT_EQ(third->getPosition(), (Panel::IntPair{100, 0}));
}
