// Text boxes: focus and the modal popup, the editing keys, typed characters and the limit, Return, key
// repeat, the caret and the pointer index, copies and the "textbox" reader.
#include "Controls2TestSupport.h"

#include <cwchar>

#include "core/Utilities.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "gui/TextBoxListener.h"

namespace {
// Key codes as sendKey and KeyMessage take them. X stands for a key that the test's key map turns
// into two characters, "xy": pressed at index 1 of "ab" it gives "axyb".
const int32_t A = 0, B = 1, C = 2, X = 23;
const int32_t RETURN = 50, BACK = 58, HOME = 77, END = 78, DEL = 79, LEFT = 82, RIGHT = 84;
// Values for keyboardState.modifiers, which the box reads through the pointer a KeyMessage
// carries.
const int32_t SHIFT = 1, CONTROL = 2;

// Reads the text from the box at the moment of the call, so a notification sent before the edit
// was applied would show up here as the old text.
struct TextRecorder : TextBoxListener {
    void textChanged(TextBoxEvent& event) override { texts.push_back(event.textBox->getText()); }
    std::vector<std::wstring> texts;
};

// Keeps the wide text beside the command, since the tests compare what the box hands over as typed
// text and not just that it fired.
struct FullActions : ActionListener {
    void handleAction(ActionEvent& event) override
    {
        commands.push_back(event.mCommand);
        texts.push_back(event.mWideText);
    }
    std::vector<std::string> commands;
    std::vector<std::wstring> texts;
};
}  // namespace

// Fixture whose boxes report to two shared recorders: `actions` hears Return and the loss of
// focus, `edits` hears text changes. Both collect over the whole test, so a test clears them
// before a step whose events it wants to count.
class TextBoxTest : public Controls2Test {
protected:
    // 100 x 20 at (100, 100); characters are 5 pixels wide, so boundary i sits at x = 105 + 5 i.
    TextBox* box(int maxChars = -1)
    {
        auto* made = adopt(new TextBox("tb", "tb", maxChars, true));
        made->setPosition(100, 100);
        made->setSize(100, 20);
        made->setTexture(TextBox::NORMAL_TEXTURE);
        made->mActionCommand = "cmd_tb";
        made->addActionListener(&actions);
        made->addTextListener(&edits);
        return made;
    }
    // Takes the focus by a real click at the centre of the box (x 100 to 200, y 100 to 120) and
    // not by setFocus, so hover, press and the entry into the manager's lists all run. The text is
    // still empty, so the click leaves the caret at 0.
    TextBox* focusedBox(int maxChars = -1)
    {
        TextBox* made = box(maxChars);
        moveTo(150, 110);
        click();
        return made;
    }
    // Panels without a texture give "(none)", so a failed comparison prints something readable
    // instead of following a null pointer.
    std::string texture(Panel* panel) const
    {
        return panel->getTextureInfo() ? panel->getTextureInfo()->id : std::string("(none)");
    }
    // A focused box stands in the popup list and in the update list, an unfocused one in neither.
    // The EXPECT_EQ reports a box that is in just one of them, so a caller that expects false also
    // learns that both entries are gone.
    bool inLists(Panel* panel) const
    {
        const auto& popups = manager->getPopups();
        const auto& updates = manager->getUpdateList();
        const bool popup = std::find(popups.begin(), popups.end(), panel) != popups.end();
        const bool update = std::find(updates.begin(), updates.end(), panel) != updates.end();
        EXPECT_EQ(popup, update);
        return popup && update;
    }

    FullActions actions;
    TextRecorder edits;
};

