// The GUI manager: scale, loading and the render list, removal and the lists that borrow elements,
// exclusive mouse receivers and the GUI reload.
#include "GuiManagerTestSupport.h"
#include "GuiTestSupport.h"

#include "core/Globals.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiControl.h"
#include "gui/GuiFadeInAnimation.h"
#include "gui/GuiElementListener.h"
#include "gui/GuiRenderHook.h"
#include "gui/MouseCursor.h"

namespace {

// Names are collected in list order, which is draw order: the first name is drawn first and so
// lies at the bottom.
std::vector<std::string> renderOrder(GuiManager& manager)
{
    std::vector<std::string> names;
    for (ContentPane* pane : manager.getRenderList())
        names.push_back(pane->getName());
    return names;
}

// Writes down the presses its element sees, into a log shared by several elements.
struct PressLog : GuiElementListener {
    // Keeps a reference, so the vector has to outlive the listener and several listeners can
    // append to one sequence.
    explicit PressLog(std::vector<std::string>& log) : log(log) {}
    bool elementPressed(GuiElementEvent& event) override
    {
        log.push_back(event.source->getId());
        // Returning false lets the press travel on to elements underneath. The z-order test
        // depends on that, since one click there has to leave five entries.
        return false;
    }
    std::vector<std::string>& log;
};

// Counts its own deletions.
struct CountedPanel : Panel {
    CountedPanel(const std::string& id, const std::string& name) : Panel(id, name) {}
    // The count lives outside the objects, so a test can read it after the panels are gone. Tests
    // that use it set it back to zero first, because it carries over from one test to the next.
    ~CountedPanel() override { ++deleted; }
    static int deleted;
};
int CountedPanel::deleted = 0;

// Exposes what a bound control receives. The base handler runs before the command is stored, so
// its normal handling still takes place, and the number of entries shows how often the control was
// bound.
struct Screen : GuiControl {
    using GuiControl::GuiControl;
    void handleAction(ActionEvent& event) override
    {
        GuiControl::handleAction(event);
        commands.push_back(event.mCommand);
    }
    std::vector<std::string> commands;
};

}  // namespace

// The scale is the smaller of window / reference in both directions, capped at 1. With a 1280x720
// reference, 640x720 gives min(0.5, 1) = 0.5, 1280x360 gives min(1, 0.5) = 0.5, and 1920x1080
// gives 1.5, which is cut to 1. A zero on either side, or no parameters, gives 1.0 and one log
// line.
TEST(GuiScale, ReferenceSizeAndWindowGiveTheScaleNeverAboveOneNeverBroken)
{
    struct Case {
        const char* globals;  // empty: no parameters at all
        int width, height;
        float scale;
        bool logged;
    } cases[] = {
        {"gui\\manager\\Reference1280x720.xml", 1280, 720, 1.0f, false},
        {"gui\\manager\\Reference1280x720.xml", 1920, 1080, 1.0f, false},
        {"gui\\manager\\Reference1280x720.xml", 640, 720, 0.5f, false},
        {"gui\\manager\\Reference1280x720.xml", 1280, 360, 0.5f, false},
        {"gui\\manager\\Reference1280x720.xml", 0, 720, 1.0f, true},
        {"gui\\manager\\ReferenceZeroWidth.xml", 640, 720, 1.0f, true},
        {"", 640, 360, 1.0f, true},
    };
    for (const Case& c : cases) {
        // A new sandbox per case keeps the expected log exact: a line written by an earlier case
        // would otherwise count against this one.
        GuiLogSandbox logs;
        if (*c.globals) {
            ASSERT_TRUE(Globals::getSingleton()->load(c.globals));
        }
        // The window size has to be in place before readReferenceScreenSize(), which works out the
        // scale from it.
        setGuiRenderWindowSize(c.width, c.height);
        GuiManager manager;
        manager.readReferenceScreenSize();
        EXPECT_FLOAT_EQ(manager.getScale(), c.scale) << c.globals << " " << c.width << "x" << c.height;
        const std::vector<std::string> expected =
            c.logged ? std::vector<std::string>{"GuiManager: no reference screen size, GUI scale 1.0"}
                     : std::vector<std::string>{};
        EXPECT_EQ(logs.lines("logGui.txt"), expected) << c.globals << " " << c.width << "x" << c.height;
        // Drops the loaded parameters. Without this the last case, which loads nothing, would
        // still find those of the case before it.
        Globals::destroySingleton();
    }
    // The window size and the resource singleton outlive this test, so they are put back for
    // whichever test runs next.
    clearGuiRenderWindowSize();
    ResourceMananger::destroySingleton();
}

