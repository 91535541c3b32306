// Input routing through the GUI manager: which events the GUI consumes, popups, tooltips and the GUI
// toggle key, driven through the input core as the game drives it.
#include "GuiManagerTestSupport.h"
#include "GuiTestSupport.h"

#include "HeadlessSceneRoot.h"

#include "core/KeyConfig.h"
#include "core/KeyEventListener.h"
#include "core/KeyNames.h"
#include "gui/CursorInfo.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiElementListener.h"
#include "gui/GuiRenderHook.h"
#include "gui/Tooltip.h"

namespace {

// Raw key codes as InputCore receives them. ToggleTest binds G to the GUI toggle, and H stays
// unbound as the counter-check.
const int32_t OIS_G = 0x22;
const int32_t OIS_H = 0x23;

struct PressCount : GuiElementListener {
    bool elementPressed(GuiElementEvent&) override
    {
        ++presses;
        // Returning false claims nothing, so when a click is kept from the view in these tests,
        // that comes from the mouse being over an element and not from this listener.
        return false;
    }
    int presses = 0;
};

struct KeyRecorder : KeyEventListener {
    bool handleMessage(GameMessage& message) override
    {
        // The order is kept as well as the count, so a test can see which messages of a stroke
        // were held back before they got here.
        channels.push_back(message.channel);
        return consume;
    }
    std::vector<int> channels;
    bool consume = false;
};

}  // namespace

class RoutingTest : public GuiManagerTest {
protected:
    void SetUp() override
    {
        GuiManagerTest::SetUp();
        // The loader runs only inside initOverlay(), so the three panel pointers stay null until
        // that call and the listeners can be added only after it.
        files["gui\\Gui_InitOverlay.xml"] = [this](GuiLoader::ElementRegistry& elements,
                                                   GuiLoader::OverlayRegistry& overlays) {
            overlay(overlays, GuiManager::GLASS_PANE, 10);
            ContentPane* main = overlay(overlays, "Main", 1);
            // Rectangles are x, y, width, height. The three elements cover x 100 to 200, 300 to
            // 400 and 500 to 600, all at y 100 to 200, so (350, 150) hits "first" while (700, 150)
            // and (150, 450) hit nothing.
            target = place(elements, main->getContentPanel(), "target", {100, 100, 100, 100});
            first = place(elements, main->getContentPanel(), "first", {300, 100, 100, 100});
            second = place(elements, main->getContentPanel(), "second", {500, 100, 100, 100});
        };
        manager->initOverlay();
        target->addGuiElementListener(&targetPresses);
        first->addGuiElementListener(&firstPresses);
        second->addGuiElementListener(&secondPresses);
    }

    Panel* target = nullptr;
    Panel* first = nullptr;
    Panel* second = nullptr;
    // Registered by address. As fixture members they live on through TearDown, which runs before
    // the fixture is destroyed.
    PressCount targetPresses, firstPresses, secondPresses;
};

TEST_F(RoutingTest, AMouseEventIsConsumedExactlyWhenTheLastMoveLeftTheMouseOverAnElement)
{
    click();  // at the window centre, over nothing, before any move
    // A press arrives on channel 2 and a release on channel 3. Channel 1 is a move, and there has
    // been none yet.
    EXPECT_EQ(view.channels, (std::vector<int>{2, 3}));
    moveTo(150, 150);
    click();
    // The list is unchanged: the move onto "target" was kept from the view as well as the click.
    EXPECT_EQ(view.channels, (std::vector<int>{2, 3}));
    EXPECT_EQ(targetPresses.presses, 1);
    moveTo(150, 450);
    click();
    // The move off the element already counts as over nothing, so it reaches the view as 1, ahead
    // of the click's 2 and 3.
    EXPECT_EQ(view.channels, (std::vector<int>{2, 3, 1, 2, 3}));
    EXPECT_EQ(targetPresses.presses, 1);
    // The position is tracked even for a move that was passed on to the view.
    EXPECT_EQ(manager->getMousePosition(), (GuiManager::IntPair{150, 450}));
}