// Follows one box from hidden caret through hover and click to typed text, checking after the
// edits that the caret panel and the listeners agree with the text.
TEST_F(TextBoxTest, AClickFocusesTypingEditsAndTheCaretFollows)
{
    TextBox* tb = box();
    EXPECT_FALSE(tb->getCaretPanel()->isVisible());
    moveTo(150, 110);
    EXPECT_EQ(texture(tb), TextBox::HOVER_TEXTURE);
    click();
    EXPECT_TRUE(tb->isFocused());
    EXPECT_TRUE(inLists(tb));
    EXPECT_TRUE(tb->getCaretPanel()->isVisible());
    EXPECT_TRUE(sendKey(A));
    EXPECT_TRUE(sendKey(B));
    EXPECT_TRUE(sendKey(C, SHIFT));
    EXPECT_EQ(tb->getText(), L"abC");
    EXPECT_EQ(tb->getCaret(), 3u);
    // Relative to the box: 5 pixels of inset plus three characters of 5 give x 20, and half the
    // box height of 20 less half the caret height of 10 gives y 5.
    EXPECT_EQ(tb->getCaretPanel()->getPosition(), (Panel::IntPair{5 + 15, 10 - 5}));
    EXPECT_EQ(tb->getCaretPanel()->getSize(), (Panel::IntPair{1, 10}));
    EXPECT_EQ(edits.texts, (std::vector<std::wstring>{L"a", L"ab", L"abC"}));
    // Ctrl with a letter types nothing and is not consumed by the box (the popup still swallows it).
    input.keyboardState.modifiers = CONTROL;
    KeyMessage ctrlA(&input.keyboardState, A, 1);
    // Called on the box directly because sendKey returns the answer of the whole input path, which
    // is true while the popup is open, whatever the box itself did.
    EXPECT_FALSE(tb->keyPressed(ctrlA));
    EXPECT_EQ(tb->getText(), L"abC");
}

// One key press with the state before and after it. The anchor is the end of the selection that
// stays put and the caret the end that moves, so the anchor may be the larger of the two; equal
// values mean that nothing is selected. `handled` is what keyPressed has to return.
struct EditCase {
    const char* name;
    const wchar_t* text;
    unsigned int anchor, caret;
    int32_t key, modifiers;
    const wchar_t* expectedText;
    unsigned int expectedAnchor, expectedCaret;
    bool handled;
};

// Runs the rows on one focused box and resets text, selection and modifiers for each, so a row
// does not depend on the one before it. The keys go straight to keyPressed, whose own result is
// part of the table.
TEST_F(TextBoxTest, EditingKeys)
{
    // A plain arrow steps from the anchor and not from the caret: with anchor 5 and caret 2, LEFT
    // lands on 4; with anchor 1 and caret 4, RIGHT lands on 2. A key that finds nothing to do,
    // such as BACK at 0 or DEL at the end, returns false. BACK and DEL treat a selection alike:
    // its characters go and both ends meet at its start, whichever end was the anchor.
    const EditCase cases[] = {
        {"Shift+Home selects to the start", L"hello", 3, 3, HOME, SHIFT, L"hello", 3, 0, true},
        {"Home moves both ends", L"hello", 3, 3, HOME, 0, L"hello", 0, 0, true},
        {"Shift+End selects to the end", L"hello", 1, 1, END, SHIFT, L"hello", 1, 5, true},
        {"Left collapses from the anchor", L"hello", 5, 2, LEFT, 0, L"hello", 4, 4, true},
        {"Shift+Left extends", L"hello", 3, 3, LEFT, SHIFT, L"hello", 3, 2, true},
        {"Right collapses from the anchor", L"hello", 1, 4, RIGHT, 0, L"hello", 2, 2, true},
        {"Right at the end", L"hello", 5, 5, RIGHT, 0, L"hello", 5, 5, false},
        {"Left on empty", L"", 0, 0, LEFT, 0, L"", 0, 0, false},
        {"BACK at 0", L"hello", 0, 0, BACK, 0, L"hello", 0, 0, false},
        {"BACK removes the one before", L"hello", 3, 3, BACK, 0, L"helo", 2, 2, true},
        {"BACK removes the selection", L"hello", 4, 1, BACK, 0, L"ho", 1, 1, true},
        {"BACK empties and goes to the end", L"h", 1, 1, BACK, 0, L"", 0, 0, true},
        {"DEL at the end", L"hello", 5, 5, DEL, 0, L"hello", 5, 5, false},
        {"DEL removes the one after", L"hello", 0, 0, DEL, 0, L"ello", 0, 0, true},
        {"DEL removes the selection", L"hello", 1, 3, DEL, 0, L"hlo", 1, 1, true},
        {"a letter replaces the selection", L"hello", 1, 4, A, 0, L"hao", 2, 2, true},
        {"Shift+letter uses SHIFT", L"", 0, 0, B, SHIFT, L"B", 1, 1, true},
        {"Ctrl+letter types nothing", L"hi", 2, 2, A, CONTROL, L"hi", 2, 2, false},
        {"an unmapped key types nothing", L"hi", 2, 2, 5, 0, L"hi", 2, 2, false},
        {"a key of two characters moves past both", L"ab", 1, 1, X, 0, L"axyb", 3, 3, true},
        {"space is a blank", L"ab", 2, 2, 48, 0, L"ab ", 3, 3, true},
    };
    TextBox* tb = focusedBox();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        tb->setTextWide(c.text);
        tb->setSelection(c.anchor, c.caret);
        // Cleared after the text was set, so that what is counted below comes from the key alone.
        edits.texts.clear();
        input.keyboardState.modifiers = c.modifiers;
        // The last argument is the kind of key event: 1 for a press here, 2 for the release below.
        KeyMessage message(&input.keyboardState, c.key, 1);
        // Taken before the press to show that an unhandled key leaves the repeat state exactly as
        // it was.
        const float timerBefore = tb->getRepeatTimer();
        const bool heldBefore = tb->isKeyHeld();
        EXPECT_EQ(tb->keyPressed(message), c.handled);
        EXPECT_EQ(tb->getText(), c.expectedText);
        EXPECT_EQ(tb->getAnchor(), c.expectedAnchor);
        EXPECT_EQ(tb->getCaret(), c.expectedCaret);
        // One edit means one notification, also where a letter first removes a selection and then
        // inserts itself: "hello" with 1 to 4 selected becomes "hao" and the listeners hear of it
        // once, with no report of the "ho" in between.
        const bool edited = std::wstring(c.text) != c.expectedText;
        EXPECT_EQ(edits.texts.size(), edited ? 1u : 0u);
        if (!c.handled) {
            EXPECT_EQ(tb->isKeyHeld(), heldBefore);  // an unhandled key arms no repeat
            EXPECT_EQ(tb->getRepeatTimer(), timerBefore);
        }
        // A handled key counts as held until its release; without this the hold would reach into
        // the next row.
        KeyMessage up(&input.keyboardState, c.key, 2);
        tb->keyReleased(up);
    }
}