TEST_F(GuiManagerTest, AFileIsListedOnceAndOnlyWhenItLoaded)
{
    // A builder that creates nothing still counts as a successful load.
    files["a.xml"] = [](auto&, auto&) {};
    EXPECT_TRUE(manager->loadGuiFile("a.xml"));
    EXPECT_TRUE(manager->loadGuiFile("a.xml"));
    EXPECT_FALSE(manager->loadGuiFile("missing.xml"));
    EXPECT_EQ(manager->getLoadedFiles(), (std::vector<std::string>{"a.xml"}));
    // Checked after the failed load, so a failure must not leave the manager in its bulk loading
    // state.
    EXPECT_FALSE(manager->isBulkLoading());
}

// Two orders are at work. Drawing sorts the overlays of both loads together by z index, while
// events go through the first load from the top down and then through the second. Nine is
// therefore drawn above everything, yet sees the press after One.
TEST_F(GuiManagerTest, OverlaysDrawByZIndexAndTheTopOneOfALoadSeesEventsFirstLaterLoadsAfter)
{
    std::vector<std::string> presses;
    PressLog log(presses);
    using Panes = std::vector<std::pair<std::string, int>>;
    auto build = [&](Panes panes) {
        // The panes are captured by value because the builder runs inside loadGuiFile(), long
        // after the parameter of build has gone. The log is captured by reference and stays alive
        // for the whole test.
        return [this, &log, panes](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
            for (const auto& entry : panes) {
                ContentPane* pane = overlay(overlays, entry.first, entry.second);
                // The elements share one rectangle, so a single click at 50,50 lies over all five
                // and the log shows the order in which they were asked.
                place(elements, pane->getContentPanel(), "in" + entry.first, {0, 0, 100, 100})
                    ->addGuiElementListener(&log);
            }
        };
    };
    // Listed out of z order on purpose, so that the expected order cannot come from the order of
    // creation.
    files["first.xml"] = build({{"Five", 5}, {"One", 1}, {"Three", 3}});
    files["second.xml"] = build({{"Nine", 9}, {"Zero", 0}});
    ASSERT_TRUE(manager->loadGuiFile("first.xml"));
    EXPECT_EQ(renderOrder(*manager), (std::vector<std::string>{"One", "Three", "Five"}));
    ASSERT_TRUE(manager->loadGuiFile("second.xml"));
    EXPECT_EQ(renderOrder(*manager), (std::vector<std::string>{"Zero", "One", "Three", "Five", "Nine"}));

    moveTo(50, 50);
    click();
    EXPECT_EQ(presses, (std::vector<std::string>{"inFive", "inThree", "inOne", "inNine", "inZero"}));
}

TEST_F(GuiManagerTest, EqualZIndicesKeepTheirPlacesAcrossLoads)
{
    files["a.xml"] = [](auto&, GuiLoader::OverlayRegistry& overlays) { overlay(overlays, "B", 1); };
    files["b.xml"] = [](auto&, GuiLoader::OverlayRegistry& overlays) { overlay(overlays, "A", 1); };
    manager->loadGuiFile("a.xml");
    manager->loadGuiFile("b.xml");
    // B was loaded first and stays first. The names run against the alphabet, so a tie broken by
    // name would fail here.
    EXPECT_EQ(renderOrder(*manager), (std::vector<std::string>{"B", "A"}));
}

