// Screens and the screen manager: binding to the overlay and its action sources, the XML click actions,
// activity and keys, showing, hiding and toggling with the overlay, updates and removal.
#include "GuiManagerTestSupport.h"
#include "GuiTestSupport.h"

#include "core/KeyMessage.h"
#include "gui/GuiControl.h"
#include "gui/HideAction.h"
#include "gui/ShowAction.h"

namespace {

const int32_t OIS_A = 0x1E;

// Counts what reaches a screen and lets a test run its own code in the middle of an action or an
// update.
struct TestScreen : GuiControl {
    using GuiControl::GuiControl;
    // Counted in a static because the object is gone by the time a test looks.
    ~TestScreen() override { ++deleted; }
    void handleAction(ActionEvent& event) override
    {
        // The base class runs the XML click actions, so it goes first: onAction then sees their
        // effect.
        GuiControl::handleAction(event);
        commands.push_back(event.mCommand);
        if (onAction)
            onAction();
    }
    bool update(float) override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
        return true;
    }
    bool keyStroke(GameMessage&) override
    {
        ++strokes;
        return false;
    }
    std::vector<std::string> commands;
    std::function<void()> onAction;
    std::function<void()> onUpdate;
    int updates = 0;
    int strokes = 0;
    static int deleted;
};
int TestScreen::deleted = 0;

}  // namespace

class ScreenTest : public GuiManagerTest {
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        // The counter is static and would carry over from the test before.
        TestScreen::deleted = 0;
        files["menu.xml"] = [this](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
            ContentPane* menu = overlay(overlays, "Menu", 1);
            Panel* group = place(elements, menu->getContentPanel(), "group", {0, 0, 400, 400});
            // Sits one level down in "group", while "other" hangs directly under the content
            // panel, so binding has to search the whole tree.
            button = placeButton(elements, group, "button", {0, 0, 50, 50});
            other = placeButton(elements, menu->getContentPanel(), "other", {500, 0, 50, 50});
            // A plain element without an action source. "remote" below lies in a different
            // overlay, to show how far a target is searched for.
            place(elements, menu->getContentPanel(), "panel", {0, 500, 50, 50});
            ContentPane* options = overlay(overlays, "Options", 2);
            place(elements, options->getContentPanel(), "remote", {0, 0, 50, 50});
        };
        manager->loadGuiFile("menu.xml");
        ScreenManager::getSingleton()->setGuiManager(manager);
    }
    TestScreen* screen(const std::string& overlayName)
    {
        // The constructor registers the screen with the screen manager, which also deletes it.
        // Tests must not delete the result.
        auto* made = new TestScreen(manager, manager->getOverlay(overlayName));
        return made;
    }
    void fire(ClickButton* source)
    {
        // Sends the button's own command through its action source, as a click would, without
        // going through the mouse.
        ActionEvent event(source->source.mActionCommand, -1, source);
        source->source.fireAction(event);
    }
    void strokeA()
    {
        input.keyPressed(OIS_A);
        input.keyReleased(OIS_A);
    }
    ScreenManager* screens() { return ScreenManager::getSingleton(); }

    ClickButton* button = nullptr;
    ClickButton* other = nullptr;
};

TEST_F(ScreenTest, InitListensToEveryActionSourceOfTheOverlayTreeOnceAndReleaseUndoesIt)
{
    TestScreen* menu = screen("Menu");
    EXPECT_EQ(screens()->getScreen("Menu"), menu);
    EXPECT_FALSE(menu->isActive());
    menu->init();
    fire(button);
    fire(other);
    EXPECT_EQ(menu->commands, (std::vector<std::string>{"cmd_button", "cmd_other"}));
    menu->release();
    EXPECT_EQ(menu->getOverlay(), nullptr);
    fire(button);
    EXPECT_EQ(menu->commands.size(), 2u);
    // The overlay pointer was cleared by release(), so init() has to find the overlay again.
    menu->init();
    fire(button);
    EXPECT_EQ(menu->commands, (std::vector<std::string>{"cmd_button", "cmd_other", "cmd_button"}));
    // One listener after two rounds of init() means that release() really took the first one off.
    EXPECT_EQ(button->source.getActionListeners().size(), 1u);
}