TEST_F(RoutingTest, OnlyTheNewestPopupGetsEventsInsideOrOutsideUntilItCloses)
{
    first->showAsPopup(false);
    // Opened last, so "second" is the newest popup and shuts out "first", although that is a popup
    // too.
    second->showAsPopup(false);
    // In turn over "second", over "first", over "target" and over nothing. Only the click at 550
    // may count, and the one at 700 must not fall through to the view.
    for (int x : {550, 350, 150, 700}) {
        moveTo(x, 150);
        click();
    }
    EXPECT_EQ(secondPresses.presses, 1);
    EXPECT_EQ(firstPresses.presses, 0);
    EXPECT_EQ(targetPresses.presses, 0);
    EXPECT_TRUE(view.channels.empty());
    // The drawn cursor follows the mouse outside the popup too, although the events there reach
    // nobody.
    EXPECT_EQ(manager->getCursor()->getPosition(), (Panel::IntPair{700, 150}));

    // Closing the newest popup hands the input to the one opened before it, not back to the whole
    // GUI: 350 now hits "first", while 150 on "target" is still swallowed.
    second->hide();
    for (int x : {350, 150}) {
        moveTo(x, 150);
        click();
    }
    EXPECT_EQ(firstPresses.presses, 1);
    EXPECT_EQ(targetPresses.presses, 0);
    EXPECT_TRUE(view.channels.empty());
}

// A click on an element that chooses a look for the cursor keeps that look; a later move over an element
// brings back the plain one.
TEST_F(RoutingTest, ACursorLookAnElementSetInTheEventOutlastsTheResetOfAConsumedEvent)
{
    ResourceMananger* registry = ResourceMananger::getSingleton();
    // Both looks have to be registered under the ids that the test expects the cursor to report.
    registry->addResource<CursorInfo>("Gui/CursorInfos", "Default", new CursorInfo(texture("plain"), nullptr, 0, 0));
    registry->addResource<CursorInfo>("Gui/CursorInfos", "GalaxyMove", new CursorInfo(texture("move"), nullptr, 0, 0));
    struct Chooser : GuiElementListener {
        bool elementReleased(GuiElementEvent&) override
        {
            // Set on the release, the last event of a click, so a reset made after the listeners
            // had run would overwrite it and show up below.
            GuiManager::getSingletonPtr()->getCursor()->setCursor("GalaxyMove");
            return false;
        }
    } chooser;
    target->addGuiElementListener(&chooser);
    MouseCursor* cursor = manager->getCursor();
    moveTo(150, 150);
    EXPECT_EQ(cursor->getCurrentId(), "Default");
    click();
    EXPECT_EQ(view.channels, std::vector<int>{}) << "the click was the GUI's";
    EXPECT_EQ(cursor->getCurrentId(), "GalaxyMove");
    moveTo(350, 150);
    EXPECT_EQ(cursor->getCurrentId(), "Default");
    // The listener is a local and "target" outlives this function body, so it has to be taken off
    // before it goes out of scope.
    target->removeGuiElementListener(&chooser);
}

class TooltipTest : public RoutingTest {
protected:
    void SetUp() override
    {
        // Has to come first: it loads the "Main" overlay that the new panel is added to.
        RoutingTest::SetUp();
        // Fills the whole 800 x 600 window, so the mouse finds a tooltip wherever none of the
        // three elements covers it.
        whole = new Panel("whole", "whole", GuiRect{0, 0, 800, 600}, texture("whole"));
        manager->getOverlay("Main")->getContentPanel()->add(whole);
        whole->setZOrder(0);  // behind the three elements
        auto tip = std::make_unique<Tooltip>(L"description", L"name");
        // A fixed size makes the expected positions below computable.
        tip->setSize(80, 30);
        // "whole" takes ownership on the next line. This plain pointer is for comparing and is
        // valid only as long as "whole" lives.
        tooltip = tip.get();
        whole->setTooltip(std::move(tip));
    }
    ContentPanel* glass() { return manager->getOverlay(GuiManager::GLASS_PANE)->getContentPanel(); }