// Four calls queue three distinct elements, and three deletions must follow. The parent stands
// ahead of its child in the queue, so deleting the parent must not leave the child's entry to be
// deleted a second time.
TEST_F(GuiManagerTest, QueuedTwiceIsDeletedOnceAndAParentQueuedWithItsChildFreesItFirst)
{
    CountedPanel::deleted = 0;
    ContentPane* pane = nullptr;
    files["a.xml"] = [&](GuiLoader::ElementRegistry&, GuiLoader::OverlayRegistry& overlays) {
        pane = overlay(overlays, "Pane", 1);
    };
    manager->loadGuiFile("a.xml");
    auto* parent = new CountedPanel("parent", "parent");
    auto* child = new CountedPanel("child", "child");
    auto* loose = new CountedPanel("loose", "loose");  // never added anywhere
    pane->getContentPanel()->add(parent);
    parent->add(child);
    manager->removeLater(parent);
    manager->removeLater(child);
    // The repeated request is ignored, which is why the queue holds 3 entries and not 4.
    manager->removeLater(parent);
    manager->removeLater(loose);
    EXPECT_EQ(manager->getRemovalQueue().size(), 3u);
    // The queue is emptied by update() even when no time has passed; until then the elements stay
    // alive.
    manager->update(0.0f);
    EXPECT_EQ(CountedPanel::deleted, 3);
    EXPECT_TRUE(manager->getRemovalQueue().empty());
    EXPECT_EQ(pane->getContentPanel()->getChildCount(), 0u);
}

// Two children share the name "tip", and the later one owns it in the holder's lookup. Removing
// the earlier one by name would delete the wrong panel, so the removal has to go by pointer.
TEST_F(GuiManagerTest, ARemovalTakesExactlyTheQueuedElementNotAnotherOfTheSameName)
{
    CountedPanel::deleted = 0;
    Panel holder("holder", "holder");
    auto* displaced = new CountedPanel("a", "tip");
    auto* current = new CountedPanel("b", "tip");
    holder.add(displaced);
    holder.add(current);  // takes the name; the first keeps its parent link
    manager->removeLater(displaced);
    manager->update(0.0f);
    EXPECT_EQ(CountedPanel::deleted, 1);
    // The lookup still finds the second panel, so deleting the first did not take the shared name
    // out of the holder.
    EXPECT_EQ(holder.findChild("tip", false), current);
    EXPECT_EQ(current->getParent(), &holder);
    manager->removeLater(current);
    manager->update(0.0f);
    EXPECT_EQ(CountedPanel::deleted, 2);
    EXPECT_EQ(holder.getChildCount(), 0u);
}

TEST_F(GuiManagerTest, ADeletedElementLeavesThePopupsTheUpdateListAndTheRegistry)
{
    Panel* popup = nullptr;
    Panel* ticking = nullptr;
    files["a.xml"] = [&](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
        ContentPane* pane = overlay(overlays, "Pane", 1);
        popup = place(elements, pane->getContentPanel(), "popup", {0, 0, 10, 10});
        ticking = place(elements, pane->getContentPanel(), "ticking", {20, 0, 10, 10});
    };
    manager->loadGuiFile("a.xml");
    popup->showAsPopup(false);
    manager->addToUpdateList(ticking);
    // Added twice, so that one removal has to leave no second entry behind.
    manager->addToUpdateList(ticking);
    { Panel stray("ticking", "stray"); }  // the same id, never registered: the registry keeps its element
    // The stray panel has already been destroyed here. Its destructor must compare the registered
    // pointer and not just the id, or it would unregister an element that is still alive.
    EXPECT_EQ(manager->getElement("ticking"), ticking);
    manager->removeLater(popup);
    manager->removeLater(ticking);
    manager->update(0.1f);
    EXPECT_TRUE(manager->getPopups().empty());
    EXPECT_TRUE(manager->getUpdateList().empty());
    EXPECT_EQ(manager->getElement("popup"), nullptr);
    EXPECT_EQ(manager->getElement("ticking"), nullptr);
    moveTo(5, 5);
    click();
    // The point lies where the popup used to be. The input now passes through to the view, which
    // shows that nothing in the GUI holds it back any more.
    EXPECT_EQ(view.channels, (std::vector<int>{1, 2, 3}));
}

