// Message dialogs: buttons by style flags, results, the input box and its focus, size and place.
#include "DialogsTestSupport.h"

#include "core/KeyMessage.h"
#include "core/Keymap.h"
#include "core/ResourceMananger.h"
#include "gui/MessageDialog.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"

// Checks dialogs that are built once, added to the root panel hidden, and then shown as popups as
// often as needed. The dialog() helper makes one from style flags, and clicks or Return send its
// id, the button's text and a value to results. A button click or Return hides the dialog without
// removing it, so it can be read and shown again. The button behind fills the screen and tells
// whether a click was swallowed or reached it. Several tests follow the input box, whose focus and
// text decide where keys go and whether OK can be pressed.
class MessageDialogTest : public DialogsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first. start() then runs for every test, so dialog() can
        // rely on root() being there.
        DialogsTest::SetUp();
        start();
    }
    void build(GuiLoader::ElementRegistry& elements, Panel* panel) override
    {
        behind = placeButton(elements, panel, "behind", {0, 0, 800, 600});
        behind->source.addActionListener(&behindActions);
    }
    // Adds the dialog to the root but does not show it. The default data 7 is what button clicks
    // report, and an empty message leaves out the message area.
    MessageDialog* dialog(int flags, int data = 7, const std::wstring& message = L"")
    {
        auto* made = new MessageDialog("Fleet/NameDialog", "NameDialog", &results, L"Name", flags, message, 400, 300,
                                       data);
        root()->add(made);
        return made;
    }
    // Names come in child order, so comparing them also checks the order of the buttons.
    static std::vector<std::string> buttonNames(const MessageDialog& d)
    {
        std::vector<std::string> names;
        for (VardaneContainer* child : d.getButtonsPanel()->getChildren())
            names.push_back(child->getName());
        return names;
    }

    ClickButton* behind = nullptr;
    RecordingActions behindActions;
    ResultRecorder results;
};

