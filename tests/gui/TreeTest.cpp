/*
 * Checks how elements behave as a tree: child bookkeeping and lookup, layout, cloning, visibility,
 * mouse and key routing, listeners, dragging, render collection and destruction. The tests build
 * small trees or single panels by hand, drive them with direct calls and compare the state left
 * behind. Small subclasses replace virtual methods to record calls or give scripted answers, so
 * one branch can be seen at a time. Popups, hover reports, drag handling and running animations
 * live in the GuiManager and GuiAnimator singletons, and destructions are counted in a static of
 * MaskShape that counting tests reset first.
 */
#include "GuiTestSupport.h"

#include "core/KeyMessage.h"
#include "core/MouseMessage.h"
#include "gui/Clickshape.h"
#include "gui/DnDOverlay.h"
#include "gui/FlowLayout.h"
#include "gui/GuiFadeInAnimation.h"
#include "gui/GuiRenderOperation.h"
#include "gui/Tooltip.h"

using TreeTest = GuiTest;

// Adding a child under a name already taken replaces the entry in both the lookup and the ordered
// list, so the two stay in step with one child left. The replaced panel is not deleted, which
// matters here because it lives on the stack.
TEST_F(TreeTest, DuplicateNameReplacesTheFirstWhichKeepsItsParentLink)
{
    Panel root("root", "root");
    Panel first("first", "same");  // its holder owns it: the parent never deletes it
    auto* second = new Panel("second", "same");
    root.add(&first);
    root.add(second);
    EXPECT_EQ(root.findChild("same", false), second);
    ASSERT_EQ(root.getOrderedChildren().size(), 1u);
    // The replaced panel still points to root although root no longer lists it, so a parent link
    // alone does not prove that the parent knows the child.
    EXPECT_EQ(first.getParent(), &root);
    // Passing true has root delete the heap panel as well as unlink it. The count then drops to
    // zero: the replaced panel does not come back.
    root.removeChild(second, true);
    EXPECT_EQ(root.getChildCount(), 0u);
}

// The two lookups use different keys whatever their names suggest: findByName matches the id and
// findChild matches the name. A child with z-order 5 goes into the lookup but not into the ordered
// children, which mouse routing walks.
TEST_F(TreeTest, LookupsUseIdOrNameAndZorderFiveIsFoundButNeverHit)
{
    Panel root("root", "root");
    root.setBounds(0, 0, 100, 100);
    auto* hidden = new Panel("idX", "nameX");
    hidden->setZOrder(5);
    hidden->setBounds(0, 0, 100, 100);
    hidden->setTextureInfo(texture());
    root.add(hidden);
    EXPECT_EQ(root.findByName("idX"), hidden);
    EXPECT_EQ(root.findByName("nameX"), nullptr);
    EXPECT_EQ(root.findChild("nameX", true), hidden);
    EXPECT_EQ(root.findChild("idX", true), nullptr);
    EXPECT_TRUE(root.getOrderedChildren().empty());
    // The point lies inside the 100 by 100 bounds and the panel has a texture, so neither position
    // nor a missing texture explains why it stays unhovered.
    auto move = mouseAt(10, 10);
    root.handleMouseEvent(*move);
    EXPECT_FALSE(hidden->isHovered());
}

// Children sort by ascending z-order, and equal values keep the order in which they were added.
// With a=2, b=0, c=2 and d=0 the zeros give b, d and the twos give a, c, hence "bdac".
TEST_F(TreeTest, ZorderRunsKeepOrderOfAddition)
{
    Panel root("root", "root");
    const char* names[] = {"a", "b", "c", "d"};
    const int zorders[] = {2, 0, 2, 0};
    for (int i = 0; i < 4; ++i) {
        auto* child = new Panel(names[i], names[i]);
        child->setZOrder(zorders[i]);
        root.add(child);
    }
    std::string order;
    for (VardaneContainer* child : root.getOrderedChildren())
        order += child->getName();
    EXPECT_EQ(order, "bdac");
}

// Makes setHovered public, so a test can set the flag directly instead of moving the mouse over
// panels that need bounds.
struct HoverPanel : Panel {
    using Panel::Panel;
    using Panel::setHovered;
};