// Forgetting elements is not deleting them: the panels stay alive, but the manager and the
// animator must let go of those below the given roots. "kept" sits in the same lists outside the
// root and shows that nothing more is dropped.
TEST_F(GuiManagerTest, ElementsSetAsideLeaveTheManagersListsAndTheirAnimationsButNotWhatLiesOutside)
{
    Panel* kept = nullptr;
    files["a.xml"] = [&](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
        ContentPane* pane = overlay(overlays, "Pane", 1);
        kept = place(elements, pane->getContentPanel(), "kept", {40, 0, 10, 10});
    };
    manager->loadGuiFile("a.xml");
    GuiAnimator* animator = GuiAnimator::getSingleton();
    animator->addAnimation(new GuiFadeInAnimation("fade", 1.0f));
    // A button built in code with a part, and a part under a plain container (which a walk over elements
    // does not reach).
    Panel button("button", "button");
    auto* part = new Panel("part", "part");
    button.add(part);
    auto* plain = new VardaneContainer("plain", "plain");
    // Attached as a plain child, so "hidden" below it is out of reach of the walk that finds
    // "part".
    button.addChild(plain);
    Panel* hidden = new Panel("hidden", "hidden");
    plain->addChild(hidden);
    part->showAsPopup(false);
    kept->showAsPopup(false);
    manager->addToUpdateList(part);
    manager->addToUpdateList(hidden);
    manager->addToUpdateList(kept);
    manager->addViewElement(&button);
    manager->setHoverElement(part);
    ASSERT_TRUE(animator->startAnimation("fade", part, false, false));
    ASSERT_TRUE(animator->startAnimation("fade", kept, false, false));

    // Only the root is named; "part" has to be found by walking down from it.
    const std::unordered_set<const Panel*> roots{&button};
    manager->forgetHeldWithin(roots);
    // Running animations are held by the animator and not by the manager, so letting go of an
    // element takes both calls.
    animator->stopAnimationsWithin(roots);
    EXPECT_EQ(manager->getPopups(), (std::vector<Panel*>{kept}));
    // "hidden" is still listed because the walk stops at the plain container, and "kept" because
    // it is outside the root.
    EXPECT_EQ(manager->getUpdateList(), (std::vector<Panel*>{hidden, kept}));
    EXPECT_EQ(manager->getHoverElement(), nullptr);
    EXPECT_EQ(animator->findRunning("fade", part), nullptr);
    EXPECT_NE(animator->findRunning("fade", kept), nullptr);
    EXPECT_EQ(manager->getElement("kept"), kept);
    // The walk passed this element by, so it is taken off the list by hand before the next line
    // deletes it.
    manager->removeFromUpdateList(hidden);
    plain->removeChild(hidden, true);  // a plain container does not own its children
}

TEST_F(GuiManagerTest, AReloadUnderAnOpenPopupAndATickingElementLeavesNoPointerToTheOldOnes)
{
    // The builder makes new elements each time it runs, so the reload gives other objects under
    // the same ids.
    files["a.xml"] = [&](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
        ContentPane* pane = overlay(overlays, "Pane", 1);
        place(elements, pane->getContentPanel(), "popup", {0, 0, 10, 10});
        place(elements, pane->getContentPanel(), "ticking", {20, 0, 10, 10});
    };
    manager->loadGuiFile("a.xml");
    // Belongs to the state before the reload and is not used after it; from then on elements are
    // looked up by id again.
    Panel* oldPopup = manager->getElement("popup");
    oldPopup->showAsPopup(false);
    manager->addToUpdateList(manager->getElement("ticking"));
    moveTo(5, 5);
    // Leaves a removal pending when the reload starts. The queue must be empty afterwards, as its
    // entry refers to an element of the old GUI.
    manager->removeLater(manager->getElement("ticking"));
    manager->reloadAll();
    EXPECT_TRUE(manager->getPopups().empty());
    EXPECT_TRUE(manager->getUpdateList().empty());
    EXPECT_TRUE(manager->getRemovalQueue().empty());
    EXPECT_EQ(manager->getHoverElement(), nullptr);
    ASSERT_NE(manager->getElement("popup"), nullptr);
    // Runs the update list and the removal queue once after the reload, where a leftover pointer
    // to an old element would be used.
    manager->update(0.5f);
    moveTo(25, 5);
    click();
    EXPECT_TRUE(view.channels.empty());  // modal before the reload, over the new element after it
}

