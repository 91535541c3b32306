// The GUI file of every kind, read by the GUI manager as the game reads its files: like chains, tabs from
// panels and templates, a sliding panel on a template, consumption bars and an icon-bar template.
#include "../GuiManagerTestSupport.h"
#include "../GuiTestSupport.h"

#include "gui/Button.h"
#include "gui/ConsumptionBar.h"
#include "gui/IconBar.h"
#include "gui/SlidingPanel.h"
#include "gui/TabbedPanel.h"

// Loads one GUI file through the manager's normal start-up and checks what each kind of element
// became. SetUp installs a file loader that answers the request for the start file with the index
// of the test file, and initOverlay then triggers the load. The tests look elements up by id in
// the manager, or fetch templates from the resource manager. Since everything is loaded before a
// test body runs, the tests mostly read state; the icon-bar test also changes a template and
// clones it.
class AllKindsFileTest : public GuiManagerTest {
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        // Has to be installed before initOverlay, which asks for the start file. A request for
        // another file fails at the first comparison and loads nothing.
        manager->setFileLoader([](const std::string& file, GuiLoader::ElementRegistry& elements,
                                  GuiLoader::OverlayRegistry& overlays, ChangeListener* listener, float scale) {
            return file == "gui\\Gui_InitOverlay.xml" &&
                   GuiLoader::loadIndex("gui\\Gui_AllKinds.xml", elements, overlays, listener, scale);
        });
        manager->initOverlay();
    }
    Panel* element(const std::string& id) { return manager->getElement(id); }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it is in place
    // during the whole load.
    GuiLogSandbox sandbox;
};

TEST_F(AllKindsFileTest, EveryLandedKindIsReadWithItsType)
{
    struct Case {
        const char* id;
        int type;
    };
    const Case cases[] = {{"K/Panel", 1},    {"K/First", 3},     {"K/Tabs", 5},       {"K/TextArea", 14},
                          {"K/Slider", 16},  {"K/Surplus", 22},  {"K/IconBar", 23},   {"K/Slide", 24}};
    for (const Case& c : cases) {
        // Names the id in a failure message, since the checks below are the same for each case.
        SCOPED_TRACE(c.id);
        Panel* found = element(c.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getElementType(), c.type);
    }
    // Checked for presence alone, without a type number.
    for (const char* id : {"K/Progress", "K/Scroll", "K/Check"})
        EXPECT_NE(element(id), nullptr) << id;
    EXPECT_EQ(element("K/Panel")->dragClass, 32);
    EXPECT_TRUE(element("K/Panel")->dragCopy);
}

TEST_F(AllKindsFileTest, ALikeChainOfThreeButtonsKeepsTheSourceLookAndReadsOwnActionKeys)
{
    Button* third = manager->getButton("K/Third");
    Button* second = manager->getButton("K/Second");
    ASSERT_NE(third, nullptr);
    ASSERT_NE(second, nullptr);
    // The sound and the caption come from the first button and reach the third through the second.
    EXPECT_EQ(third->getSounds().at(Button::SOUND_CLICKED), "first_click");
    EXPECT_EQ(third->caption, L"First");
    EXPECT_EQ(third->getSize(), (Panel::IntPair{80, 30}));
    EXPECT_EQ(third->mActionCommand, "cmd_third");
    // The action command is not passed down the chain: Second falls back to its own id, while
    // Third has the command "cmd_third".
    EXPECT_EQ(second->mActionCommand, "K/Second");
    EXPECT_EQ(third->getPosition(), (Panel::IntPair{0, 80}));
}