// The box compares its present length with the limit before it looks at the selection, so a full
// box refuses a letter even where replacing the selection would have made room.
TEST_F(TextBoxTest, TheLimitIsTestedBeforeTheSelectionGoes)
{
    TextBox* tb = focusedBox(3);
    // The fourth key meets a box that already holds 3 of 3 characters and is dropped.
    for (int32_t key : {A, B, C, A})
        sendKey(key);
    EXPECT_EQ(tb->getText(), L"abc");
    tb->setSelection(0, 3);
    EXPECT_TRUE(sendKey(A));  // the popup swallows it ...
    EXPECT_EQ(tb->getText(), L"abc");  // ... but the full box types nothing
    // Dereferencing the unique_ptr gives an lvalue to pass, and the temporary owner lives until
    // the end of the full expression, so the message outlasts the call.
    EXPECT_TRUE(tb->keyPressed(*std::make_unique<KeyMessage>(&input.keyboardState, BACK, 1)));
    EXPECT_EQ(tb->getText(), L"");  // editing keys still work
}

// The same key has two meanings, chosen by mMultiLine of the inner text area at the time of the
// press: fire the action with the text, or insert a break.
TEST_F(TextBoxTest, ReturnFiresInASingleLineBoxAndBreaksTheLineInAMultiLineOne)
{
    TextBox* tb = focusedBox();
    tb->setTextWide(L"go");
    sendKey(RETURN);
    EXPECT_EQ(actions.commands, (std::vector<std::string>{"cmd_tb"}));
    EXPECT_EQ(actions.texts, (std::vector<std::wstring>{L"go"}));

    // Switching the flag on the living text area is enough; the box needs no rebuild.
    tb->getTextArea()->mMultiLine = true;
    tb->setTextWide(L"abab");
    // The caret goes between two letters, where the break needs a blank on both sides.
    tb->setSelection(2, 2);
    edits.texts.clear();
    sendKey(RETURN);
    // A break of its own between blanks, the caret past it, the listeners told.
    EXPECT_EQ(tb->getText(), L"ab <br/> ab");
    // Two characters before the caret plus the seven of " <br/> " make 9. Index and text count the
    // mark-up as ordinary characters.
    EXPECT_EQ(tb->getCaret(), 9u);
    EXPECT_EQ(tb->getAnchor(), 9u);
    EXPECT_EQ(edits.texts.size(), 1u);
    // Typing goes on behind the inserted blank, which shows that the caret index fits the changed
    // text.
    sendKey(C);
    EXPECT_EQ(tb->getText(), L"ab <br/> cab");
    EXPECT_EQ(tb->getTextArea()->getLines().size(), 2u);
    // At the end no trailing blank is needed; next to a blank none is added.
    tb->setTextWide(L"ab ");
    // Setting the text left the caret at its end, so the break follows the blank that is already
    // there.
    sendKey(RETURN);
    EXPECT_EQ(tb->getText(), L"ab <br/>");
    // Still the one action from the single-line part: the breaks fired none.
    EXPECT_EQ(actions.commands.size(), 1u);
}

