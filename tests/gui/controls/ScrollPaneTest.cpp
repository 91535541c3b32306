// Scroll panes: bars by need and behaviour, the wheel, re-layout, the right inset and copies.
#include "ControlsTestSupport.h"

#include "gui/ScrollPane.h"
#include "gui/ScrollbarModel.h"
#include "gui/Slider.h"

namespace {

// Drives a scroll pane by wheel, scrollTo and layout, and reads the outcome from the inner panel's
// y, which runs from 0 at the top to pane height minus content height at the bottom. The fixture
// keeps one bar model for its panes, pane() puts a laid-out pane into the overlay, and wheel()
// sends notches to wherever the mouse is, so a test moves there first. A change of behaviour,
// content size or fixWidth is followed by invalidateLayout before it is checked.
struct PressCount : GuiElementListener {
    bool elementPressed(GuiElementEvent&) override
    {
        ++presses;
        return false;
    }
    int presses = 0;
};

}  // namespace

class ScrollPaneTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // The thickness decides the numbers below: a vertical bar in a 200 wide pane starts at 200
        // - 10 = 190.
        model.thickness = 10;
        model.vScrollbarTexture = model.hScrollbarTexture = atlas(16, 64, 0, 0, 0, 0);
        model.vPusherTexture = model.hPusherTexture = atlas(10, 20, 0, 0, 0, 0);
    }
    // A 200 x 100 pane at (100, 100) showing content of the given height (180 wide).
    ScrollPane* pane(int contentHeight, int vertical = ScrollPane::AUTOMATIC)
    {
        auto* made = adopt(new ScrollPane("pane", "pane"));
        made->setBounds(100, 100, 200, 100);
        made->setScrollbarModel(&model);
        made->verticalBehaviour = vertical;
        made->setInnerPanel(new Panel("inner", "inner", GuiRect{0, 0, 180, contentHeight}, texture()));
        // Laid out last, once the model, behaviour and content that decide about the bars are all
        // set.
        made->invalidateLayout();
        return made;
    }
    int innerY(const ScrollPane& p) const { return p.getInnerPanel()->getPosition().second; }
    void wheel(int notches)
    {
        // One notch down is -120; a positive 120 scrolls back up.
        for (int i = 0; i < notches; ++i)
            input.mouseMoved(0, 0, -120);
    }

    ScrollbarModel model{"model"};
};

TEST_F(ScrollPaneTest, ShortContentHasNoBarAndTheWheelReachesTheChildren)
{
    ScrollPane* p = pane(50);
    ASSERT_NE(p->getVerticalBar(), nullptr);  // made by the first layout, kept detached
    EXPECT_EQ(p->findChild("vscrollbar", false), nullptr);
    PressCount presses;
    p->getInnerPanel()->addGuiElementListener(&presses);
    // Point (150, 120) lies 20 px below the pane's top, so it is over the content even when that
    // is only 50 high.
    moveTo(150, 120);
    wheel(3);
    EXPECT_EQ(innerY(*p), 0);
    press();
    release();
    EXPECT_EQ(presses.presses, 1);
}

TEST_F(ScrollPaneTest, AlwaysShowsTheBarAndScrollsShortContentDown)
{
    ScrollPane* p = pane(50, ScrollPane::ALWAYS);
    EXPECT_NE(p->findChild("vscrollbar", false), nullptr);
    p->scrollTo(0.5f);
    EXPECT_EQ(innerY(*p), 25);  // range 50 - 100 = -50
}

TEST_F(ScrollPaneTest, NeverMakesNoBarAndTheWheelDoesNothing)
{
    ScrollPane* p = pane(400, ScrollPane::NEVER);
    EXPECT_EQ(p->getVerticalBar(), nullptr);
    moveTo(150, 120);
    wheel(2);
    EXPECT_EQ(innerY(*p), 0);
}

TEST_F(ScrollPaneTest, TenNotchesReachTheBottomWhateverTheHeight)
{
    for (int height : {150, 400, 2345}) {
        SCOPED_TRACE(height);
        ScrollPane* p = pane(height);
        moveTo(150, 120);
        wheel(10);
        // The bottom is reached when the content's lower edge meets the pane's: 400 high gives
        // -300, 2345 high gives -2245.
        EXPECT_EQ(innerY(*p), 100 - height);
        EXPECT_FLOAT_EQ(p->getVerticalBar()->getValue(), 1.0f);
        wheel(1);  // no further
        EXPECT_EQ(innerY(*p), 100 - height);
        input.mouseMoved(0, 0, 120);  // one notch up
        // One notch is a tenth of the range, so nine tenths remain: 400 high gives -270. The cast
        // drops the fraction, so 2245 * 0.9 = 2020.5 gives -2020.
        EXPECT_EQ(innerY(*p), static_cast<int>(-(height - 100) * 0.9f));
        root()->removeChild(p, true);
        moveTo(500, 500);
    }
}

