// Sliding panels: growth and duration, the click cycle with its events, closeable, silent opening from
// code, loader forms and copies, with the real animator stepping the slides.
#include "PanelsTestSupport.h"

#include "gui/SlidingPanel.h"

namespace {

std::string slot(const std::string& tag, const std::string& inner) { return "<" + tag + ">" + inner + "</" + tag + ">"; }

std::string panel(const std::string& id, int w, int h)
{
    return "<panel><id>" + id + "</id><name>" + id + "</name><size width='" + std::to_string(w) + "' height='" +
           std::to_string(h) + "'/></panel>";
}

std::string reference(const std::string& id) { return "<templateReference><id>" + id + "</id></templateReference>"; }

}  // namespace

class SlidingPanelTest : public PanelsTest {
protected:
    void SetUp() override
    {
        // The fixture puts one panel, "Big", into the "Gui/Templates" resources. At 260 x 340 it
        // is 60 wider and 300 taller than the 200 x 40 panel that load() builds, and the growth,
        // duration and offset checks below all rest on these two differences.
        PanelsTest::SetUp();
        auto* big = new Panel("Big", "Big", GuiRect{0, 0, 260, 340}, nullptr);
        // The child carries a full path as its id, so a test can look it up in the element
        // registry after the template has been placed.
        big->add(new Panel("SlidingPanel/Finances/Big/TaxrateShift/Slider", "Slider", GuiRect{0, 0, 50, 10}, nullptr));
        ResourceMananger::getSingleton()->addResource<Panel>("Gui/Templates", "Big", big);
    }
    // Builds the XML with a small panel of the sliding panel's own size, then the resized slot,
    // then the extra keys. Passing an empty string for the resized slot leaves it out altogether.
    // The listener is attached after reading, so the event log holds nothing from the loading
    // itself, and a failed read comes back as null for the caller to assert on.
    SlidingPanel* load(const std::string& extra, const std::string& resized = slot("resizedPanel", reference("Big")))
    {
        auto* made = read<SlidingPanel>("<slidingPanel><id>Slide</id><name>Slide</name><size width='200' height='40'/>"
                                        "<actionCommand>cmd_slide</actionCommand>" +
                                        slot("smallPanel", panel("SmallContent", 200, 40)) + resized + extra +
                                        "</slidingPanel>");
        if (made)
            made->addActionListener(&events);
        return made;
    }
    // Steps the animator in 0.1 s frames until the run of that name has ended (it reports its name then).
    void finish(SlidingPanel* sliding, const std::string& name)
    {
        GuiAnimator* animator = GuiAnimator::getSingleton();
        // The run must exist already, otherwise the loop would be skipped and a slide that never
        // started would pass as ended. A fatal assert in a helper leaves just the helper, so the
        // calling test still goes on to its next line.
        ASSERT_NE(animator->findRunning(name, sliding), nullptr) << name;
        // The 100 frames are a limit of 10 s against slides of 0.3 s or less, so a run that never
        // ends fails the assert below instead of hanging the test.
        for (int frame = 0; frame < 100 && animator->findRunning(name, sliding); ++frame)
            animator->update(0.1f);
        ASSERT_EQ(animator->findRunning(name, sliding), nullptr) << name;
    }
    size_t runningCount() const { return GuiAnimator::getSingleton()->runningCount(); }

    EventLog events;
};

TEST_F(SlidingPanelTest, GrowthAndDurationFollowTheResizedPanel)
{
    SlidingPanel* sliding = load("");
    ASSERT_NE(sliding, nullptr);
    // Growth is the resized panel's size less the sliding panel's own: 260 - 200 = 60 and 340 - 40
    // = 300.
    EXPECT_EQ(sliding->getGrowth(), (Panel::IntPair{60, 300}));
    EXPECT_FLOAT_EQ(sliding->getDuration(), 0.3f);
    EXPECT_EQ(sliding->getTextureInfo(), textureNamed("SlidingPanel/Normal"));
    EXPECT_FALSE(sliding->resizedPanel->isVisible());
    EXPECT_EQ(sliding->getSounds().at(0), "confirmed");
    EXPECT_EQ(sliding->getSounds().at(1), "entered");
    EXPECT_EQ(sliding->getElementType(), 24);
}