// The focused box is a modal popup, yet the press that ends its focus must also arrive at the
// panel under the pointer, and arrive once.
TEST_F(TextBoxTest, APressOutsideLosesTheFocusFiresOnceAndReachesTheElementThere)
{
    RecordingListener other;
    Panel* below = adopt(new Panel("other", "other", GuiRect{400, 400, 50, 50}, ControlsTest::atlas(16, 16, 0, 0, 0, 0)));
    below->addGuiElementListener(&other);
    TextBox* tb = focusedBox();
    // With this flag the loss of focus fires the same action, with the current text, as Return
    // does.
    tb->eventOnFocusLost = true;
    tb->setTextWide(L"abc");
    moveTo(420, 420);
    // A bare press without the release, because the focus goes on the press already.
    press();
    EXPECT_FALSE(tb->isFocused());
    EXPECT_FALSE(inLists(tb));
    EXPECT_FALSE(tb->getCaretPanel()->isVisible());
    EXPECT_EQ(texture(tb), TextBox::NORMAL_TEXTURE);
    EXPECT_EQ(actions.commands, (std::vector<std::string>{"cmd_tb"}));
    EXPECT_EQ(actions.texts, (std::vector<std::wstring>{L"abc"}));
    // A count of 2 would mean that the press came both through the closing popup and by the normal
    // way.
    EXPECT_EQ(std::count(other.kinds.begin(), other.kinds.end(), GUI_EVENT_PRESSED), 1);
    release();
    EXPECT_EQ(actions.commands.size(), 1u);
    // A press inside a focused box keeps the focus and places the caret.
    moveTo(150, 110);
    click();
    // x 112 lies 2 pixels from boundary 1 (110) and 3 from boundary 2 (115), so the caret goes to
    // 1.
    moveTo(112, 110);
    press();
    EXPECT_TRUE(tb->isFocused());
    EXPECT_EQ(tb->getCaret(), 1u);
}

// The click that takes the focus away is one click on what lies under the pointer: a button fires on it
// once (after the box's focus-lost action), the view gets its press and release; the next click works
// as usual.
TEST_F(TextBoxTest, TheUnfocusingClickActsWhereItLands)
{
    // `fires` is how often the button's action is expected for the unfocusing click alone;
    // `dragFirst` moves the pointer between press and release, staying on the button.
    struct Case {
        const char* where;
        int x, y;
        bool dragFirst;
        size_t fires;
    };
    for (const Case& c : {Case{"on a button", 420, 420, false, 1}, Case{"on a button, dragged", 420, 420, true, 1},
                          Case{"on the view", 600, 300, false, 0}}) {
        SCOPED_TRACE(c.where);
        RecordingActions fired;
        // Built in the view case as well: (600, 300) misses its area of 400 to 450, so it has to
        // stay silent there.
        Button* button = adopt(new Button("button", GuiRect{400, 400, 50, 50}, "button", ControlsTest::atlas(16, 16, 0, 0, 0, 0), false));
        button->addActionListener(&fired);
        TextBox* tb = focusedBox();
        tb->eventOnFocusLost = true;
        // The fixture's recorder outlives the loop pass and would still hold the action of the
        // case before.
        actions.commands.clear();
        moveTo(c.x, c.y);
        // Cleared after the pointer has moved, so that the counts below cover the press and
        // release alone.
        view.channels.clear();
        press();
        if (c.dragFirst)
            moveTo(c.x + 5, c.y + 5);
        release();
        EXPECT_FALSE(tb->isFocused());
        EXPECT_EQ(actions.commands.size(), 1u);
        EXPECT_EQ(fired.commands.size(), c.fires);
        if (c.fires == 0) {
            // Channels 2 and 3 together are the press and the release that the view is owed; each
            // must come exactly once.
            EXPECT_EQ(std::count(view.channels.begin(), view.channels.end(), 2), 1);
            EXPECT_EQ(std::count(view.channels.begin(), view.channels.end(), 3), 1);
        }
        // Back to the starting point, as the dragged case ended 5 pixels away.
        moveTo(c.x, c.y);
        clickWith(0);
        // The count includes the first click: 1 + 1 for the button, 0 for the view.
        EXPECT_EQ(fired.commands.size(), 2 * c.fires);
        // The button refers to this pass's own `fired`, so it must be deleted before that goes out
        // of scope. Removing both also frees the names "button" and "tb" for the next pass.
        root()->removeChild(button, true);
        root()->removeChild(tb, true);
    }
}

