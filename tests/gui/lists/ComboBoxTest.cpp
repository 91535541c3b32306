// Combo boxes: caption after adds and choices, the drop-down's height and side, one event per choice,
// the modal popup, closing, disabling and refilling from inside a choice.
#include "ListsTestSupport.h"

#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/List.h"
#include "gui/ListRow.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"

namespace {

// Refills the combo box from its own choice, as a screen that rebuilds its entries does.
struct RefillingListener : ActionListener {
    // Binds to the caller's pointer variable itself, so that variable has to outlive the listener,
    // and a later change to it is seen here.
    explicit RefillingListener(ComboBox*& combo) : combo(combo) {}
    void handleAction(ActionEvent& event) override
    {
        // Events from any other source must not trigger a refill.
        if (event.mSource != combo)
            return;
        // Runs while the click on one of these rows is still being handled, so the list must cope
        // with losing them in the middle of it.
        combo->clear();
        combo->addItem("fresh", "fresh", 0, nullptr);
    }
    ComboBox*& combo;
};

}  // namespace

// Fixture for combo boxes at known places, so that tests can click by screen coordinates. The log
// member collects the combo box's own events and audio its sounds, both attached in combo(), so a
// test can compare complete lists and notice an extra event as well as a missing one.
class ComboBoxTest : public ListsTest {
protected:
    // 200 x 20 at (100, y), built, with the sounds the loader gives.
    ComboBox* combo(int y = 100)
    {
        auto* made = adopt(new ComboBox("cb", "cb"));
        made->setBounds(100, y, 200, 20);
        made->mActionCommand = "cmd_cb";
        made->createParts();
        made->setSound(ComboBox::SOUND_OPEN, "open");
        made->setSound(ComboBox::SOUND_CLOSE, "close");
        made->addActionListener(&log);
        made->getSoundDispatcher().addReceiver(&audio, false);
        return made;
    }
    // Row i gets the id "r" plus i, the text "row " plus i and the value i.
    static void fill(ComboBox* c, int count)
    {
        for (int i = 0; i < count; ++i)
            c->addItem("r" + std::to_string(i), "row " + std::to_string(i), i, nullptr);
    }
    static std::wstring captionOf(ComboBox* c) { return c->getCaptionButton()->caption; }
    // Hits the caption only at the default place, x 100 to 300 and y 100 to 120. Combo boxes put
    // elsewhere need their own click.
    void openByClick() { clickAt(150, 110); }
    int dropHeight(ComboBox* c) const { return c->getDropDown()->getOuterSize().second; }

    ActionLog log;
    AudioRecorder audio;
};

TEST_F(ComboBoxTest, TheCaptionShowsTheFirstEntryAfterAdds)
{
    ComboBox* c = combo();
    c->addItem("a", "Alpha", 1, nullptr);
    c->addItem("b", "Beta", 2, nullptr);
    c->addItem("c", "Gamma", 3, nullptr);
    EXPECT_EQ(captionOf(c), L"Alpha");
    EXPECT_FALSE(c->getCaptionButton()->getCaption()->getTokens().empty());
    EXPECT_EQ(dropHeight(c), 69);  // three rows of 20 and 3
    c->clear();
    EXPECT_EQ(captionOf(c), L"");
    // Without entries the drop-down has no height at all, not even a border.
    EXPECT_EQ(dropHeight(c), 0);
}

TEST_F(ComboBoxTest, TheDropDownStopsAt400PixelsAndScrolls)
{
    ComboBox* c = combo();
    fill(c, 30);
    // At 23 pixels a row, 30 rows would need 690, so the limit applies.
    EXPECT_EQ(dropHeight(c), 400);
    openByClick();
    ASSERT_TRUE(c->isOpen());
    auto* pane = dynamic_cast<ScrollPane*>(c->getDropDown()->findChild("comboboxScrollpane", false));
    ASSERT_NE(pane, nullptr);
    // The wheel acts on what lies under the pointer, so the pointer goes over the open list first.
    moveTo(150, 300);
    ASSERT_NE(pane->findChild("vscrollbar", false), nullptr);
    const int before = pane->getInnerPanel()->getPosition().second;
    input.mouseMoved(0, 0, -120);
    // Turning the wheel by -120 scrolls towards the end, which moves the inner panel up and makes
    // its y smaller.
    EXPECT_LT(pane->getInnerPanel()->getPosition().second, before);
}