TEST_F(ScreenTest, ClickActionsRunBeforeTheSubclassOnlyForTheirOwnElementMissingTargetsIgnored)
{
    button->addClickAction(std::make_unique<HideAction>(manager, "button", "panel"));
    // No element has this name. The action must be skipped without stopping the next one.
    button->addClickAction(std::make_unique<ShowAction>(manager, "button", "nowhere"));
    button->addClickAction(std::make_unique<ShowAction>(manager, "button", "remote"));
    // Undoes the first action. If it also ran for "button", the panel would be visible again when
    // onAction looks.
    other->addClickAction(std::make_unique<ShowAction>(manager, "other", "panel"));
    manager->getElement("remote")->setVisible(false, false);
    RecordingListener shown;
    manager->getElement("panel")->addGuiElementListener(&shown);
    TestScreen* menu = screen("Menu");
    menu->init();
    // Three from "button" and one from "other", collected by init().
    EXPECT_EQ(menu->getClickActions().size(), 4u);
    bool hiddenWhenSeen = false;
    menu->onAction = [&] { hiddenWhenSeen = !manager->getElement("panel")->isVisible(); };

    fire(button);
    EXPECT_TRUE(hiddenWhenSeen);
    EXPECT_TRUE(manager->getElement("remote")->isVisible());  // targets are found in every overlay
    fire(other);
    EXPECT_TRUE(manager->getElement("panel")->isVisible());
    EXPECT_TRUE(shown.kinds.empty());  // without shown or hidden events
}

TEST_F(ScreenTest, WithoutABoundScreenClickActionsDoNotRun)
{
    button->addClickAction(std::make_unique<HideAction>(manager, "button", "panel"));
    // The button only carries its actions. A bound screen runs them, and none is bound here.
    fire(button);
    EXPECT_TRUE(manager->getElement("panel")->isVisible());
}

TEST_F(ScreenTest, TheThreeErrorLinesAndTheOtherActionsStillWork)
{
    GuiLogSandbox logs;
    // The click action makes the screen look for an action source on "panel", which has none, so
    // init() and release() each write a line about it.
    manager->getElement("panel")->addClickAction(std::make_unique<HideAction>(manager, "panel", "other"));
    button->addClickAction(std::make_unique<HideAction>(manager, "button", "other"));
    TestScreen* menu = screen("Menu");
    ContentPane lost("Lost");  // an overlay the GUI manager does not hold
    TestScreen* unbound = new TestScreen(manager, &lost);
    menu->init();
    unbound->init();
    // Nothing was bound, so this writes nothing. The three lines come from init() of "Menu",
    // init() of "Lost" and release() of "Menu", in that order.
    unbound->release();
    fire(button);
    EXPECT_FALSE(other->isVisible());
    menu->release();
    EXPECT_EQ(logs.lines("logGui.txt"),
              (std::vector<std::string>{"ERROR: GuiControl::init() can't find ActionSource: panel",
                                        "ERROR: GuiControl::init() can't find overlay: Lost",
                                        "ERROR: GuiControl::release() can't find ActionSource: panel"}));
    // Removed while the local overlay it was made with still exists.
    screens()->removeScreen("Lost");
}

TEST_F(ScreenTest, ShowingTwiceKeepsOneKeyRegistrationHidingAnInactiveScreenLeavesItsOverlay)
{
    TestScreen* menu = screen("Menu");
    menu->init();
    ContentPane* overlay = manager->getOverlay("Menu");
    overlay->setVisible(false, false);
    screens()->showScreen("Menu");
    // Hides the overlay behind the screen's back while the screen stays active. The second show
    // must bring it back without registering for keys again, or one stroke would count twice.
    overlay->setVisible(false, false);
    screens()->showScreen("Menu");
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(screens()->isScreenActive("Menu"));
    strokeA();
    EXPECT_EQ(menu->strokes, 1);

    screens()->hideScreen("Menu");
    EXPECT_FALSE(overlay->isVisible());
    strokeA();
    EXPECT_EQ(menu->strokes, 1);
    // Now the overlay is visible but its screen is inactive, so hiding the screen has nothing to
    // do.
    overlay->setVisible(true, false);
    screens()->hideScreen("Menu");
    EXPECT_TRUE(overlay->isVisible());
}