// A box deleted while it has the focus must leave both manager lists, or the next frame or click
// would reach freed memory.
TEST_F(TextBoxTest, DestroyedWhileFocusedLeavesTheManagersLists)
{
    TextBox* tb = focusedBox();
    tb->eventOnFocusLost = true;
    ASSERT_TRUE(inLists(tb));
    root()->removeChild(tb, true);
    EXPECT_TRUE(manager->getPopups().empty());
    EXPECT_TRUE(manager->getUpdateList().empty());
    // Being destroyed counts as losing the focus, so the flagged action still fires, once.
    EXPECT_EQ(actions.commands.size(), 1u);
    // Walks the update list and then, with the click, the popup path after the deletion.
    manager->update(0.1f);
    moveTo(10, 10);
    click();
}

// The enabled state guards both directions: a disabled box ignores a click, and one disabled while
// focused keeps the focus even when told to drop it.
TEST_F(TextBoxTest, ADisabledBoxNeitherTakesNorLosesTheFocus)
{
    TextBox* tb = box();
    tb->setEnabled(false);
    moveTo(150, 110);
    click();
    EXPECT_FALSE(tb->isFocused());
    EXPECT_TRUE(manager->getPopups().empty());
    tb->setEnabled(true);
    tb->setFocus(true);
    tb->setEnabled(false);
    tb->setFocus(false);
    EXPECT_TRUE(tb->isFocused());
    // Enabled again before the fixture is torn down, since a disabled box does not give up its
    // focus.
    tb->setEnabled(true);
}

// The repeat runs on a countdown that update() lowers by the frame time, and one frame types at
// most one character however long it is.
TEST_F(TextBoxTest, AHeldKeyRepeatsFromTheBoxTimerOncePerFrame)
{
    TextBox* tb = focusedBox();
    sendKey(A);
    std::vector<size_t> lengths;
    // The countdown from 0.6 goes 0.35, 0.1, -0.15, so the third frame brings the first repeat.
    // The frames of 0.2 s then add one character each, although four intervals of 0.05 s would fit
    // into them.
    for (float frame : {0.25f, 0.25f, 0.25f, 0.2f, 0.2f}) {
        manager->update(frame);
        lengths.push_back(tb->getText().size());
    }
    // 0.6 s to the first repeat, then every frame as frames are longer than 0.05 s.
    EXPECT_EQ(lengths, (std::vector<size_t>{1, 1, 2, 3, 4}));
    input.keyboardState.modifiers = SHIFT;  // read live at the next repeat
    manager->update(0.2f);
    EXPECT_EQ(tb->getText(), L"aaaaA");
    // The third argument 2 makes this the release of the key, after which even a whole second adds
    // nothing.
    sendKey(A, 0, 2);
    manager->update(1.0f);
    EXPECT_EQ(tb->getText(), L"aaaaA");
}

// The counterpart with frames near the repeat interval: the first delay must be right, and then no
// frame may be lost.
TEST_F(TextBoxTest, ShortFramesRepeatEveryFiftyMilliseconds)
{
    TextBox* tb = focusedBox();
    sendKey(A);
    for (int frame = 0; frame < 12; ++frame)
        manager->update(0.05f);  // reaches 0 at the twelfth frame (within float error: one more is fine)
    // The 0.01 s takes the sum to 0.61 s. If the repeat already came at the twelfth frame, this is
    // too short for another one, so the length is 2 either way.
    manager->update(0.01f);
    const size_t afterDelay = tb->getText().size();
    EXPECT_EQ(afterDelay, 2u);
    // A little longer than the interval, so that rounding cannot leave the countdown just above
    // zero and skip a frame.
    for (int frame = 0; frame < 4; ++frame)
        manager->update(0.051f);
    EXPECT_EQ(tb->getText().size(), afterDelay + 4);
}