// The tree is root over list and beside, list over button and plain, button over picture, and
// plain over underPlain. Clearing starts at the element it is called on and goes down, but stops
// at plain because that is a bare container and not a Panel.
TEST_F(TreeTest, ClearingTheHoverReachesTheSubtreeThroughElementsOnlyAndADeletedHoveredElementIsForgotten)
{
    Panel root("root", "root");
    auto* list = new HoverPanel("list", "list");
    auto* button = new HoverPanel("button", "button");
    auto* picture = new HoverPanel("picture", "picture");
    auto* plain = new VardaneContainer("plain", "plain");
    auto* underPlain = new HoverPanel("underPlain", "underPlain");
    auto* beside = new HoverPanel("beside", "beside");
    root.add(list);
    list->add(button);
    button->add(picture);
    list->addChild(plain);
    plain->addChild(underPlain);
    root.add(beside);
    for (HoverPanel* panel : {list, button, picture, underPlain, beside})
        panel->setHovered(true);

    // Clears button and picture below it; the parent, the cousin under plain and the panel in
    // another branch keep their flags.
    button->clearHover();
    EXPECT_FALSE(button->isHovered());
    EXPECT_FALSE(picture->isHovered());
    EXPECT_TRUE(list->isHovered());  // above the cleared element
    EXPECT_TRUE(underPlain->isHovered());
    EXPECT_TRUE(beside->isHovered());

    list->clearHover();
    EXPECT_FALSE(list->isHovered());
    EXPECT_TRUE(underPlain->isHovered());  // below a plain container: not reached
    EXPECT_TRUE(beside->isHovered());

    // A hovered element that goes away leaves nothing behind for the next clear to look at.
    root.removeChild(beside, true);
    // beside was hovered when it was deleted, so this walk would read freed memory if root still
    // held a pointer to it.
    root.clearHover();
    EXPECT_TRUE(underPlain->isHovered());
    // No clearHover call in this test gets past plain, so the flag is taken back by hand before
    // the panel is deleted.
    underPlain->setHovered(false);
    plain->removeAllChildren(true);
}

// Removing the children has to empty the layout's own list too, or old entries would go on taking
// up room. The child at index 2 covers the case of an element in the name table that the layout
// was never given.
TEST_F(TreeTest, RemovingAllChildrenTakesTheLaidOutOnesFromTheLayoutAndTheOthersStay)
{
    Panel root("root", "root", GuiRect{0, 0, 400, 100}, nullptr);
    root.setLayout(std::make_unique<FlowLayout>(0, 0, false, false, false, 0.0f));
    std::vector<Panel*> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(new Panel("c" + std::to_string(i), "c" + std::to_string(i), GuiRect{0, 0, 50, 50}, nullptr));
        if (i == 2)
            made.back()->setZOrder(5);  // in the name table only: the layout never had it
        root.add(made.back());
    }
    // With false the panels are unlinked but stay alive, so the pointers in made can still be used
    // below.
    root.removeAllChildren(false);
    EXPECT_EQ(root.getChildCount(), 0u);
    // Added again, the first is placed where a fresh layout places its first child.
    root.add(made[1]);
    root.validateTree();
    // If the layout still held the first panel, which is 50 wide, this one would land at x = 50
    // instead of 0.
    EXPECT_EQ(made[1]->getPosition(), (Panel::IntPair{0, 0}));
    // The panel at index 1 is left out because root has it again and deletes it with its children;
    // the other three belong to the test.
    for (Panel* panel : {made[0], made[2], made[3]})
        delete panel;
}