TEST_F(MessageDialogTest, StyleFlagsChooseInputAndButtons)
{
    struct Case {
        // As the cases show, 1 gives OK, 2 gives CANCEL, 4 gives YES and NO together, and 8 adds
        // the input box. 16 alone gives the input with OK and CANCEL.
        int flags;
        bool input;
        std::vector<std::string> buttons;
    } cases[] = {
        {16, true, {"OK", "CANCEL"}},
        {1 | 2 | 8, true, {"OK", "CANCEL"}},
        {4, false, {"YES", "NO"}},
        {1 | 4, false, {"OK", "YES", "NO"}},
        {2, false, {"CANCEL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        MessageDialog* d = dialog(c.flags);
        EXPECT_EQ(d->getInputBox() != nullptr, c.input);
        EXPECT_EQ(buttonNames(*d), c.buttons);
        for (const std::string& name : c.buttons) {
            Button* button = d->getButton(name);
            ASSERT_NE(button, nullptr);
            // Ids are paths below the dialog's id, here ending in "/Buttons/OK" for the first
            // button.
            EXPECT_EQ(button->getId(), "Fleet/NameDialog/Buttons/" + name);
            EXPECT_EQ(button->getSize(), (Panel::IntPair{70, 25}));
            EXPECT_EQ(button->mActionCommand, "Fleet/NameDialog");
            EXPECT_EQ(button->mActionText, name);
            // Each button carries the dialog's data as its value, whatever its text.
            EXPECT_EQ(button->mActionValue, 7);
        }
        if (c.input) {
            EXPECT_EQ(d->getInputBox()->getId(), "Fleet/NameDialog/Input");
            EXPECT_EQ(d->getInputBox()->getMaxCharCount(), 64);
            EXPECT_EQ(d->getInputBox()->getParent(), d->getCenterPanel());
        }
        // Adding a dialog to the root does not show it. That takes showAsPopup().
        EXPECT_FALSE(d->isVisible());
        // The next case adds a dialog with the same id, so this one is removed and deleted first.
        root()->removeChild(d, true);
    }
}

TEST_F(MessageDialogTest, ButtonsReportTheirTextWithTheDialogData)
{
    MessageDialog* d = dialog(1 | 4, 42);
    d->showAsPopup(false);
    clickOn(*d->getButton("NO"));
    // The value is the dialog's data, 42, and not a number that depends on the button, as it is
    // with message boxes.
    EXPECT_EQ(results.results, (std::vector<ResultRecorder::Result>{{"Fleet/NameDialog", "NO", 42}}));
    // Only hidden: the dialog is still a child of the root, which lets the second half of the test
    // reuse it.
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(manager->getPopups().empty());
    EXPECT_TRUE(behindActions.commands.empty());
    // Built once, shown again.
    d->showAsPopup(false);
    clickOn(*d->getButton("OK"));
    EXPECT_EQ(results.results.back(), (ResultRecorder::Result{"Fleet/NameDialog", "OK", 42}));
}

TEST_F(MessageDialogTest, ReturnInTheInputReportsOkAndLeavesNoPopup)
{
    MessageDialog* d = dialog(16);
    d->showAsPopup(false);
    // Showing the dialog is enough to focus the input. No click is needed before typing.
    ASSERT_TRUE(d->getInputBox()->isFocused());
    d->setInputText(L"Home Fleet");
    // The caret goes behind the last of the 10 characters.
    EXPECT_EQ(d->getInputBox()->getCaret(), 10u);
    input.keyPressed(OIS_RETURN);
    input.keyReleased(OIS_RETURN);
    // Return reports -1 where a click on OK reports the dialog's data, so listeners can get either
    // value with the text "OK".
    ASSERT_EQ(results.results, (std::vector<ResultRecorder::Result>{{"Fleet/NameDialog", "OK", -1}}));
    EXPECT_EQ(results.wideTexts.back(), L"Home Fleet");
    // Hiding keeps the text, so a listener or caller can still read it afterwards.
    EXPECT_EQ(d->getInputText(), L"Home Fleet");
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->getInputBox()->isFocused());
    EXPECT_TRUE(manager->getPopups().empty());
    // Nothing hidden keeps the input: the next click reaches the screen.
    moveTo(20, 20);
    click();
    EXPECT_EQ(behindActions.commands, (std::vector<std::string>{"cmd_behind"}));
}

TEST_F(MessageDialogTest, HiddenFromOutsideWhileTheInputHasTheFocusFreesTheInput)
{
    MessageDialog* d = dialog(8 | 1);
    d->showAsPopup(false);
    ASSERT_TRUE(d->getInputBox()->isFocused());
    manager->hide("Fleet/NameDialog");  // not registered: nothing happens
    // Hides the dialog without a button or Return. This path too has to release the focus and take
    // the dialog off the popup list, or keys would keep going to an invisible input.
    d->setVisible(false, true);
    EXPECT_FALSE(d->getInputBox()->isFocused());
    EXPECT_TRUE(manager->getPopups().empty());
}

TEST_F(MessageDialogTest, ThreeHundredWideAfterPackingWithTheCornerOfTheGivenSize)
{
    MessageDialog* d = dialog(1, 7, L"Declare war?");
    // Runs the layout now, because the packed size and the screen position are read right after
    // it.
    root()->validateTree();
    EXPECT_EQ(d->getSize().first, 300);
    // The corner comes from the 400 by 300 passed in: half of it taken from the centre 400, 300
    // gives 200, 150. Packing to a width of 300 does not centre the dialog again.
    EXPECT_EQ(d->getScreenRect().x, 400 - 200);
    EXPECT_EQ(d->getScreenRect().y, 300 - 150);
    ASSERT_NE(d->getMessageArea(), nullptr);
    EXPECT_EQ(d->getMessageArea()->getId(), "Fleet/NameDialog/Message");
    EXPECT_EQ(d->getMessageArea()->getSourceText(), L"Declare war?");
    EXPECT_EQ(d->getCaptionArea()->getSourceText(), L"Name");
    EXPECT_EQ(d->getZOrder(), 2);
}

TEST_F(MessageDialogTest, ClearInputDisablesOkAndInputOperationsNeedAnInput)
{
    MessageDialog* with = dialog(16);
    with->setInputText(L"abc");
    // Both buttons start in states that clearInput() must change: OK goes from hover to disabled,
    // CANCEL from disabled to normal.
    with->getButton("OK")->setState(Button::HOVER);
    with->getButton("CANCEL")->setState(Button::DISABLED);
    with->clearInput();
    EXPECT_EQ(with->getInputText(), L"");
    EXPECT_EQ(with->getInputBox()->getCaret(), 0u);
    EXPECT_EQ(with->getButton("OK")->getState(), Button::DISABLED);
    EXPECT_EQ(with->getButton("CANCEL")->getState(), Button::NORMAL);

    // The constructor without listener and data leaves the dialog data at -1.
    auto* without = new MessageDialog("Plain", "Plain", L"Caption", 4, L"", 200, 100);
    root()->add(without);
    // Flag 4 builds no input box. Setting and clearing the text then do nothing, reading gives an
    // empty string, and YES stays usable.
    without->setInputText(L"ignored");
    without->clearInput();
    EXPECT_EQ(without->getInputText(), L"");
    EXPECT_EQ(without->getDialogData(), -1);
    EXPECT_EQ(without->getButton("YES")->getState(), Button::NORMAL);
}

// OK follows the input as the player sees it: greyed while it is empty, usable once a name is set from code
// or typed (one click then confirms), greyed again when the player deletes the last letter.
TEST_F(MessageDialogTest, OkIsUsableWheneverTheInputHoldsText)
{
    // The keys as the focused input box gets them, "A" typing an "a".
    const int32_t A = 0, BACK = 58;
    auto* keymap = new Keymap();
    keymap->characters["A"] = L"a";
    ResourceMananger::getSingleton()->addResource<Keymap>("Keymap", "0", keymap);
    // Releases the keymap at the end of the scope, also after a failed ASSERT, so other tests do
    // not find it.
    struct Release {
        ~Release() { ResourceMananger::getSingleton()->releaseCategory("Keymap", true); }
    } release;
    // Hands the key straight to the box as a press, 1, and a release, 2, without passing through
    // the GUI manager.
    const auto type = [&](TextBox& box, int32_t key) {
        KeyMessage down(&input.keyboardState, key, 1);
        box.keyPressed(down);
        KeyMessage up(&input.keyboardState, key, 2);
        box.keyReleased(up);
    };
    MessageDialog* d = dialog(16);
    EXPECT_EQ(d->getButton("OK")->getState(), Button::DISABLED) << "an empty input when built";
    d->setInputText(L"New ship");
    EXPECT_EQ(d->getButton("OK")->getState(), Button::NORMAL) << "a name set from code";
    d->clearInput();
    ASSERT_EQ(d->getButton("OK")->getState(), Button::DISABLED);
    d->showAsPopup(false);
    TextBox& box = *d->getInputBox();
    ASSERT_TRUE(box.isFocused());
    type(box, A);
    ASSERT_EQ(d->getInputText(), L"a");
    EXPECT_EQ(d->getButton("OK")->getState(), Button::NORMAL) << "a typed letter";
    type(box, BACK);
    ASSERT_EQ(d->getInputText(), L"");
    EXPECT_EQ(d->getButton("OK")->getState(), Button::DISABLED) << "the last letter deleted";
    // The text was just emptied and OK disabled, so a letter is needed again before the click can
    // confirm.
    type(box, A);
    clickOn(*d->getButton("OK"));
    // A click on OK carries the default data 7, unlike Return.
    EXPECT_EQ(results.results, (std::vector<ResultRecorder::Result>{{"Fleet/NameDialog", "OK", 7}}));
    EXPECT_EQ(d->getInputText(), L"a");
}

TEST_F(MessageDialogTest, SetMessageCreatesTheAreaOnceAndAddContentGoesToTheCentre)
{
    MessageDialog* d = dialog(1);
    // The helper's default message is empty, and no area is built for it.
    EXPECT_EQ(d->getMessageArea(), nullptr);
    d->setMessage(L"one");
    TextArea* area = d->getMessageArea();
    ASSERT_NE(area, nullptr);
    d->setMessage(L"two");
    // The second call changes the text of the existing area, so pointers to it stay valid and no
    // second area piles up.
    EXPECT_EQ(d->getMessageArea(), area);
    EXPECT_EQ(area->getSourceText(), L"two");
    auto* extra = new Panel("extra", "extra", GuiRect{0, 0, 50, 40}, texture("extra"));
    d->addContent(extra);
    // Added content shares the centre panel with the input box, when there is one.
    EXPECT_EQ(extra->getParent(), d->getCenterPanel());
}