TEST_F(SlidingPanelTest, BothPanelsAreChildrenUnderTheirOwnNamesAndTemplateIdsResolve)
{
    SlidingPanel* sliding = load("");
    ASSERT_NE(sliding, nullptr);
    ASSERT_NE(sliding->smallPanel, nullptr);
    ASSERT_NE(sliding->resizedPanel, nullptr);
    // The placed panel does not keep the template's id "Big" but gets one built from the sliding
    // panel's id, while the small panel, defined inline, keeps its own.
    EXPECT_EQ(sliding->resizedPanel->getId(), "Slide/Resized");
    EXPECT_EQ(sliding->findChild("Slide/Resized", false), sliding->resizedPanel);
    EXPECT_EQ(sliding->findChild("SmallContent", false), sliding->smallPanel);
    EXPECT_EQ(elements.count("SlidingPanel/Finances/Big/TaxrateShift/Slider"), 1u);
    // The registered child has to hang under the placed panel, not under the template in the
    // resources.
    EXPECT_EQ(elements.at("SlidingPanel/Finances/Big/TaxrateShift/Slider")->getParent(), sliding->resizedPanel);
    // The template stays for the next user.
    EXPECT_NE(ResourceMananger::getSingleton()->getResource<Panel>("Gui/Templates", "Big"), nullptr);
}

TEST_F(SlidingPanelTest, ClickCycleExpandsThenShrinksWithItsEvents)
{
    SlidingPanel* sliding = load("");
    ASSERT_NE(sliding, nullptr);
    clickOn(sliding);
    // The small content goes at the start of the slide, while the expanded flag and the opened
    // event wait for its end.
    EXPECT_FALSE(sliding->smallPanel->isVisible());
    EXPECT_FALSE(sliding->isExpanded());  // only at the animation's end
    EXPECT_EQ(sliding->getTextureInfo(), textureNamed("SlidingPanel/Highlight"));
    EXPECT_TRUE(events.lines.empty());
    // Growing drives the size offset from nothing to the growth in 0.3 s.
    GuiAnimator::getSingleton()->update(0.15f);
    // Half of the 0.3 s has passed, so the offset is half of the growth: 60 / 2 = 30 and 300 / 2 =
    // 150.
    EXPECT_EQ(sliding->sizeOffset[0], 30);
    EXPECT_EQ(sliding->sizeOffset[1], 150);
    finish(sliding, "SizeIt/Slide");
    // From 0.15 s, frames of 0.1 s lead to 0.25 s and then 0.35 s, past the end of the run. The
    // offset must still stop at exactly 300.
    EXPECT_EQ(sliding->sizeOffset[1], 300);
    EXPECT_TRUE(sliding->isExpanded());
    EXPECT_TRUE(sliding->resizedPanel->isVisible());
    EXPECT_EQ(events.lines, (std::vector<std::string>{"cmd_slidingpanel_opened|Slide|-1"}));

    clickOn(sliding);
    // Shrinking mirrors the growth: the big content is hidden at once and the small one is back
    // when the run has ended.
    EXPECT_FALSE(sliding->resizedPanel->isVisible());
    finish(sliding, "SmallIt/Slide");
    EXPECT_EQ(sliding->sizeOffset[1], 0);
    EXPECT_FALSE(sliding->isExpanded());
    EXPECT_TRUE(sliding->smallPanel->isVisible());
    // The panel's own command comes from the click on the open panel and precedes the closed
    // event. The first click sent no cmd_slide, just the opened event at the end of its slide.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"cmd_slidingpanel_opened|Slide|-1", "cmd_slide|Slide|-1",
                                                      "cmd_slidingpanel_closed|Slide|-1"}));
}

TEST_F(SlidingPanelTest, NotCloseableStaysOpenAndOtherButtonsDoNothing)
{
    SlidingPanel* sliding = load("<closeable>false</closeable>");
    ASSERT_NE(sliding, nullptr);
    const GuiRect rect = sliding->getScreenRect();
    // The point is 10 pixels inside the panel, so the press with the other button does hit it and
    // is ignored because of the button, not the place.
    moveTo(rect.x + 10, rect.y + 10);
    clickWith(1);
    EXPECT_EQ(runningCount(), 0u);
    clickOn(sliding);
    finish(sliding, "SizeIt/Slide");
    clickOn(sliding);
    EXPECT_TRUE(sliding->isExpanded());
    // The second click starts no shrinking run, yet it still sends cmd_slide, as the event list
    // below shows.
    EXPECT_EQ(runningCount(), 0u);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"cmd_slidingpanel_opened|Slide|-1", "cmd_slide|Slide|-1"}));
}