// A settled element is still moved by its parent's layout, but the parent's validation does not go
// down into it. Only validating the element itself, or giving it a new size from its parent, lays
// out its parts again.
TEST_F(TreeTest, ASettledElementIsPlacedByItsParentButLaysItsPartsOutOnlyWhenValidatedItself)
{
    Panel root("root", "root", GuiRect{0, 0, 400, 100}, nullptr);
    root.setLayout(std::make_unique<FlowLayout>(0, 0, false, false, false, 0.0f));
    auto* before = new Panel("before", "before", GuiRect{0, 0, 30, 50}, nullptr);
    auto* holder = new Panel("holder", "holder", GuiRect{0, 0, 200, 50}, nullptr);
    holder->setLayout(std::make_unique<FlowLayout>(0, 0, false, false, false, 0.0f));
    auto* first = new Panel("first", "first", GuiRect{0, 0, 50, 50}, nullptr);
    auto* second = new Panel("second", "second", GuiRect{0, 0, 50, 50}, nullptr);
    holder->add(first);
    holder->add(second);
    root.add(before);
    root.add(holder);
    root.validateTree();
    // The starting point: first is 50 wide, so second begins at x = 50, and before is 30 wide, so
    // holder begins at x = 30.
    ASSERT_EQ(second->getPosition(), (Panel::IntPair{50, 0}));

    // The first part grows while nothing is laid out (as in a bulk load).
    GuiManager::getSingleton()->setBulkLoading(true);
    // Under bulk loading the size changes without a layout pass, which leaves second at x = 50
    // although first now ends at x = 80.
    first->setSize(80, 50);
    before->setSize(40, 50);
    GuiManager::getSingleton()->setBulkLoading(false);
    // Set only after the sizes are stale, so the next validation of root shows what is skipped:
    // holder moves from 30 to 40, while second stays at 50.
    holder->setLayoutSettled(true);
    root.validateTree();
    EXPECT_EQ(holder->getPosition(), (Panel::IntPair{40, 0}));  // placed
    EXPECT_EQ(second->getPosition(), (Panel::IntPair{50, 0}));  // its parts left as they were
    // The settled flag does not hold back a call on the element itself, so second moves up to the
    // new width of first.
    holder->validateTree();
    EXPECT_EQ(second->getPosition(), (Panel::IntPair{80, 0}));

    // A new size from its parent's layout validates the element itself.
    first->setSize(60, 50, holder);
    // The width goes from 200 to 210 so that there is a real change, with root named as its
    // source. second then lands at 60 with no validateTree call, though holder is still settled.
    holder->setSize(210, 50, &root);
    EXPECT_EQ(second->getPosition(), (Panel::IntPair{60, 0}));
}

// Stands for a child that cannot be copied: its createCopy returns null, which drives the failure
// branch of cloning.
struct NoCopyContainer : VardaneContainer {
    using VardaneContainer::VardaneContainer;
    VardaneContainer* createCopy(const std::string&, const std::string&) override { return nullptr; }
};

// Instantiating a tree copies children with their own ids, names and click actions. A child that
// yields no copy is reported on standard output by name, and the call still returns a tree holding
// the other child.
TEST_F(TreeTest, CloneKeepsIdsAndNamesCopiesActionsAndReportsUncopyableChildren)
{
    Panel root("root", "root");
    auto* child = new Panel("cid", "cname");
    child->addClickAction(std::make_unique<ClickAction>("target"));
    root.add(child);
    root.addChild(new NoCopyContainer("nid", "broken"));

    // Capturing has to start before the copy is made, since the message is printed during the call
    // and compared in full, line breaks included.
    testing::internal::CaptureStdout();
    Panel* copy = root.instantiate("", "");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\nVardaneContainer::clone(CContainer*) -broken could not be cloned!\n");
    VardaneContainer* copied = copy->findChild("cname", false);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getId(), "cid");
    ASSERT_EQ(copied->getClickActions().size(), 1u);
    // The copied action must be a separate object. The addresses are compared because the target
    // text would match even if both elements held the same one.
    EXPECT_NE(copied->getClickActions()[0].get(), child->getClickActions()[0].get());
    EXPECT_EQ(copied->getClickActions()[0]->targetId, "target");
    // The copy is the caller's to delete; root has no link to it.
    delete copy;
}

TEST_F(TreeTest, VisibilityEventsFireOnlyOnChange)
{
    Panel panel("p", "p");
    RecordingListener listener;
    panel.addGuiElementListener(&listener);
    // A new panel is already visible, so this request changes nothing and fires no event.
    panel.setVisible(true, true);
    EXPECT_TRUE(listener.kinds.empty());
    panel.hide();  // no animation: hidden at once, notified once
    // The panel is hidden by now, so a second request adds nothing and the list below still has
    // one entry.
    panel.setVisible(false, true);
    EXPECT_EQ(listener.kinds, (std::vector<int>{GUI_EVENT_HIDDEN}));
    EXPECT_FALSE(panel.isVisible());
}