// One panel serves both purposes: 1 pixel wide it is the caret, stretched from the lower to the
// higher end it is the highlight.
TEST_F(TextBoxTest, CaretAndSelectionHighlight)
{
    TextBox* tb = focusedBox();
    tb->setTextWide(L"abcd");
    tb->setSelection(1, 3);
    EXPECT_EQ(tb->getCaretPanel()->getPosition().first, 5 + 5);
    // From 1 to 3 are two characters of 5 pixels.
    EXPECT_EQ(tb->getCaretPanel()->getSize().first, 10);
    tb->getTextArea()->mHorizontalAlignment = 1;  // centred: (100 - 20) / 2 more
    // Selecting again after the change of alignment makes the panel's place be worked out anew:
    // inset 5, four characters (20) and the centring shift (40) give 65.
    tb->setSelection(4, 4);
    EXPECT_EQ(tb->getCaretPanel()->getPosition().first, 5 + 20 + 40);
    EXPECT_EQ(tb->getCaretPanel()->getSize().first, 1);
}

// indexAt takes a screen x and returns the boundary closest to it, held within the text.
TEST_F(TextBoxTest, ThePointerPicksTheNearestBoundary)
{
    TextBox* tb = box();
    EXPECT_EQ(tb->indexAt(300), 0u);  // empty text
    tb->setTextWide(L"abcd");
    // The boundaries lie at 105, 110, 115, 120 and 125. 107 is closer to 105 and 108 to 110, so
    // the switch falls between them; 50 and 190 lie outside and give the first and the last index.
    const std::pair<int, unsigned int> cases[] = {{50, 0}, {107, 0}, {108, 1}, {112, 1}, {113, 2}, {124, 4}, {190, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(tb->indexAt(c.first), c.second) << "x " << c.first;
    tb->getTextArea()->mHorizontalAlignment = 1;  // the text starts 40 pixels further right
    // Boundary 0 is now at 145 and boundary 1 at 150; 148 is closer to the latter.
    EXPECT_EQ(tb->indexAt(148), 1u);
    // Press and drag select.
    moveTo(106, 110);
    // The press at 106, far left of the centred text, sets anchor and caret to 0; the drag then
    // moves the caret alone, to boundary 3 at 160.
    press();
    moveTo(160, 110);
    release();
    EXPECT_EQ(tb->getAnchor(), 0u);
    EXPECT_EQ(tb->getCaret(), 3u);
}

// A copy must point to its own text area and caret panel; sharing the source's would let an edit
// in one box change the other.
TEST_F(TextBoxTest, ACopyTakesItsOwnChildrenAndFlags)
{
    TextBox* tb = box(7);
    tb->eventOnFocusLost = true;
    tb->setTextWide(L"abc");
    // The copy has no parent yet, so the test owns it and deletes it at the end.
    std::unique_ptr<Panel> copy(tb->instantiate("copy", "copy"));
    auto* copied = dynamic_cast<TextBox*>(copy.get());
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->getTextArea(), nullptr);
    ASSERT_NE(copied->getCaretPanel(), nullptr);
    EXPECT_NE(copied->getTextArea(), tb->getTextArea());
    EXPECT_EQ(copied->getTextArea()->getParent(), copied);
    EXPECT_EQ(copied->getText(), L"abc");
    EXPECT_EQ(copied->getMaxCharCount(), 7);
    EXPECT_TRUE(copied->eventOnFocusLost);
    EXPECT_FALSE(copied->isFocused());
    // Writes to the copy and then reads the source, which would catch a shared text area that the
    // pointer checks missed.
    copied->setTextWide(L"x");
    EXPECT_EQ(tb->getText(), L"abc");
}

// Keys such as <multiLine> and <textAlignment> stand on the box in the file but take effect on the
// text area inside it.
TEST_F(TextBoxTest, TheReaderAppliesTheKeysToTheInnerTextArea)
{
    TextBox* tb = read<TextBox>(
        "<textbox><id>r</id><name>r</name><size width='120' height='24'/><textareaModel>Default/Text"
        "</textareaModel><textAlignment horizontal='center'/><multiLine>true</multiLine><text>hey</text>"
        "<maxCharCount></maxCharCount><actionCommand>cmd_r</actionCommand><eventOnFocusLost>true"
        "</eventOnFocusLost></textbox>");
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->getElementType(), 19);
    EXPECT_EQ(manager->getTextBox("r"), nullptr);  // only the manager's registry answers there
    EXPECT_EQ(tb->getTextArea()->getModel()->id, "Default/Text");
    // The word "center" becomes 1, the value the caret tests set by hand for centred text.
    EXPECT_EQ(tb->getTextArea()->mHorizontalAlignment, 1);
    EXPECT_TRUE(tb->getTextArea()->mMultiLine);
    EXPECT_EQ(tb->getText(), L"hey");
    EXPECT_EQ(tb->getCaret(), 3u);
    // The key is there but empty, which reads as 0 and not as the -1 that box() passes by default.
    EXPECT_EQ(tb->getMaxCharCount(), 0);
    EXPECT_EQ(tb->mActionCommand, "cmd_r");
    EXPECT_TRUE(tb->eventOnFocusLost);
    // A top-aligned multi-line area takes the height of its lines; the width is the box's.
    EXPECT_EQ(tb->getTextArea()->getSize().first, 120);
    // "like" copies the source and reads the own keys over it.
    TextBox* liked = read<TextBox>("<textbox><id>l</id><name>l</name><like>r</like><text>yo</text></textbox>");
    ASSERT_NE(liked, nullptr);
    EXPECT_EQ(liked->getText(), L"yo");
    // "l" has no <multiLine> of its own, so the value can only have come from "r", which therefore
    // has to be read first.
    EXPECT_TRUE(liked->getTextArea()->mMultiLine);
}