    Panel* whole = nullptr;
    Tooltip* tooltip = nullptr;
};

TEST_F(TooltipTest, ShownAfterThreeTenthsOfASecondBesideTheMouseFlippedAtTheEdges)
{
    // The tooltip is 80 x 30 in a window of 800 x 600. At mouse x 700 it ends at 720 + 80 = 800
    // and just fits; at 750 it would end at 850, so it goes to 750 - 80 = 670. At mouse y 580 it
    // would end at 630, so it goes to 580 - 30 = 550. The flipped side has no gap of 20.
    struct Case {
        int mouseX, mouseY;
        Panel::IntPair at;
    } cases[] = {
        {50, 50, {70, 70}},      // 20 right of and below the mouse
        {700, 50, {720, 70}},    // right edge exactly on the window's
        {750, 50, {670, 70}},    // would cross the right edge: left of the mouse
        {50, 580, {70, 550}},    // would cross the bottom: above the mouse
        {750, 580, {670, 550}},  // both, decided independently
    };
    for (const Case& c : cases) {
        moveTo(c.mouseX, c.mouseY);
        // Just short of the limit. This also relies on the move above having hidden the previous
        // case's tooltip and restarted the rest time.
        manager->update(0.29f);
        EXPECT_EQ(manager->getShownTooltip(), nullptr) << c.mouseX << "," << c.mouseY;
        // One pixel away and back: the mouse ends on the same spot, but its rest begins anew.
        moveTo(c.mouseX, c.mouseY + 1);
        moveTo(c.mouseX, c.mouseY);
        manager->update(0.3f);
        ASSERT_EQ(manager->getShownTooltip(), tooltip) << c.mouseX << "," << c.mouseY;
        // A tooltip belongs to its element but becomes a child of the glass pane while it shows.
        EXPECT_EQ(tooltip->getParent(), glass());
        EXPECT_TRUE(tooltip->isVisible());
        EXPECT_EQ(tooltip->getPosition(), c.at) << c.mouseX << "," << c.mouseY;
    }
}

TEST_F(TooltipTest, ATooTallTooltipFitsTheWindowInsteadOfLeavingItAtTheTop)
{
    // The mouse is at (50, 250), so the usual place is (70, 270). Height 400 would end at 670
    // below and start at -150 above, which leaves 600 - 400 = 200. Height 700 gives 600 - 700 =
    // -100, held at 0. Width 790 fits on neither side, which leaves 800 - 790 = 10, while its
    // height still fits at 270.
    struct Case {
        int width, height;
        Panel::IntPair at;
    } cases[] = {
        {80, 400, {70, 200}},  // neither below nor above the mouse: as low as the window allows
        {80, 700, {70, 0}},    // taller than the window: from its top edge
        {790, 30, {10, 270}},  // wider than right or left of the mouse allows
    };
    for (const Case& c : cases) {
        tooltip->setSize(c.width, c.height);
        moveTo(50, 250);
        // From the second case on the mouse already stands at (50, 250), so only this detour is
        // sure to be a real move. It hides the last tooltip, and the next one is placed with the
        // new size.
        moveTo(50, 250 + 1);
        moveTo(50, 250);
        manager->update(0.3f);
        ASSERT_EQ(manager->getShownTooltip(), tooltip) << c.height;
        EXPECT_EQ(tooltip->getPosition(), c.at) << c.width << " x " << c.height;
    }
}

