// Message boxes as the GUI manager shows them: buttons and results by style, the scale, modality, removal.
#include "DialogsTestSupport.h"

#include "audio/SoundMessage.h"
#include "core/Globals.h"
#include "core/MessageReceiver.h"
#include "gui/MessageBox.h"
#include "gui/TextArea.h"

// Drives message boxes through the GUI manager and checks what the player and the listener get. A
// start() call brings up a screen with one button that covers it, and a box is then opened on the
// glass pane and read back through shownBox(). Clicks on its buttons land in results, while
// behindActions records whatever slips through to the screen below. A clicked box leaves the popup
// list and turns invisible at once, but stays a child of the glass pane until manager->update() or
// processRemovals() runs, so tests do that before counting children.
class MessageBoxTest : public DialogsTest {
protected:
    void build(GuiLoader::ElementRegistry& elements, Panel* panel) override
    {
        // The button spans the whole 800 by 600 screen, so a click that a box fails to stop has to
        // show up in behindActions.
        behind = placeButton(elements, panel, "behind", {0, 0, 800, 600});
        behind->source.addActionListener(&behindActions);
    }
    // The newest popup is at the back of the list. The result is null when no popup is open and
    // also when the last one is not a MessageBox, so tests assert it before use.
    MessageBox* shownBox()
    {
        return manager->getPopups().empty() ? nullptr : dynamic_cast<MessageBox*>(manager->getPopups().back());
    }
    // Reads the source texts, such as "[ok]", in child order. The static_cast relies on the button
    // panel holding nothing but buttons.
    static std::vector<std::wstring> captions(const MessageBox& box)
    {
        std::vector<std::wstring> result;
        for (VardaneContainer* child : box.getButtonPanel()->getChildren())
            result.push_back(static_cast<Button*>(child)->getCaption()->getSourceText());
        return result;
    }

    ClickButton* behind = nullptr;
    RecordingActions behindActions;
    ResultRecorder results;
};

TEST_F(MessageBoxTest, EachStyleReportsItsButtonsAsTheTableSays)
{
    start();
    struct Case {
        int style;
        std::vector<std::wstring> captions;
        int pressed;  // index of the button clicked
        // Action name, button text and value as the listener gets them: ok and yes give 1, no
        // gives 0, cancel gives -1.
        ResultRecorder::Result result;
    } cases[] = {
        {0, {L"[ok]"}, 0, {"ask", "ok", 1}},
        {1, {L"[ok]", L"[cancel]"}, 0, {"ask", "ok", 1}},
        {1, {L"[ok]", L"[cancel]"}, 1, {"ask", "cancel", -1}},
        {2, {L"[yes]", L"[No]", L"[cancel]"}, 0, {"ask", "yes", 1}},
        {2, {L"[yes]", L"[No]", L"[cancel]"}, 1, {"ask", "no", 0}},
        {2, {L"[yes]", L"[No]", L"[cancel]"}, 2, {"ask", "cancel", -1}},
    };
    for (const Case& c : cases) {
        // Packs style and index into one number for the failure output: style 2 with button 1
        // reads 21.
        SCOPED_TRACE(c.style * 10 + c.pressed);
        // The recorder serves all cases, so the previous result has to go before the exact
        // comparison below.
        results.results.clear();
        manager->showMessageBox(c.style, "Really?", "ask", &results);
        MessageBox* box = shownBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isModal());
        EXPECT_EQ(box->getParent(), glass());
        EXPECT_EQ(captions(*box), c.captions);
        EXPECT_EQ(box->getTextArea()->getSourceText(), L"Really?");
        // Children come in the same order as the captions, so one index picks both.
        auto* button = static_cast<Panel*>(box->getButtonPanel()->getChildren()[c.pressed]->asPanel());
        clickOn(*button);
        EXPECT_EQ(results.results, (std::vector<ResultRecorder::Result>{c.result}));
        EXPECT_TRUE(manager->getPopups().empty());
        // The box may still be read here because a click only hides it and queues its removal.
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(box->getParent(), glass());  // still there until the end of the frame
        // Carries out the queued removal. The pointer box must not be used after this.
        manager->update(0.0f);
        EXPECT_EQ(glass()->getChildCount(), 0u);
    }
    // Every click of the loop was made over the covering button, and none got through to it.
    EXPECT_TRUE(behindActions.commands.empty());
}