TEST_F(ScreenTest, ToggleTwiceReturnsToTheFirstStateAndMissingNamesDoNothing)
{
    TestScreen* menu = screen("Menu");
    ContentPane* overlay = manager->getOverlay("Menu");
    overlay->setVisible(false, false);
    screens()->toggleScreen("Menu");
    EXPECT_TRUE(menu->isActive());
    EXPECT_TRUE(overlay->isVisible());
    screens()->toggleScreen("Menu");
    EXPECT_FALSE(menu->isActive());
    EXPECT_FALSE(overlay->isVisible());

    // Without a screen only showing reaches the overlay of the name.
    manager->getOverlay("Options")->setVisible(false, false);
    // An overlay of this name exists but no screen, and toggling needs a screen.
    screens()->toggleScreen("Options");
    EXPECT_FALSE(manager->getOverlay("Options")->isVisible());
    screens()->showScreenRequest({"Options"});
    EXPECT_TRUE(manager->getOverlay("Options")->isVisible());
    screens()->hideScreenRequest({"Options"});
    EXPECT_TRUE(manager->getOverlay("Options")->isVisible());
    EXPECT_FALSE(screens()->isScreenActive("Options"));
    EXPECT_EQ(screens()->getScreen("Options"), nullptr);
    screens()->toggleScreenRequest({"Menu"});
    EXPECT_TRUE(menu->isActive());
}

TEST_F(ScreenTest, ALaterScreenOfTheSameNameReplacesTheEarlierWhichIsStillFreedOnce)
{
    TestScreen* first = screen("Menu");
    TestScreen* second = screen("Menu");
    EXPECT_EQ(screens()->getScreen("Menu"), second);
    EXPECT_NE(first, second);
    ScreenManager::destroySingleton();
    // One destructor run each. A leak of the replaced screen would give 1, a double delete 3.
    EXPECT_EQ(TestScreen::deleted, 2);
}

TEST_F(ScreenTest, UpdatesReachActiveScreensAndAnUpdateMayRemoveAndAddScreens)
{
    TestScreen* menu = screen("Menu");
    screen("Options");
    screens()->showScreen("Menu");
    screens()->showScreen("Options");
    TestScreen* added = nullptr;
    menu->onUpdate = [&] {
        // The swap is made in the first pass only; the second pass checks the state it left.
        if (added)
            return;
        // Deletes an active screen while updateScreens() is still going through the screens, then
        // adds one under the same name.
        screens()->removeScreen("Options");
        added = screen("Options");  // inactive: not updated
    };
    screens()->updateScreens(0.1f);
    EXPECT_EQ(menu->updates, 1);
    EXPECT_EQ(TestScreen::deleted, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(screens()->getScreen("Options"), added);
    EXPECT_EQ(added->updates, 0);
    screens()->updateScreens(0.1f);
    EXPECT_EQ(menu->updates, 2);
    EXPECT_EQ(added->updates, 0);
}

TEST_F(ScreenTest, RemovingAScreenReleasesAndDeletesIt)
{
    TestScreen* menu = screen("Menu");
    menu->init();
    screens()->showScreen("Menu");
    screens()->removeScreen("Menu");
    // Removing a name that is no longer there does nothing, so the count stays at 1.
    screens()->removeScreen("Menu");
    EXPECT_EQ(TestScreen::deleted, 1);
    EXPECT_EQ(screens()->getScreen("Menu"), nullptr);
    // A listener or key registration left behind would now call into the deleted screen.
    fire(button);
    strokeA();
    EXPECT_TRUE(button->source.getActionListeners().empty());
}
