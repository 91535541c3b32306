// Check boxes: box and label clicks, the own action, disabled boxes, the missing label, copies.
#include "ControlsTestSupport.h"

#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/Tooltip.h"

class CheckBoxTest : public ControlsTest {
protected:
    // 100 x 20 at (100, 100): the box 20 x 20, the label 75 x 20 five pixels to its right.
    CheckBox* checkBox(const std::wstring& label)
    {
        // The position and the size given to init fix the hit areas used below: the box spans x
        // 100 to 120 and the label x 125 to 200, both y 100 to 120.
        auto* made = adopt(new CheckBox("cb"));
        made->setId("cb");
        made->setPosition(100, 100);
        made->init(atlas(32, 64, 0, 0, 0, 0), std::string(), "cmd_own", label, false, {100, 20});
        made->addActionListener(&actions);
        return made;
    }
    // Ends far away from the check box, so every click starts with the pointer entering again.
    void clickAt(int x, int y)
    {
        moveTo(x, y);
        press();
        release();
        moveTo(600, 500);
    }

    RecordingActions actions;
};

TEST_F(CheckBoxTest, LabelOrBoxClickTogglesOnceAndFiresTheOwnCommand)
{
    CheckBox* cb = checkBox(L"Sound");
    ASSERT_NE(cb->getLabel(), nullptr);
    EXPECT_EQ(cb->getBox()->getSize(), (Panel::IntPair{20, 20}));
    EXPECT_EQ(cb->getLabel()->getSize(), (Panel::IntPair{75, 20}));
    EXPECT_EQ(cb->getLabel()->getPosition().first, 25);
    // The label has to toggle the box without a second report: one click adds one command, and it
    // is the check box's own, not that of an inner button.
    clickAt(150, 110);  // label
    EXPECT_TRUE(cb->isChecked());
    EXPECT_EQ(actions.commands, (std::vector<std::string>{"cmd_own"}));
    clickAt(110, 110);  // box
    EXPECT_FALSE(cb->isChecked());
    EXPECT_EQ(actions.commands, (std::vector<std::string>{"cmd_own", "cmd_own"}));
}

TEST_F(CheckBoxTest, DisabledIgnoresClicksForItsActionThoughTheBoxStillToggles)
{
    CheckBox* cb = checkBox(L"Sound");
    // Disabling reaches only the check box itself. Its label click and its action stop, while the
    // box child stays enabled and still changes its state.
    cb->setEnabled(false);
    clickAt(150, 110);
    EXPECT_FALSE(cb->isChecked());
    clickAt(110, 110);
    EXPECT_TRUE(cb->isChecked());
    EXPECT_TRUE(actions.commands.empty());
}

TEST_F(CheckBoxTest, WithoutLabelOnlyTheBox)
{
    CheckBox* cb = checkBox(L"");
    EXPECT_EQ(cb->getLabel(), nullptr);
    EXPECT_EQ(cb->getChildCount(), 1u);
    // The same point that hits the label in the other tests. With an empty caption no label child
    // is made, so nothing is there to react.
    clickAt(150, 110);
    EXPECT_FALSE(cb->isChecked());
    EXPECT_TRUE(actions.commands.empty());
}

TEST_F(CheckBoxTest, SetCheckedFiresNothingAndNoPlaceholderTooltipIsShown)
{
    CheckBox* cb = checkBox(L"Sound");
    cb->setChecked(false);
    cb->setChecked(true);
    EXPECT_TRUE(cb->isChecked());
    EXPECT_TRUE(actions.commands.empty());
    EXPECT_EQ(cb->getBox()->getTooltip(), nullptr);
    EXPECT_EQ(cb->getTooltip(), nullptr);
}

TEST_F(CheckBoxTest, ACloneCopiesStateAndFlagsAndHearsOnlyItsOwnButtons)
{
    CheckBox* cb = checkBox(L"Sound");
    cb->setChecked(true);
    cb->setEnabled(false);
    // The box has an enabled flag of its own, so it is disabled separately to see that the clone
    // copies both.
    cb->getBox()->setEnabled(false);
    auto* copy = dynamic_cast<CheckBox*>(cb->instantiate("copy", "copy"));
    ASSERT_NE(copy, nullptr);
    root()->add(copy);
    EXPECT_TRUE(copy->isChecked());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(copy->getBox()->isEnabled());
    ASSERT_NE(copy->getLabel(), nullptr);
    EXPECT_EQ(copy->getChildCount(), 2u);
    // Only the copy itself is enabled again. Its box stays disabled, yet the label click still
    // toggles it.
    copy->setEnabled(true);
    RecordingActions copyActions;
    copy->addActionListener(&copyActions);
    copy->getLabel()->click();
    EXPECT_FALSE(copy->isChecked());
    EXPECT_TRUE(cb->isChecked());
    EXPECT_EQ(copyActions.commands, (std::vector<std::string>{"cmd_own"}));
    // The listener added to the original is not carried over to the clone, so the original's
    // recorder stays empty.
    EXPECT_TRUE(actions.commands.empty());
}