TEST_F(ComboBoxTest, OpensDownwardsOrUpwardsByTheWindowsBottom)
{
    struct Case {
        int y;
        int expected;
    };
    // Three rows need 69 pixels below the 20 of the combo box. At y 510 that ends at 599 and still
    // fits into 600, while at 520 it would end at 609, so the list opens upwards. Positions are
    // relative to the combo box: 20 is just below it, -69 just above.
    for (const Case& k : {Case{100, 20}, Case{510, 20}, Case{520, -69}, Case{570, -69}}) {
        ComboBox* c = combo(k.y);
        fill(c, 3);
        c->openList();
        EXPECT_EQ(c->getDropDown()->getPosition().second, k.expected) << "at y " << k.y;
        EXPECT_TRUE(c->getDropDown()->isVisible());
        c->closeList();
        // Clears the screen for the next case, which adds another combo box with the same name.
        root()->removeChild(c, true);
    }
}

TEST_F(ComboBoxTest, ARowClickFiresOneComboEventAndClosesWithItsSound)
{
    ComboBox* c = combo();
    fill(c, 3);
    ActionLog listLog;
    // Listens to the inner list separately, to show that its event does not arrive a second time
    // as one of the combo box's.
    c->getList()->addActionListener(&listLog);
    openByClick();
    ASSERT_TRUE(c->isOpen());
    // The popup is the combo box itself, not its drop-down panel.
    EXPECT_EQ(manager->getPopups(), (std::vector<Panel*>{c}));
    // The list starts at 120, the first row takes 23, and 10 more lands inside the second row.
    clickAt(150, 120 + 23 + 10);  // the second row
    ASSERT_EQ(log.entries.size(), 1u);
    // The combo box reports -1 and the row's id under its own command. The row's position or
    // value, here 1, appears only in the list's event.
    EXPECT_EQ(log.entries[0], (ActionLog::Entry{"cmd_cb", -1, "r1"}));
    EXPECT_EQ(listLog.entries, (std::vector<ActionLog::Entry>{{"comboboxlist", 1, "r1"}}));
    EXPECT_FALSE(c->isOpen());
    EXPECT_TRUE(manager->getPopups().empty());
    EXPECT_EQ(captionOf(c), L"row 1");
    const std::string serial = std::to_string(c->getSerialNumber());
    // The exact list also proves that each sound plays once and that opening comes before closing.
    EXPECT_EQ(audio.lines, (std::vector<std::string>{"sound:0:gui:open:44:" + serial,
                                                     "sound:0:gui:close:44:" + serial}));
}

TEST_F(ComboBoxTest, SelectItemIsSilentAndKeepsTheListShut)
{
    ComboBox* c = combo();
    fill(c, 3);
    c->selectItem("r2");
    EXPECT_EQ(captionOf(c), L"row 2");
    EXPECT_EQ(c->getList()->getCurrentRow(), c->getList()->findItem("r2"));
    // An unknown id leaves the current choice and its caption alone.
    c->selectItem("nothing");
    EXPECT_EQ(captionOf(c), L"row 2");
    EXPECT_FALSE(c->isOpen());
    EXPECT_TRUE(log.entries.empty());
    // Sounds are set on this combo box, so the silence comes from selectItem() itself.
    EXPECT_TRUE(audio.lines.empty());
}