TEST_F(MessageBoxTest, ShowMessageIsOneOkBoxAtTheWindowCentreWithoutResult)
{
    start();
    manager->showMessage("Could not connect.");
    MessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getSize(), (Panel::IntPair{300, 200}));
    EXPECT_EQ(box->getStyle(), 0);
    // Style 0 builds no other buttons, so their getters return null.
    EXPECT_EQ(box->getCancelButton(), nullptr);
    EXPECT_EQ(box->getNoButton(), nullptr);
    const GuiRect rect = box->getScreenRect();
    // The centre of the window is 400, 300, and half the box is 150 by 100, which puts the corner
    // at 250, 200.
    EXPECT_EQ(rect.x, 250);
    EXPECT_EQ(rect.y, 200);
    clickOn(*box->getOkButton());
    manager->update(0.0f);
    EXPECT_EQ(glass()->getChildCount(), 0u);
}

TEST_F(MessageBoxTest, WithoutAListenerStyleAndActionNameAreIgnored)
{
    start();
    // Style 2 would give three buttons, but with a null listener the box falls back to style 0 and
    // its single button.
    manager->showMessageBox(2, "text", "ignored", nullptr);
    ASSERT_NE(shownBox(), nullptr);
    EXPECT_EQ(shownBox()->getStyle(), 0);
    EXPECT_EQ(shownBox()->getButtonPanel()->getChildCount(), 1u);
}

TEST_F(MessageBoxTest, AtHalfScaleBoxAndButtonsShrinkWithTruncation)
{
    // Drops the globals when the test body ends, also when a failed ASSERT returns early, so the
    // loaded reference size cannot change the scale in later tests.
    struct GlobalsGuard {
        ~GlobalsGuard() { Globals::destroySingleton(); }
    } guard;
    ASSERT_TRUE(Globals::getSingleton()->load("gui\\manager\\Reference1280x720.xml"));
    // Both the reference and the window size are set before start(). Half the reference width at
    // full height already brings the scale down to 0.5.
    setGuiRenderWindowSize(640, 720);
    start();
    ASSERT_FLOAT_EQ(manager->getScale(), 0.5f);
    manager->showMessageBox(1, "half", "ask", &results);
    MessageBox* box = shownBox();
    ASSERT_NE(box, nullptr);
    // The 300 by 200 box at scale 0.5.
    EXPECT_EQ(box->getSize(), (Panel::IntPair{150, 100}));
    // Sizes are cut, not rounded: a height of 25, for example, halves to 12.5 and ends as 12, not
    // 13.
    EXPECT_EQ(box->getOkButton()->getSize(), (Panel::IntPair{50, 12}));
    EXPECT_EQ(box->getCancelButton()->getSize(), (Panel::IntPair{50, 12}));
    EXPECT_EQ(box->getButtonPanel()->getSize().second, 22);
}

TEST_F(MessageBoxTest, WhileOpenOnlyTheBoxGetsClicksAndKeysAndTheViewNothing)
{
    start();
    manager->showMessageBox(1, "modal", "ask", &results);
    MessageBox* box = shownBox();
    // Forgets what the view received while the box was being opened, so that only the input below
    // counts.
    view.channels.clear();
    moveTo(20, 20);  // over the button behind, outside the box
    click();
    // Return does not stand in for the ok button here: no result arrives and the box stays open.
    input.keyPressed(OIS_RETURN);
    input.keyReleased(OIS_RETURN);
    EXPECT_TRUE(behindActions.commands.empty());
    EXPECT_TRUE(view.channels.empty());
    EXPECT_TRUE(results.results.empty());
    EXPECT_EQ(shownBox(), box);

    // The same click at the same place must work once the box is gone. This shows that the modal
    // box held it back before, and not a wrong position.
    clickOn(*box->getCancelButton());
    manager->update(0.0f);
    moveTo(20, 20);
    click();
    EXPECT_EQ(behindActions.commands, (std::vector<std::string>{"cmd_behind"}));
}