TEST_F(TooltipTest, AOnePixelMoveHidesItAndItComesBackAfterAnotherRest)
{
    moveTo(50, 50);
    manager->update(0.3f);
    ASSERT_EQ(manager->getShownTooltip(), tooltip);
    manager->update(5.0f);  // the timer stands while shown
    // Still the 0.3 that made it show; the 5 seconds were not added.
    EXPECT_EQ(manager->getHoverTime(), 0.3f);
    moveTo(51, 50);
    // The move itself hides it, with no update in between.
    EXPECT_EQ(manager->getShownTooltip(), nullptr);
    EXPECT_EQ(tooltip->getParent(), nullptr);
    EXPECT_FALSE(tooltip->isVisible());
    EXPECT_EQ(glass()->getChildCount(), 0u);
    manager->update(0.15f);
    EXPECT_EQ(manager->getShownTooltip(), nullptr);
    // Two halves meet the limit exactly, because doubling a float does not round. It shows only if
    // the time was back at zero after the move and reaching the limit is enough.
    manager->update(0.15f);
    EXPECT_EQ(manager->getShownTooltip(), tooltip);
    // Placed from the new mouse position: 51 + 20 = 71.
    EXPECT_EQ(tooltip->getPosition(), (Panel::IntPair{71, 70}));
}

TEST_F(TooltipTest, NeverDuringADragOrOverAnElementWithoutTooltip)
{
    // Set directly, without a real drag. The mouse is over "whole" and rests far longer than
    // needed, so the flag alone keeps the tooltip away.
    manager->getDragAndDrop()->dragging = true;
    moveTo(50, 50);
    manager->update(1.0f);
    EXPECT_EQ(manager->getShownTooltip(), nullptr);
    manager->getDragAndDrop()->dragging = false;

    moveTo(150, 150);  // "target" lies in front of "whole" and has no tooltip of its own
    EXPECT_TRUE(manager->isOverHover());
    // The mouse is over an element, but one without a tooltip is not remembered as the hover
    // element, and the search does not go on to "whole" behind it.
    EXPECT_EQ(manager->getHoverElement(), nullptr);
    manager->update(1.0f);
    EXPECT_EQ(manager->getShownTooltip(), nullptr);
}

TEST_F(TooltipTest, AnElementDeletedWhileItsTooltipShowsTakesItOffTheGlassPane)
{
    moveTo(50, 50);
    manager->update(0.3f);
    ASSERT_EQ(glass()->getChildCount(), 1u);
    manager->removeLater(whole);
    // removeLater() only queues the element and the next update deletes it. Zero seconds keep the
    // hover time out of the matter. From here on "whole" and "tooltip" are dangling and must not
    // be used.
    manager->update(0.0f);
    EXPECT_EQ(manager->getShownTooltip(), nullptr);
    EXPECT_EQ(manager->getHoverElement(), nullptr);
    EXPECT_EQ(glass()->getChildCount(), 0u);
    // Moving and resting again would touch any pointer the manager still held to the deleted
    // element or its tooltip.
    moveTo(60, 60);
    manager->update(1.0f);
}

TEST_F(TooltipTest, HidingAnotherTooltipOfTheSameNameLeavesTheShownOneInPlace)
{
    moveTo(50, 50);
    manager->update(0.3f);
    {
        // Its destructor, at the end of this block, is the step under test: taking a tooltip off
        // the pane has to go by the object, since both have the same name.
        Tooltip other(L"", L"");  // also "tooltip", never shown
    }
    EXPECT_EQ(tooltip->getParent(), glass());
    EXPECT_EQ(glass()->findChild("tooltip", false), tooltip);
}