TEST_F(GuiManagerTest, ExclusiveReceiversAloneGetTheGuiEventsUntilCleared)
{
    Panel* normal = nullptr;
    Panel* highlighted = nullptr;
    std::vector<std::string> presses;
    PressLog log(presses);
    files["a.xml"] = [&](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
        ContentPane* pane = overlay(overlays, "Pane", 1);
        normal = place(elements, pane->getContentPanel(), "normal", {0, 0, 100, 100});
        highlighted = place(elements, pane->getContentPanel(), "highlighted", {200, 0, 100, 100});
    };
    manager->initOverlay();
    manager->loadGuiFile("a.xml");
    normal->addGuiElementListener(&log);
    highlighted->addGuiElementListener(&log);
    // A null receiver changes nothing, so the list stays empty and normal dispatch goes on.
    manager->addExclusiveMouseReceiver(nullptr);  // no null entry, not even the cursor's
    EXPECT_TRUE(manager->getMouseDispatcher().getExclusiveReceivers().empty());
    manager->addExclusiveMouseReceiver(highlighted->getMouseListener());
    // The cursor's own listener is appended behind the receiver. Without it the cursor would stop
    // following the mouse while the list is in use.
    EXPECT_EQ(manager->getMouseDispatcher().getExclusiveReceivers(),
              (std::vector<MessageReceiver*>{highlighted->getMouseListener(), manager->getCursor()->getMouseListener()}));

    moveTo(50, 50);
    click();
    moveTo(250, 50);
    click();
    // The click at 50,50 was over "normal" and left no entry, as that element is not in the
    // exclusive list.
    EXPECT_EQ(presses, (std::vector<std::string>{"highlighted"}));
    EXPECT_EQ(manager->getCursor()->getPosition(), (Panel::IntPair{250, 50}));

    manager->clearExclusiveMouseReceivers();
    moveTo(50, 50);
    click();
    EXPECT_EQ(presses, (std::vector<std::string>{"highlighted", "normal"}));

    // A receiver that goes away leaves the list with it.
    manager->addExclusiveMouseReceiver(highlighted->getMouseListener());
    manager->removeLater(highlighted);
    manager->update(0.0f);
    // Deleting the element took its receiver out, but the cursor's entry stays, so the list is not
    // empty and remains in force until it is cleared.
    EXPECT_EQ(manager->getMouseDispatcher().getExclusiveReceivers(),
              (std::vector<MessageReceiver*>{manager->getCursor()->getMouseListener()}));
    // Sends an event through the shortened list, where a pointer to the deleted receiver would be
    // called.
    click();
    manager->clearExclusiveMouseReceivers();
}