TEST_F(MessageBoxTest, TwoOpenBoxesBothStayOnTheGlassPane)
{
    start();
    manager->showMessageBox(0, "first", "one", &results);
    MessageBox* first = shownBox();
    manager->showMessageBox(0, "second", "two", &results);
    MessageBox* second = shownBox();
    // The second box is added beside the first and does not replace it.
    ASSERT_NE(first, second);
    EXPECT_EQ(glass()->getChildCount(), 2u);
    // Both boxes open at the centre, so the newer one covers the older and has to be closed first.
    clickOn(*second->getOkButton());
    manager->update(0.0f);
    EXPECT_EQ(shownBox(), first);
    ASSERT_EQ(glass()->getChildCount(), 1u);
    EXPECT_EQ(glass()->getChildren()[0], first);
    clickOn(*first->getOkButton());
    // Results arrive in the order of closing. The two boxes share a recorder and are told apart by
    // their action names.
    EXPECT_EQ(results.results,
              (std::vector<ResultRecorder::Result>{{"two", "ok", 1}, {"one", "ok", 1}}));
    manager->update(0.0f);
    EXPECT_EQ(glass()->getChildCount(), 0u);
}

TEST_F(MessageBoxTest, ShownWithTheWarningCueAndButtonSounds)
{
    start();
    manager->showMessageBox(2, "sounds", "ask", &results);
    MessageBox* box = shownBox();
    EXPECT_EQ(box->getOkButton()->getSounds().at(Button::SOUND_CLICKED), "confirmed_03");
    EXPECT_EQ(box->getNoButton()->getSounds().at(Button::SOUND_CLICKED), "abort");
    EXPECT_EQ(box->getCancelButton()->getSounds().at(Button::SOUND_CLICKED), "abort");

    // Turns each sound message into "bank:cue:category" and skips other kinds of message.
    struct Recorder : MessageReceiver {
        bool handleMessage(GameMessage& message) override
        {
            if (auto* sound = dynamic_cast<SoundMessage*>(&message))
                lines.push_back(sound->soundBank + ":" + sound->cue + ":" + std::to_string(sound->category));
            return false;
        }
        std::vector<std::string> lines;
    } recorder;
    // Built by hand, because the manager shows its box at once and a receiver could only be
    // attached after the cue had been sent.
    MessageBox own("own", 100, 100);
    glass()->add(&own, -1, false);
    own.getSoundDispatcher().addReceiver(&recorder, false);
    own.showAsPopup(false);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"gui:warning:43"}));
    own.hide();
    // The box lives on the stack, so it must leave the glass pane, without being deleted, before
    // the scope ends.
    glass()->removeChild(&own, false);
}

TEST_F(MessageBoxTest, ACopyIsBuiltAgainFromTheSettings)
{
    start();
    MessageBox box("copied", 200, 120, 2, &results, "cmd");
    // The caller owns the copy, and the unique_ptr frees it if an assertion ends the test early.
    std::unique_ptr<VardaneContainer> copy(box.createCopy("c", "c"));
    auto* other = dynamic_cast<MessageBox*>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getStyle(), 2);
    EXPECT_EQ(other->getMessageText(), "copied");
    EXPECT_EQ(other->getSize(), (Panel::IntPair{200, 120}));
    EXPECT_EQ(other->getButtonPanel()->getChildCount(), 3u);
    // The copy was never shown, yet it reports to the listener and with the action name of the
    // original.
    other->getNoButton()->click();
    EXPECT_EQ(results.results, (std::vector<ResultRecorder::Result>{{"cmd", "no", 0}}));
    // Deletes the clicked copy, so other dangles from here on. The unique_ptr has to let go
    // afterwards or the object would be deleted twice.
    manager->processRemovals();
    copy.release();  // queued by its own click and deleted there
}