TEST_F(AllKindsFileTest, TabsFromPanelsAndATemplate)
{
    TabbedPanel* tabs = manager->getTabbedPanel("K/Tabs");
    ASSERT_NE(tabs, nullptr);
    // K/First was loaded but is no tabbed panel, so the typed lookup gives null.
    EXPECT_EQ(manager->getTabbedPanel("K/First"), nullptr);
    EXPECT_EQ(tabs->getCurrentTab(), "c");
    EXPECT_EQ(tabs->getTabCount(), 3u);
    Panel* fromTemplate = tabs->getSubPanel("b");
    ASSERT_NE(fromTemplate, nullptr);
    // The panel made from the template takes the tab's id, not the template's.
    EXPECT_EQ(fromTemplate->getId(), "b");
    // The inner element keeps its template id in the registry, but it must hang below the tab's
    // panel and not below the stored template.
    EXPECT_EQ(element("AllKinds/TabTemplate/Inner")->getParent(), fromTemplate);
    // Using a template does not use it up; it stays available for further panels.
    EXPECT_NE(ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", "AllKinds/TabTemplate"), nullptr);
    Button* iconTab = tabs->getTabButton("c");
    EXPECT_EQ(iconTab->caption, L"");
    ASSERT_NE(iconTab->getIcon(), nullptr);
    EXPECT_EQ(tabs->getTabButton("a")->getState(), Button::NORMAL);
    // The current tab "c" shows as a toggled button while the button of "a" stays normal.
    EXPECT_EQ(iconTab->getState(), Button::TOGGLED);
    EXPECT_EQ(tabs->mActionCommand, "cmd_tabs");
}

TEST_F(AllKindsFileTest, ASlidingPanelOnATemplate)
{
    auto* sliding = dynamic_cast<SlidingPanel*>(element("K/Slide"));
    ASSERT_NE(sliding, nullptr);
    ASSERT_NE(sliding->resizedPanel, nullptr);
    EXPECT_EQ(sliding->resizedPanel->getId(), "Slide/Resized");
    EXPECT_EQ(sliding->smallPanel, element("K/Slide/SmallContent"));
    EXPECT_EQ(sliding->getGrowth(), (Panel::IntPair{60, 300}));
    // The registered slider has to be the one inside this sliding panel, or changes made through
    // its id would not show.
    EXPECT_EQ(element("AllKinds/Big/TaxrateShift/Slider")->getParent(), sliding->resizedPanel);
    EXPECT_EQ(sliding->getNormalTexture(),
              ResourceMananger::getSingleton()->getResource<GuiTextureInfo>("Gui/Textures", "SlidingPanel/Normal"));
}

TEST_F(AllKindsFileTest, ConsumptionBarsEndWithTheirValues)
{
    auto* surplus = dynamic_cast<ConsumptionBar*>(element("K/Surplus"));
    auto* deficit = dynamic_cast<ConsumptionBar*>(element("K/Deficit"));
    ASSERT_NE(surplus, nullptr);
    ASSERT_NE(deficit, nullptr);
    // Covered 50 and surplus 150 fill 200 pixels together, so a quarter of the bar is covered.
    EXPECT_EQ(surplus->getConsumptionPart()->getSize(), (Panel::IntPair{50, 10}));
    EXPECT_EQ(surplus->getSurplusPart()->getSize().first, 150);
    EXPECT_EQ(deficit->getDeficitPart()->getSize().first, 150);
    EXPECT_EQ(deficit->getDeficitPart()->getColour(), Ogre::ColourValue(1, 0, 0, 1));
}

TEST_F(AllKindsFileTest, TheIconBarTemplateClonedWithValueThree)
{
    auto* icons = dynamic_cast<IconBar*>(ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates",
                                                                                            "AllKinds/Icons"));
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->getChildCount(), 0u);
    // Changes the stored template itself; the value must be set before cloning, because the icons
    // are made for the clone.
    icons->setValue(3);
    // The copy has no parent that would free it, so the test owns it.
    std::unique_ptr<Panel> copy(icons->instantiate("IconCopy", "IconCopy"));
    std::vector<std::string> ids;
    for (VardaneContainer* child : copy->getOrderedChildren())
        ids.push_back(child->getId());
    // Numbering runs on across both kinds: value 3 of 5 places gives lit icons 0 to 2 and shaded
    // ones 3 and 4.
    EXPECT_EQ(ids, (std::vector<std::string>{"IconCopy/Icon0", "IconCopy/Icon1", "IconCopy/Icon2",
                                             "IconCopy/IconShade3", "IconCopy/IconShade4"}));
    // The loaded bar itself has places but no icons.
    EXPECT_EQ(element("K/IconBar")->getChildCount(), 0u);
}