// Sets up state that the files do not describe, such as visibility, cursor position and control
// bindings, and checks that it survives the rebuild, while pointers into the old GUI are replaced.
TEST_F(GuiManagerTest, AReloadKeepsHiddenElementsHiddenTheCursorInPlaceAndScreensBoundOnce)
{
    files["a.xml"] = [this](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
        ContentPane* pane = overlay(overlays, "Menu", 1);
        placeButton(elements, pane->getContentPanel(), "start", {0, 0, 100, 100});
        place(elements, pane->getContentPanel(), "banner", {200, 0, 100, 100});
        overlay(overlays, "Hidden", 2);
    };
    // The drag overlay comes from the file that initOverlay() loads, so the reload has to go
    // through that file as well as a.xml.
    files["gui\\Gui_InitOverlay.xml"] = [](auto&, GuiLoader::OverlayRegistry& overlays) {
        overlay(overlays, "DnDOverlay", 3);
    };
    manager->initOverlay();
    manager->loadGuiFile("a.xml");
    auto* screen = new Screen(manager, manager->getOverlay("Menu"));
    screen->init();
    manager->getElement("banner")->setVisible(false, false);
    manager->getOverlay("Hidden")->setVisible(false, false);
    moveTo(321, 123);
    ContentPane* oldDrag = manager->getOverlay("DnDOverlay");
    ASSERT_EQ(manager->getDragAndDrop()->overlay, oldDrag);

    // An entry of the old GUI's texture table. The whole table must be gone after the reload, so
    // that textures are read afresh.
    ResourceMananger::getSingleton()->addResource<GuiTextureInfo>(
        "Gui/Textures", "old", new GuiTextureInfo("old", "old.png", 4, 4, 0, 0, 0, 0, nullptr));

    manager->reloadAll();
    EXPECT_EQ(ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures"), nullptr);
    EXPECT_FALSE(manager->getElement("banner")->isVisible());
    EXPECT_FALSE(manager->getOverlay("Hidden")->isVisible());
    EXPECT_TRUE(manager->getOverlay("Menu")->isVisible());
    ASSERT_NE(manager->getCursor(), nullptr);
    EXPECT_EQ(manager->getCursor()->getPosition(), (Panel::IntPair{321, 123}));
    EXPECT_EQ(manager->getRenderListener()->getCursor(), manager->getCursor());
    // Compared with an overlay looked up after the reload, so a pointer kept from the old GUI
    // would not match.
    EXPECT_EQ(manager->getDragAndDrop()->overlay, manager->getOverlay("DnDOverlay"));
    // Overlays that are not visible keep their place in the list, and the reload adds no second
    // entry for any of them.
    EXPECT_EQ(renderOrder(*manager), (std::vector<std::string>{"Menu", "Hidden", "DnDOverlay"}));

    moveTo(50, 50);
    click();
    // One click gives one command. A screen bound again without dropping its first binding would
    // record "cmd_start" twice, and one that was not bound again would record nothing.
    EXPECT_EQ(screen->commands, (std::vector<std::string>{"cmd_start"}));
    EXPECT_EQ(manager->getCursor()->getPosition(), (Panel::IntPair{50, 50}));
}

TEST_F(GuiManagerTest, ShowAndHideTakeTheOverlayBeforeAnElementOfTheSameKeyWithTheirEvents)
{
    Panel* sameKey = nullptr;
    files["a.xml"] = [&](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
        ContentPane* pane = overlay(overlays, "Both", 1);
        // Has the same key as the overlay, so show() and hide() must choose between the two.
        sameKey = place(elements, pane->getContentPanel(), "Both", {0, 0, 10, 10});
        place(elements, pane->getContentPanel(), "only", {20, 0, 10, 10});
    };
    manager->loadGuiFile("a.xml");
    ContentPane* pane = manager->getOverlay("Both");
    RecordingListener paneEvents, elementEvents;
    // Showing or hiding an overlay is reported through its content panel, so that is where the
    // listener goes.
    pane->getContentPanel()->addGuiElementListener(&paneEvents);
    manager->getElement("only")->addGuiElementListener(&elementEvents);

    EXPECT_TRUE(manager->hide("Both"));
    EXPECT_FALSE(pane->isVisible());
    // The element's own flag is untouched, which proves that the key was resolved to the overlay.
    EXPECT_TRUE(sameKey->isVisible());
    EXPECT_TRUE(manager->show("Both"));
    EXPECT_TRUE(manager->hide("only"));
    EXPECT_TRUE(manager->show("only"));
    EXPECT_FALSE(manager->show("nothing"));
    EXPECT_FALSE(manager->hide("nothing"));
    EXPECT_EQ(paneEvents.kinds, (std::vector<int>{GUI_EVENT_HIDDEN, GUI_EVENT_SHOWN}));
    EXPECT_EQ(elementEvents.kinds, (std::vector<int>{GUI_EVENT_HIDDEN, GUI_EVENT_SHOWN}));
}

TEST_F(GuiManagerTest, AChangeReportedToTheManagerMarksTheElementsOverlayForRedrawing)
{
    Panel* element = nullptr;
    files["a.xml"] = [&](GuiLoader::ElementRegistry& elements, GuiLoader::OverlayRegistry& overlays) {
        element = place(elements, overlay(overlays, "Pane", 1)->getContentPanel(), "e", {0, 0, 10, 10});
    };
    manager->loadGuiFile("a.xml");
    ContentPane* pane = manager->getOverlay("Pane");
    // Clears the mark left by loading; otherwise the check after the report would pass without the
    // report doing anything.
    pane->rebuildRenderLists();
    ASSERT_FALSE(pane->isDirty());
    manager->getChangeListener()->childChanged(element);
    EXPECT_TRUE(pane->isDirty());
    // A report without an element has no overlay to mark and must simply return.
    manager->getChangeListener()->childChanged(nullptr);
}

namespace {
// Sets a flag of the test when destroyed. The flag is held by reference and so must outlive the
// panel.
class NoticedPanel : public Panel {
public:
    explicit NoticedPanel(bool& gone) : Panel("Noticed", "Noticed"), gone(gone) {}
    ~NoticedPanel() override { gone = true; }
    bool& gone;
};
}  // namespace

TEST_F(GuiManagerTest, AnElementQueuedForRemovalGoesWithTheManager)
{
    bool gone = false;
    // The panel has no parent, so nothing but the removal queue refers to it.
    manager->removeLater(new NoticedPanel(gone));
    // No update() runs in between: destroying the manager has to free what is still waiting in the
    // queue.
    GuiManager::destroySingleton();
    EXPECT_TRUE(gone);
}