// Hiding an element whose subtree has hide animations is put off until they end. The element that
// was hidden holds the count, and a descendant's finished animation is credited to the nearest
// ancestor that is counting.
TEST_F(TreeTest, AnimationCountersAndTheNearestCountingAncestor)
{
    GuiAnimator::getSingleton()->addAnimation(new GuiFadeInAnimation("fade", 1.0f));
    Panel root("root", "root");
    root.setBounds(0, 0, 100, 100);
    auto* child = new Panel("c", "c");
    child->onHideAnimations = {"fade", "missing"};
    auto* grandchild = new Panel("g", "g");
    grandchild->onHideAnimations = {"fade"};
    root.add(child);
    child->add(grandchild);
    RecordingListener listener;
    root.addGuiElementListener(&listener);

    root.hide();
    // The fade of child and the fade of grandchild make 2. The name "missing" has no template, and
    // counting it would leave root waiting for an end that never comes.
    EXPECT_EQ(root.hideCounter, 2);  // only animations actually started count
    EXPECT_TRUE(root.isVisible());
    auto move = mouseAt(5, 5);
    EXPECT_FALSE(root.handleMouseEvent(*move));  // counting: ignores the mouse
    EXPECT_FALSE(root.isHovered());

    // The end of the animation is reported by hand instead of by running the animator. The count
    // that falls from 2 to 1 is root's, not that of grandchild.
    grandchild->animationFinished(nullptr);
    EXPECT_EQ(root.hideCounter, 1);
    child->animationFinished(nullptr);
    EXPECT_FALSE(root.isVisible());
    // The first report gives one finished event. The second brings the count to 0, and the hidden
    // event then comes before the finished event of that same report.
    EXPECT_EQ(listener.kinds, (std::vector<int>{GUI_EVENT_ANIMATION_FINISHED, GUI_EVENT_HIDDEN,
                                                GUI_EVENT_ANIMATION_FINISHED}));
}

// A click shape solid only in its left half, which also counts its destructions so that tests can
// tell who deleted it.
struct MaskShape : Clickshape {
    MaskShape() : Clickshape("mask", "mask.png", 10, 10) {}
    ~MaskShape() override { ++destroyed; }
    bool isSolidAt(const Panel&, int x, int) const override { return x < 5; }
    static int destroyed;
};
// Shared by the tests in this process, so a test that compares the count must set it to 0 first.
int MaskShape::destroyed = 0;

// Asking whether a point is inside also has a side effect: a hit can report the panel to the
// manager as hovered. The test checks the answer and the report separately.
TEST_F(TreeTest, HitTestEdgesClickShapeAndHoverOnlyFromTexturedUnsuppressed)
{
    Panel panel("p", "p");
    panel.setBounds(10, 10, 10, 10);
    // Left and top edges belong to the panel, right and bottom do not: at 10 with a size of 10 it
    // covers 10 to 19, so 19 is inside and 20 is outside.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{10, 10, true}, {19, 19, true}, {20, 15, false}, {15, 20, false}, {9, 15, false}};
    for (const Case& c : cases)
        EXPECT_EQ(panel.containsPoint(*mouseAt(c.x, c.y)), c.inside) << c.x << "," << c.y;
    EXPECT_EQ(GuiManager::getSingleton()->isOverHover(), false);  // no texture: never reported

    MaskShape shape;
    panel.setClickShape(&shape, false);
    // The shape is asked in coordinates relative to the panel: 16 - 10 = 6 is not below 5 and
    // misses, while 12 - 10 = 2 hits.
    EXPECT_FALSE(panel.containsPoint(*mouseAt(16, 12)));
    EXPECT_TRUE(panel.containsPoint(*mouseAt(12, 12)));

    panel.setTextureInfo(texture());
    panel.hoverSuppressed = true;
    // The point is solid and the panel now has a texture, so suppression is what keeps the hit
    // from being reported.
    panel.containsPoint(*mouseAt(12, 12));
    EXPECT_FALSE(GuiManager::getSingleton()->isOverHover());
    panel.hoverSuppressed = false;
    panel.setTooltip(std::make_unique<Tooltip>());
    panel.containsPoint(*mouseAt(12, 12));
    EXPECT_EQ(GuiManager::getSingleton()->getHoverElement(), &panel);
    // shape is declared after panel and so is destroyed first; detaching it keeps panel from
    // holding a pointer to a dead object.
    panel.setClickShape(nullptr, false);
}