// Without key maps letters type nothing, and the complaint is logged once for each map and not
// once per key press.
TEST_F(TextBoxTest, AMissingKeyMapIsLoggedOncePerMap)
{
    GuiLogSandbox sandbox;
    // The memory of what was reported lasts longer than a single box, so it is cleared first;
    // otherwise an earlier report could keep the expected line out of this log.
    TextBox::resetMissingKeymapReports();
    registry()->releaseCategory("Keymap", true);
    TextBox* tb = focusedBox();
    // Two rounds, each with and without Shift, ask for two different maps twice. Four presses must
    // leave two lines.
    for (int i = 0; i < 2; ++i) {
        sendKey(A);
        sendKey(A, SHIFT);
    }
    EXPECT_EQ(tb->getText(), L"");
    size_t count = 0;
    for (const std::string& line : sandbox.lines("logGui.txt"))
        count += line.find("no key map") != std::string::npos ? 1 : 0;
    EXPECT_EQ(count, 2u);
    // Key 48 is the space, which the box types without consulting a map.
    sendKey(48);
    EXPECT_EQ(tb->getText(), L" ");
}

// Masking changes just what is shown: indices, edits and notifications work on the typed text, and
// the text area displays one star for each typed character.
TEST_F(TextBoxTest, AMaskedBoxEditsTheTypedTextAndShowsOnlyStars)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        unsigned int anchor, caret;
        int32_t key;
        const wchar_t* expected;
    } cases[] = {
        {"a letter at the end", L"pw", 2, 2, A, L"pwa"},
        {"a letter replaces the selection", L"secret", 1, 5, B, L"sbt"},
        {"BACK removes the one before", L"abc", 2, 2, BACK, L"ac"},
        {"DEL removes the selection", L"abcd", 0, 2, DEL, L"cd"},
        {"BACK empties", L"a", 1, 1, BACK, L""},
    };
    TextBox* tb = focusedBox();
    tb->setMasked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tb->setTextWide(c.text);
        tb->setSelection(c.anchor, c.caret);
        edits.texts.clear();
        input.keyboardState.modifiers = 0;
        KeyMessage message(&input.keyboardState, c.key, 1);
        EXPECT_TRUE(tb->keyPressed(message));
        EXPECT_EQ(tb->getText(), c.expected);
        EXPECT_EQ(tb->getTextArea()->getDisplayText(), std::wstring(std::wcslen(c.expected), L'*'));
        // An ASSERT, because the next line reads element 0.
        ASSERT_EQ(edits.texts.size(), 1u);
        EXPECT_EQ(edits.texts[0], c.expected) << "listeners are told the typed text";
        KeyMessage up(&input.keyboardState, c.key, 2);
        tb->keyReleased(up);
    }
    // Return hands the typed text to the listeners; the caret stands behind the last star.
    tb->setTextWide(L"abc");
    EXPECT_EQ(tb->getCaret(), 3u);
    // The caret is measured on the stars: the inset of 5 plus three stars of 5 pixels.
    EXPECT_EQ(tb->getCaretPanel()->getPosition().first, 5 + 15);
    actions.texts.clear();
    KeyMessage enter(&input.keyboardState, RETURN, 1);
    tb->keyPressed(enter);
    ASSERT_EQ(actions.texts.size(), 1u);
    EXPECT_EQ(actions.texts[0], L"abc");
    // Unmasking shows the text again.
    tb->setMasked(false);
    EXPECT_EQ(tb->getTextArea()->getDisplayText(), L"abc");
    EXPECT_EQ(tb->getText(), L"abc");
}