TEST(GlassPane, WithoutItNoTooltipShowsAndOneLineIsWritten)
{
    // This test uses no fixture, so it sets up the singletons and window sizes itself and has to
    // take them down at the end.
    GuiLogSandbox logs;
    InputCore input;
    input.setWindowSize(800, 600);
    setGuiRenderWindowSize(800, 600);
    ScreenSize::getSingleton()->width = 800;
    ScreenSize::getSingleton()->height = 600;
    GuiManager::replaceSingleton(new GuiManager(&input));
    GuiManager* manager = GuiManager::getSingleton();
    manager->setFileLoader([](const std::string&, GuiLoader::ElementRegistry& elements,
                              GuiLoader::OverlayRegistry& overlays, ChangeListener*, float) {
        auto* pane = new ContentPane("Main");
        overlays["Main"] = pane;
        // The panel is given its address, so it is static to outlive the loader call.
        static GuiTextureInfo look("t", "t", 16, 16, 0, 0, 0, 0, nullptr);
        auto* element = new Panel("e", "e", GuiRect{0, 0, 800, 600}, &look);
        element->setTooltip(std::make_unique<Tooltip>(L"d", L"n"));
        pane->getContentPanel()->add(element);
        elements["e"] = element;
        return true;
    });
    manager->loadGuiFile("any");
    input.mouseMoved(1, 1, 0);
    manager->update(1.0f);
    // A second update past the limit, and then a message box, need the pane again. The log must
    // still have the complaint only once, followed by the text of the box.
    manager->update(1.0f);
    manager->showMessage("[ok]");
    EXPECT_EQ(manager->getShownTooltip(), nullptr);
    EXPECT_EQ(logs.lines("logGui.txt"),
              (std::vector<std::string>{"GuiManager: no overlay 'GlassPane'; tooltips and message boxes are not shown",
                                        "GuiManager::showMessageBox: [ok]"}));
    GuiManager::destroySingleton();
    ResourceMananger::destroySingleton();
    ScreenSize::destroySingleton();
    clearGuiRenderWindowSize();
}

// A headless engine root gives the render hook a scene manager to draw for.
class ToggleTest : public RoutingTest {
protected:
    // The engine is opened once and shared by all tests of this suite, which is why it is a static
    // member.
    static void SetUpTestSuite() { engine.open(); }
    static void TearDownTestSuite() { engine.close(); }
    void SetUp() override
    {
        RoutingTest::SetUp();
        // Needs the manager that RoutingTest::SetUp has just created.
        manager->getRenderListener()->attach(engine.sceneManager, nullptr);
        KeyConfig::getSingleton()->general.push_back({GuiManager::TOGGLE_GUI_ACTION, keyCodeFromName("G")});
        // Listens on the input core itself, so it records what the GUI did not keep.
        input.keyDispatcher.addReceiver(&viewKeys, false);
    }
    void TearDown() override
    {
        // The key binding lives in a singleton and would otherwise carry over into later tests.
        KeyConfig::destroySingleton();
        RoutingTest::TearDown();
    }
    size_t drawsInAFrame()
    {
        backend->events.clear();
        bool flag = false;
        // Calls the hook by hand as the engine would for the GUI's queue group. With the backend's
        // record emptied first, the "draw:" entries are those of this one call.
        manager->getRenderListener()->renderQueueStarted(GuiRenderHook::GUI_QUEUE_GROUP, "", flag);
        return backend->only("draw:").size();
    }
    void stroke(int32_t oisKey)
    {
        input.keyPressed(oisKey);
        input.keyReleased(oisKey);
    }

    static HeadlessSceneRoot engine;
    KeyRecorder viewKeys;
};

HeadlessSceneRoot ToggleTest::engine;