// Writes "name:kind" into a log owned by the test, so that several panels sharing one listener
// leave a single sequence to compare.
struct OrderListener : GuiElementListener {
    explicit OrderListener(std::vector<std::string>& log) : log(log) {}
    bool onGuiEvent(GuiElementEvent& event, int kind) override
    {
        log.push_back(event.source->getName() + ":" + std::to_string(kind));
        // Never consumes, so the event goes on to the panels behind and they are logged as well.
        return false;
    }
    // Held by reference: the vector has to outlive the listener.
    std::vector<std::string>& log;
};

// Entering is reported to the parent first and then to children from front to back. Leaving runs
// the other way round, with the parent last.
TEST_F(TreeTest, RoutingGoesFrontToBackAndChildrenExitBeforeTheParent)
{
    std::vector<std::string> log;
    // Declared before root, so the listener and its log outlive the panels that hold a pointer to
    // it.
    OrderListener listener(log);
    Panel root("root", "root");
    root.setBounds(0, 0, 100, 100);
    Panel* kids[3];
    const char* names[] = {"low", "high", "high2"};
    const int zorders[] = {0, 2, 2};
    for (int i = 0; i < 3; ++i) {
        kids[i] = new Panel(names[i], names[i]);
        kids[i]->setBounds(0, 0, 50, 50);
        kids[i]->setZOrder(zorders[i]);
        kids[i]->addGuiElementListener(&listener);
        root.add(kids[i]);
    }
    root.addGuiElementListener(&listener);
    // The three children overlap at this point and have no texture, so none of them consumes the
    // move and all are entered. high2 comes before high because, at equal z-order, the later one
    // lies in front.
    root.handleMouseEvent(*mouseAt(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"root:0", "high2:0", "high:0", "low:0"}));
    log.clear();
    // The point is outside root too, so a single event makes the whole tree report its exit.
    root.handleMouseEvent(*mouseAt(200, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"low:1", "high:1", "high2:1", "root:1"}));
}

TEST_F(TreeTest, TexturedElementsConsumeMovesAndHoverTextureIsRestored)
{
    Panel root("root", "root");
    root.setBounds(0, 0, 100, 100);
    auto* front = new Panel("f", "f");
    front->setBounds(0, 0, 50, 50);
    root.add(front);
    // Without textures the move passes through both panels unconsumed.
    EXPECT_FALSE(root.handleMouseEvent(*mouseAt(10, 10)));
    GuiTextureInfo* normal = texture();
    GuiTextureInfo* hover = texture();
    front->setTextureInfo(normal);
    front->setHoverTexture(hover);
    // The pointer was already over front before it had a texture, and this next move inside it
    // still swaps the hover texture in.
    EXPECT_TRUE(root.handleMouseEvent(*mouseAt(11, 10)));
    EXPECT_EQ(front->getTextureInfo(), hover);
    // Still inside root but outside front, whose normal texture must have been remembered during
    // the swap to be put back here.
    root.handleMouseEvent(*mouseAt(80, 80));
    EXPECT_EQ(front->getTextureInfo(), normal);
}

// A shown popup consumes mouse events even outside its 10 by 10 bounds. Once hidden it lets an
// event inside them pass and is gone from the manager's popup list.
TEST_F(TreeTest, ModalConsumesOutsideAndHiddenIsPassedOver)
{
    Panel popup("p", "p");
    popup.setBounds(0, 0, 10, 10);
    popup.showAsPopup(false);
    EXPECT_TRUE(popup.handleMouseEvent(*mouseAt(50, 50)));
    EXPECT_EQ(GuiManager::getSingleton()->getPopups().size(), 1u);
    popup.setVisible(false, false);
    EXPECT_FALSE(popup.handleMouseEvent(*mouseAt(5, 5)));
    EXPECT_TRUE(GuiManager::getSingleton()->getPopups().empty());
}

// Takes another listener off the panel while the event is still being delivered, which changes the
// listener list in the middle of its walk.
struct SelfRemovingListener : GuiElementListener {
    bool onGuiEvent(GuiElementEvent& event, int) override
    {
        ++calls;
        event.source->removeGuiElementListener(other);
        return false;
    }
    GuiElementListener* other = nullptr;
    int calls = 0;
};