TEST_F(ScrollPaneTest, ALayoutScrollsBackToTheTop)
{
    ScrollPane* p = pane(400);
    p->scrollTo(0.7f);
    // Without this check the test would also pass if scrollTo had done nothing.
    ASSERT_LT(innerY(*p), 0);
    p->invalidateLayout();
    EXPECT_EQ(innerY(*p), 0);
    EXPECT_FLOAT_EQ(p->getVerticalBar()->getValue(), 0.0f);
}

TEST_F(ScrollPaneTest, HidingTheBarClearsTheRightInsetForGood)
{
    ScrollPane* p = pane(400);
    // Any value other than 0 would do; it shows that the layout itself clears the inset.
    p->insets[2] = 7;
    p->getInnerPanel()->setSize(180, 50);
    p->invalidateLayout();
    EXPECT_EQ(p->findChild("vscrollbar", false), nullptr);
    EXPECT_EQ(p->insets[2], 0);
    p->getInnerPanel()->setSize(180, 400);
    p->invalidateLayout();
    EXPECT_NE(p->findChild("vscrollbar", false), nullptr);
    // The bar is back, but the 7 is not restored.
    EXPECT_EQ(p->insets[2], 0);
}

TEST_F(ScrollPaneTest, BarsSitAtTheEdgesShortenedByEachOther)
{
    ScrollPane* p = pane(400);
    p->horizontalBehaviour = ScrollPane::ALWAYS;
    p->invalidateLayout();
    const Slider* v = p->getVerticalBar();
    const Slider* h = p->getHorizontalBar();
    // Each bar gives up the other's thickness: 100 - 10 = 90 high here, 200 - 10 = 190 wide below.
    EXPECT_EQ(v->getPosition(), (Panel::IntPair{190, 0}));
    EXPECT_EQ(v->getSize(), (Panel::IntPair{10, 90}));
    EXPECT_EQ(h->getPosition(), (Panel::IntPair{0, 90}));
    EXPECT_EQ(h->getSize(), (Panel::IntPair{190, 10}));
    EXPECT_TRUE(v->clipWithParent);
}

// A fixed-width pane gives the bar's width only to a bar that shows: the content gets the whole width back
// when its bar goes (and when there never is one), and gives it up again when the bar returns.
TEST_F(ScrollPaneTest, AFixedWidthInnerPanelMakesRoomOnlyForAShownBar)
{
    struct Step {
        int contentHeight;
        int vertical;
        bool barShown;
        int innerWidth;
    };
    // The order matters: the bar goes and comes back on the same pane, so a width left over from
    // the step before would be caught. The last step has short content, yet ALWAYS still costs the
    // 10 px.
    const Step steps[] = {{400, ScrollPane::AUTOMATIC, true, 190}, {50, ScrollPane::AUTOMATIC, false, 200},
                          {400, ScrollPane::AUTOMATIC, true, 190}, {50, ScrollPane::ALWAYS, true, 190}};
    ScrollPane* p = pane(400);
    p->fixWidth = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.contentHeight) + " high, behaviour " + std::to_string(step.vertical));
        p->verticalBehaviour = step.vertical;
        // The width is put back to 180 each time, so 190 or 200 can only come from the layout.
        p->getInnerPanel()->setSize(180, step.contentHeight);
        p->invalidateLayout();
        EXPECT_EQ(p->findChild("vscrollbar", false) != nullptr, step.barShown);
        EXPECT_EQ(p->getInnerPanel()->getSize().first, step.innerWidth);
        EXPECT_EQ(p->getInnerPanel()->getSize().second, step.contentHeight);
    }
    root()->removeChild(p, true);  // one pane of that name at a time
    ScrollPane* barless = pane(400, ScrollPane::NEVER);
    barless->fixWidth = true;
    barless->invalidateLayout();
    EXPECT_EQ(barless->getInnerPanel()->getSize().first, 200);
}

TEST_F(ScrollPaneTest, ACopyScrollsItselfNotItsSource)
{
    ScrollPane* p = pane(400);
    Panel* copy = p->instantiate("copy", "copy");
    root()->add(copy);
    auto* copied = dynamic_cast<ScrollPane*>(copy);
    ASSERT_NE(copied, nullptr);
    // The copy needs its own layout before its bar is looked at.
    copied->invalidateLayout();
    Slider* bar = copied->getVerticalBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar, p->getVerticalBar());
    EXPECT_EQ(std::count(bar->listeners.begin(), bar->listeners.end(), static_cast<SliderListener*>(p)), 0);
    SliderEvent event(bar, 1.0f);
    // The listeners are called directly, as a bar moved to its end would do, to see which pane
    // answers.
    for (SliderListener* listener : bar->listeners)
        listener->valueChanged(event);
    EXPECT_EQ(innerY(*copied), -300);
    EXPECT_EQ(innerY(*p), 0);
    root()->removeChild(p, true);
    // Half of the 300 px range gives -150.
    copied->scrollTo(0.5f);  // the source is gone; the copy still scrolls
    EXPECT_EQ(innerY(*copied), -150);
}