TEST_F(SlidingPanelTest, OpeningFromCodeWithoutNotifyIsSilentBothWays)
{
    SlidingPanel* sliding = load("");
    ASSERT_NE(sliding, nullptr);
    // The argument says whether to notify, not which state to take: false still opens the panel,
    // as the "SizeIt" run shows.
    sliding->setExpanded(false);
    finish(sliding, "SizeIt/Slide");
    sliding->onToggle();
    finish(sliding, "SmallIt/Slide");
    EXPECT_FALSE(sliding->isExpanded());
    EXPECT_TRUE(events.lines.empty());
    // Other names (show and hide animations) change nothing.
    std::string other = "FadeIn";
    // The panel is shrunk at this point, so a foreign name or a null pointer taken for the end of
    // a growth would show as an expanded panel.
    sliding->animationFinished(&other);
    sliding->animationFinished(nullptr);
    EXPECT_FALSE(sliding->isExpanded());
}

TEST_F(SlidingPanelTest, ASmallerOrMissingResizedPanelGivesNoGrowth)
{
    SlidingPanel* smaller = load("", slot("resizedPanel", panel("Tiny", 100, 20)));
    ASSERT_NE(smaller, nullptr);
    // The differences would be 100 - 200 = -100 and 20 - 40 = -20. Both are held at zero, so the
    // panel never shrinks when it opens.
    EXPECT_EQ(smaller->getGrowth(), (Panel::IntPair{0, 0}));
    EXPECT_FLOAT_EQ(smaller->getDuration(), 0.0f);
    // The next load() uses the id "Slide" again, so the first panel is removed and deleted before
    // it.
    root()->removeChild(smaller, true);

    SlidingPanel* without = load("", std::string());
    ASSERT_NE(without, nullptr);
    EXPECT_EQ(without->resizedPanel, nullptr);
    EXPECT_EQ(without->getGrowth(), (Panel::IntPair{0, 0}));
    clickOn(without);
    // Even with nothing to grow, the click starts a run of no length, and its end is what sets the
    // expanded flag.
    finish(without, "SizeIt/Slide");
    EXPECT_TRUE(without->isExpanded());
}

TEST_F(SlidingPanelTest, BadSlotsAreLoggedAndSkipped)
{
    SlidingPanel* sliding = load("", slot("resizedPanel", reference("Nope")));
    ASSERT_NE(sliding, nullptr);
    // A slot that cannot be filled stays null, and the sliding panel itself is still loaded.
    EXPECT_EQ(sliding->resizedPanel, nullptr);
    EXPECT_EQ(logLinesWith("template 'Nope' of 'Slide' unknown or already placed"), 1);
    root()->removeChild(sliding, true);
    sliding = load("", slot("resizedPanel", "<other/>"));
    ASSERT_NE(sliding, nullptr);
    EXPECT_EQ(logLinesWith("neither 'templateReference' nor 'panel' in a slot of 'Slide'"), 1);
}

TEST_F(SlidingPanelTest, ACopyBindsItsOwnPanelsAndADeletedPanelLeavesNoRun)
{
    SlidingPanel* sliding = load("<closeable>false</closeable>");
    ASSERT_NE(sliding, nullptr);
    // The copy is taken in the middle of a slide, so a run aimed at the original exists while both
    // panels live.
    clickOn(sliding);  // sliding now
    std::unique_ptr<Panel> copy(sliding->instantiate("Copy", "Copy"));
    auto* copied = dynamic_cast<SlidingPanel*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_FALSE(copied->closeable);
    ASSERT_NE(copied->resizedPanel, nullptr);
    ASSERT_NE(copied->smallPanel, nullptr);
    // The copy's two pointers must lead to its own children. If they still led to the original's,
    // they would dangle once that was deleted.
    EXPECT_NE(copied->resizedPanel, sliding->resizedPanel);
    EXPECT_EQ(copied->resizedPanel->getParent(), copied);
    EXPECT_EQ(copied->smallPanel->getParent(), copied);
    copy.reset();
    root()->removeChild(sliding, true);
    // The slide had not ended when the original was deleted. A run left in the animator would step
    // a panel that is gone.
    EXPECT_EQ(runningCount(), 0u);
}