// Delivery follows the order of registration. The second listener is removed by the first before
// its turn and must not be called, and the third consumes the event, so the fourth gets nothing.
TEST_F(TreeTest, FirstConsumerStopsAndRemovedListenersAreSkipped)
{
    Panel panel("p", "p");
    SelfRemovingListener remover;
    RecordingListener removed, consumer, last;
    remover.other = &removed;
    consumer.consume = true;
    panel.addGuiElementListener(&remover);
    panel.addGuiElementListener(&removed);
    panel.addGuiElementListener(&consumer);
    panel.addGuiElementListener(&last);
    GuiElementEvent event;
    // Set by hand because the first listener reaches the panel through event.source.
    event.source = &panel;
    EXPECT_TRUE(panel.fireGuiEvent(GUI_EVENT_PRESSED, event));
    EXPECT_EQ(remover.calls, 1);
    EXPECT_TRUE(removed.kinds.empty());
    EXPECT_EQ(consumer.kinds.size(), 1u);
    EXPECT_TRUE(last.kinds.empty());
}

// A drag object that answers as told, so the element base's branches can be seen on their own.
struct ScriptedDrag : DnDOverlay {
    ScriptedDrag() : DnDOverlay(GuiManager::getSingleton()) {}
    bool startDrag(Panel* element, bool, int, int) override
    {
        // A refusal leaves the dragging flag alone, so the next drag event tries to start again
        // instead of going to the drop test.
        if (!startAnswer)
            return false;
        lastStarted = element;
        // Marks the drag as running, which sends later drag events to checkDropTarget.
        dragging = true;
        return true;
    }
    bool checkDropTarget(DropFilter*, GameMessage&) override { return dropTargetAnswer; }
    void drop(Panel*, GameMessage&) override { ++dropCount; }
    bool startAnswer = true;
    bool dropTargetAnswer = false;
    Panel* lastStarted = nullptr;
    int dropCount = 0;
};

TEST_F(TreeTest, DragBranchesAndDropOnlyWithTheLeftButton)
{
    auto scripted = std::make_unique<ScriptedDrag>();
    // Ownership moves to the manager on the next line; this raw pointer stays behind to script the
    // answers and read the records.
    ScriptedDrag* dnd = scripted.get();
    GuiManager::getSingleton()->setDragAndDrop(std::move(scripted));
    Panel panel("p", "p");
    panel.draggable = true;
    dnd->startAnswer = false;
    EXPECT_FALSE(panel.mouseDragged(*mouseAt(0, 0, 4)));
    dnd->startAnswer = true;
    EXPECT_TRUE(panel.mouseDragged(*mouseAt(0, 0, 4)));
    EXPECT_EQ(dnd->lastStarted, &panel);
    dnd->dropTargetAnswer = true;
    EXPECT_TRUE(panel.mouseDragged(*mouseAt(0, 0, 4)));  // drag running: the drop test answers
    // The fourth argument is the button: releasing button 2 neither consumes the event nor drops,
    // and releasing button 1 does both.
    EXPECT_FALSE(panel.mouseReleased(*mouseAt(0, 0, 3, 2)));
    EXPECT_EQ(dnd->dropCount, 0);
    EXPECT_TRUE(panel.mouseReleased(*mouseAt(0, 0, 3, 1)));
    EXPECT_EQ(dnd->dropCount, 1);
    panel.beingDragged = true;
    EXPECT_FALSE(panel.mouseMoved(*mouseAt(0, 0)));
}

struct KeyCatcher : KeyEventListener {
    // The comma expression counts the call and then yields true, which marks the key as handled.
    bool keyDown(GameMessage&) override { return ++calls, true; }
    int calls = 0;
};

// The same key is sent before and after hiding. The receiver's count stays at 1, so a hidden
// element turns the key away before its receivers see it.
TEST_F(TreeTest, HiddenElementRefusesKeys)
{
    Panel root("root", "root");
    KeyCatcher catcher;
    root.getInputPart().addReceiver(&catcher, false);
    KeyMessage key(&keys, 30, 1);
    EXPECT_TRUE(root.handleKeyEvent(key));
    root.setVisible(false, false);
    EXPECT_FALSE(root.handleKeyEvent(key));
    EXPECT_EQ(catcher.calls, 1);
}

// Acts as the render root of its subtree and keeps the render operations handed to it, owning them
// until its destructor frees them.
struct TestRoot : VardaneContainer {
    TestRoot() : VardaneContainer("root", "root") {}
    ~TestRoot() override
    {
        for (GuiRenderOperation* operation : retired)
            delete operation;
    }
    VardaneContainer* getRenderRoot() override { return this; }
    void retireRenderOperation(GuiRenderOperation* operation) override { retired.push_back(operation); }
    std::vector<GuiRenderOperation*> retired;
};