TEST_F(ToggleTest, TheGuiKeyStopsAndRestoresDrawingButInputStillGoesToTheGui)
{
    // One draw for each of the three elements.
    EXPECT_EQ(drawsInAFrame(), 3u);
    input.keyPressed(OIS_G);  // a press alone does nothing
    EXPECT_TRUE(manager->isGuiVisible());
    input.keyReleased(OIS_G);
    // The toggle acts on the release.
    EXPECT_FALSE(manager->isGuiVisible());
    EXPECT_FALSE(manager->getRenderListener()->isEnabled());
    EXPECT_EQ(drawsInAFrame(), 0u);
    // A full stroke is the messages 1, 2 and 3, as the H key shows below. The GUI keeps only the
    // last, so the view still sees the first two.
    EXPECT_EQ(viewKeys.channels, (std::vector<int>{1, 2}));  // the stroke was the GUI's

    moveTo(150, 150);
    click();
    // Hiding the GUI stops only the drawing. Elements stay visible in their own state and go on
    // taking the mouse.
    EXPECT_EQ(targetPresses.presses, 1);
    EXPECT_TRUE(target->isVisible());
    EXPECT_TRUE(view.channels.empty());

    stroke(OIS_H);  // another key: not the GUI's
    EXPECT_FALSE(manager->isGuiVisible());
    EXPECT_EQ(viewKeys.channels, (std::vector<int>{1, 2, 1, 2, 3}));
    stroke(OIS_G);
    EXPECT_TRUE(manager->isGuiVisible());
    EXPECT_EQ(drawsInAFrame(), 3u);
}

TEST_F(ToggleTest, WithAPopupOpenThePopupGetsTheKeyAndTheGuiStaysVisible)
{
    KeyRecorder popupKeys;
    first->getInputPart().addReceiver(&popupKeys, false);
    first->showAsPopup(false);
    stroke(OIS_G);
    EXPECT_TRUE(manager->isGuiVisible());
    // The popup gets all three messages, including the last one, which the toggle would have acted
    // on, and the view gets none.
    EXPECT_EQ(popupKeys.channels, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(viewKeys.channels.empty());
}

// A 3-D view drawn in an element of a framed screen: the mouse over it goes on to the view behind the GUI,
// unless an element inside it (a board over the view) claims it, the view is hidden or a drag runs.
TEST_F(GuiManagerTest, AViewElementHandsTheViewBehindWhatNoElementInsideItClaims)
{
    Panel* shown = nullptr;
    Panel* board = nullptr;
    files["a.xml"] = [&](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
        ContentPane* pane = overlay(overlays, "Designer", 1);
        Panel* frame = place(elements, pane->getContentPanel(), "frame", {0, 0, 400, 400});
        // Covers the same area as the view but is its sibling. Only elements inside the view may
        // claim the mouse, so this one must not stop the handing on.
        place(elements, frame, "backdrop", {50, 50, 200, 200});
        shown = place(elements, frame, "view", {50, 50, 200, 200});
        // Positions are relative to the parent, so the board lies at 60 to 100 in the window and
        // (70, 70) hits it.
        board = place(elements, shown, "board", {10, 10, 40, 40});
    };
    ASSERT_TRUE(manager->loadGuiFile("a.xml"));
    moveTo(200, 200);
    click();
    EXPECT_TRUE(view.channels.empty()) << "an ordinary element keeps the mouse";

    manager->addViewElement(shown);
    // Added twice on purpose: the single removal further down must still end the handing on.
    manager->addViewElement(shown);
    // One pixel on from the last spot. The target is decided by moves, so each change of state
    // here is followed by one.
    moveTo(201, 201);
    click();
    EXPECT_EQ(view.channels, (std::vector<int>{1, 2, 3}));
    // Over the board inside the view, the GUI keeps it.
    view.channels.clear();
    moveTo(70, 70);
    click();
    EXPECT_TRUE(view.channels.empty());
    // Outside the view (on the frame) as well.
    moveTo(300, 300);
    EXPECT_TRUE(view.channels.empty());
    // A hidden view hands nothing on.
    shown->setVisible(false, false);
    moveTo(200, 200);
    EXPECT_TRUE(view.channels.empty());
    shown->setVisible(true, false);
    moveTo(201, 200);
    EXPECT_EQ(view.channels, (std::vector<int>{1}));
    manager->removeViewElement(shown);
    view.channels.clear();
    moveTo(200, 201);
    EXPECT_TRUE(view.channels.empty());
    (void)board;
}