TEST_F(ComboBoxTest, AClickOutsideClosesAndReachesNothingElse)
{
    ComboBox* c = combo();
    fill(c, 3);
    openByClick();
    ASSERT_TRUE(c->isOpen());
    // Drops what the view received up to the opening click, so that only the click outside is
    // judged.
    view.channels.clear();
    clickAt(600, 500);
    EXPECT_FALSE(c->isOpen());
    // The click that closes the list is used up by that and does not go on to the view.
    EXPECT_TRUE(view.channels.empty());
    EXPECT_TRUE(log.entries.empty());
    // Without sounds set (only the loader sets them) nothing plays.
    ComboBox* quiet = adopt(new ComboBox("q", "q"));
    quiet->setBounds(100, 300, 100, 20);
    quiet->createParts();
    AudioRecorder quietAudio;
    quiet->getSoundDispatcher().addReceiver(&quietAudio, false);
    quiet->openList();
    quiet->closeList();
    EXPECT_TRUE(quietAudio.lines.empty());
}

TEST_F(ComboBoxTest, DisablingAnOpenComboBoxClosesItFirst)
{
    ComboBox* c = combo();
    fill(c, 3);
    openByClick();
    ASSERT_TRUE(c->isOpen());
    // An open list has to leave the popups here, or a disabled combo box would go on holding the
    // input as a modal popup.
    c->setEnabled(false);
    EXPECT_FALSE(c->isOpen());
    EXPECT_TRUE(manager->getPopups().empty());
    EXPECT_EQ(c->getTextureInfo(), textureNamed("Default/ComboBox/Background/Disabled"));
    EXPECT_EQ(c->getCaptionButton()->getState(), Button::DISABLED);
    // While disabled, the same click that opened the list before does nothing.
    openByClick();
    EXPECT_FALSE(c->isOpen());
    c->setEnabled(true);
    openByClick();
    EXPECT_TRUE(c->isOpen());
}

TEST_F(ComboBoxTest, RefillingFromItsOwnChoiceIsSafe)
{
    ComboBox* c = combo();
    // Passes the local variable c by reference, so it must stay in scope as long as clicks are
    // made.
    RefillingListener refill(c);
    c->addActionListener(&refill);
    fill(c, 3);
    openByClick();
    // Picks the first row, which covers 120 to 143. The listener then clears the list from inside
    // this click.
    clickAt(150, 130);
    EXPECT_EQ(c->getList()->getRows().size(), 1u);
    EXPECT_EQ(captionOf(c), L"fresh");
    // Works off the queued removals, as a frame would, before the list is used again.
    manager->processRemovals();
    openByClick();
    clickAt(150, 130);
    // The new row can be chosen like any other, and its event carries the new id.
    EXPECT_EQ(log.entries.back(), (ActionLog::Entry{"cmd_cb", -1, "fresh"}));
}

TEST_F(ComboBoxTest, ACopyIsWiredToItsOwnParts)
{
    ComboBox* c = combo();
    auto* copy = dynamic_cast<ComboBox*>(c->createCopy("cb2", "cb2"));
    ASSERT_NE(copy, nullptr);
    // The copy comes without a parent and has to be added to the root before it can be clicked.
    root()->add(copy);
    copy->setBounds(100, 300, 200, 20);
    // createCopy() has built the parts already, so createParts() is not called for the copy.
    ASSERT_TRUE(copy->isBuilt());
    EXPECT_NE(copy->getList(), c->getList());
    EXPECT_EQ(copy->mActionCommand, "cmd_cb");
    copy->addItem("z", "zed", 4, nullptr);
    ActionLog copyLog;
    copy->addActionListener(&copyLog);
    // The copy sits at y 300: 310 hits its caption, and 330 further down hits its first row, which
    // starts at 320.
    clickAt(150, 310);
    ASSERT_TRUE(copy->isOpen());
    EXPECT_FALSE(c->isOpen());
    clickAt(150, 330);
    EXPECT_EQ(copyLog.entries, (std::vector<ActionLog::Entry>{{"cmd_cb", -1, "z"}}));
    // The listener of the original was not carried over, and the copy's parts do not report to the
    // original.
    EXPECT_TRUE(log.entries.empty());
}