// Operations are collected parent first, then children by ascending z-order, with a separate list
// for what is drawn on top. An element that is destroyed gives its operation to the render root
// instead of deleting it.
TEST_F(TreeTest, CollectionOrderAndDrawOnTopAndOperationHandedToTheRoot)
{
    TestRoot root;
    auto* parent = new Panel("p", "p", GuiRect{0, 0, 50, 50}, texture());
    auto* high = new Panel("h", "h", GuiRect{0, 0, 5, 5}, texture());
    high->setZOrder(2);
    auto* low = new Panel("l", "l", GuiRect{0, 0, 5, 5}, texture());
    low->setZOrder(0);
    auto* top = new Panel("t", "t", GuiRect{0, 0, 5, 5}, texture());
    top->drawOnTop = true;
    auto* underTop = new Panel("u", "u", GuiRect{0, 0, 5, 5}, texture());
    root.addChild(parent);
    parent->add(high);
    parent->add(low);
    parent->add(top);
    // underTop does not set drawOnTop itself; it lands in the second list because its parent does.
    top->add(underTop);
    std::vector<GuiRenderOperation*> normal, onTop;
    parent->collectRenderOperations(normal, onTop);
    EXPECT_EQ(normal, (std::vector<GuiRenderOperation*>{parent->getRenderOperation(), low->getRenderOperation(),
                                                         high->getRenderOperation()}));
    EXPECT_EQ(onTop, (std::vector<GuiRenderOperation*>{top->getRenderOperation(), underTop->getRenderOperation()}));

    // Read before low is deleted, since the expected pointer could not be fetched afterwards.
    GuiRenderOperation* operation = low->getRenderOperation();
    parent->removeChild(low, false);
    root.addChild(low);
    delete low;
    EXPECT_EQ(root.retired, (std::vector<GuiRenderOperation*>{operation}));
    // Comes after the comparison, which expects the operation of low alone.
    delete parent;
}

TEST_F(TreeTest, DestroyedElementLeavesEveryManagerListAndAnimation)
{
    GuiManager* manager = GuiManager::getSingleton();
    GuiAnimator::getSingleton()->addAnimation(new GuiFadeInAnimation("fade", 1.0f));
    auto* parent = new Panel("p", "p");
    auto* child = new Panel("c", "c");
    child->onShowAnimations = {"fade"};
    parent->add(child);
    // Showing child puts it in the popup list and starts its fade, so its destruction has two more
    // places to clean up besides the update list.
    child->showAsPopup(true);
    manager->addToUpdateList(child);
    manager->removeLater(parent);
    // Deleting parent also deletes child, so the entry for child must leave the queue at that
    // moment or it would be deleted twice.
    manager->removeLater(child);  // queued after its parent
    ASSERT_EQ(GuiAnimator::getSingleton()->running.size(), 1u);
    manager->update(0.1f);
    EXPECT_TRUE(manager->getPopups().empty());
    EXPECT_TRUE(GuiAnimator::getSingleton()->running.empty());
    manager->update(0.1f);  // nothing freed is touched again
}

// The flag of setClickShape decides ownership: true makes the panel delete the shape, false leaves
// that to the caller.
TEST_F(TreeTest, SharedClickShapeSurvivesTheElementOwnedOneDoesNot)
{
    MaskShape::destroyed = 0;
    auto* shared = new MaskShape();
    {
        Panel panel("p", "p");
        panel.setClickShape(shared, false);
        Panel owner("o", "o");
        owner.setClickShape(new MaskShape(), true);
    }
    // Both panels are gone here, and the single destruction is that of the owned shape; the shared
    // one is still valid for the delete below.
    EXPECT_EQ(MaskShape::destroyed, 1);
    delete shared;
}

// The shape owned by child serves as a witness: its count can only rise if deleting parent also
// ran the destructor of child.
TEST_F(TreeTest, ChildrenAreDeletedWithTheirParent)
{
    MaskShape::destroyed = 0;
    auto* parent = new Panel("p", "p");
    auto* child = new Panel("c", "c");
    child->setClickShape(new MaskShape(), true);
    parent->add(child);
    delete parent;
    EXPECT_EQ(MaskShape::destroyed, 1);
}