// The flag has to survive reading and copying; lost on either way, the text would be displayed in
// clear.
TEST_F(TextBoxTest, TheMaskedFlagComesFromTheFileAndGoesIntoCopies)
{
    TextBox* tb = read<TextBox>(
        "<textbox><id>p</id><name>p</name><size width='120' height='24'/><text>hush</text>"
        "<masked>true</masked></textbox>");
    ASSERT_NE(tb, nullptr);
    EXPECT_TRUE(tb->isMasked());
    EXPECT_EQ(tb->getText(), L"hush");
    EXPECT_EQ(tb->getTextArea()->getDisplayText(), L"****");
    std::unique_ptr<Panel> copy(tb->instantiate("pc", "pc"));
    auto* copied = dynamic_cast<TextBox*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isMasked());
    EXPECT_EQ(copied->getText(), L"hush");
    EXPECT_EQ(copied->getTextArea()->getDisplayText(), L"****");
    // Without the key a box is unmasked.
    TextBox* plain = read<TextBox>("<textbox><id>q</id><name>q</name><text>open</text></textbox>");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isMasked());
    EXPECT_EQ(plain->getTextArea()->getDisplayText(), L"open");
}

// The caret of an edited text sits where it sits in the same text set afresh: with spaces, a wide letter,
// a letter the font lacks, and with mark-up, which is measured token by token.
TEST_F(TextBoxTest, TheCaretAfterAnEditMatchesTheTextSetAfresh)
{
    // This box keeps being edited, while each step builds a fresh one with the same text to
    // compare against.
    TextBox* edited = focusedBox();
    edited->setTextWide(L"ab W cd");
    struct Step {
        unsigned int at;
        int32_t key;
    };
    // Traced from "ab W cd": "aba W cd", "baba W cd", "baba W ccd", "bab W ccd", "babW ccd", "abW
    // ccd", "abW ccad". The steps insert in the middle and at the start, delete in both
    // directions, and take away a blank beside the wide letter.
    const Step steps[] = {{2, A}, {0, B}, {8, C}, {4, BACK}, {3, DEL}, {1, BACK}, {6, A}};
    int made = 0;
    for (const Step& step : steps) {
        edited->setSelection(step.at, step.at);
        ASSERT_TRUE(sendKey(step.key));
        // A name of its own: a child of a repeated name displaces the earlier one, which the root then no longer
        // deletes.
        const std::string name = "fresh" + std::to_string(made++);
        TextBox* fresh = adopt(new TextBox(name, name, -1, true));
        fresh->setPosition(100, 100);
        fresh->setSize(100, 20);
        fresh->setTextWide(edited->getText());
        // A selection from 0 to i is as wide as the text before boundary i, so comparing the panel
        // sizes for all i, the end included, compares every caret position.
        for (unsigned int i = 0; i <= edited->getText().size(); ++i) {
            edited->setSelection(0, i);
            fresh->setSelection(0, i);
            EXPECT_EQ(edited->getCaretPanel()->getSize(), fresh->getCaretPanel()->getSize())
                << wideToUtf8(edited->getText()) << " " << i;
        }
        edited->setSelection(step.at, step.at);
    }
    // One text with a pair of tags and one with a "<" that is never closed. The selection length
    // is that of the raw text, tags included.
    for (const wchar_t* text : {L"a\u00e9 <smaller>bb</smaller> c", L"ab<c d"}) {
        edited->setTextWide(text);
        edited->setSelection(0, static_cast<unsigned int>(std::wcslen(text)));
        const int width = edited->getCaretPanel()->getSize().first;
        // Another text in between forces the second setTextWide to measure anew; the width must
        // not depend on what the box held before.
        edited->setTextWide(L"x");
        edited->setTextWide(text);
        edited->setSelection(0, static_cast<unsigned int>(std::wcslen(text)));
        EXPECT_EQ(edited->getCaretPanel()->getSize().first, width);
    }
}
