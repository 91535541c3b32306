// Drag and drop through the input core: copies and moved elements, tints, drops, Shift drops, cancels,
// a GUI reload during a drag and a GUI without the drag overlay.
#include "DialogsTestSupport.h"

#include <algorithm>

#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/DragClassFilter.h"
#include "gui/DragListener.h"

namespace {

// Drag classes: the source carries the first, so a filter made for it accepts the drag and one
// made for the second refuses it.
const int SHIP_COMPONENT = 32;
const int CREW_CAPTAIN = 8;

// Counts the living elements of its kind, copies included.
struct CountingPanel : Panel {
    CountingPanel(const std::string& id, const GuiRect& rect, GuiTextureInfo* texture) : Panel(id, id, rect, texture)
    {
        ++alive;
    }
    // The constructor instantiate() uses; it has to count as well, because the destructor counts
    // down for copies too.
    CountingPanel(const std::string& id, const std::string& name) : Panel(id, name) { ++alive; }
    ~CountingPanel() override { --alive; }
    // Overridden so that a dragged copy is a CountingPanel again. A plain Panel copy would escape
    // the count, and a leaked one would go unnoticed.
    Panel* instantiate(const std::string& id, const std::string& name) override
    {
        auto* copy = new CountingPanel(id, name);
        cloneInto(copy);
        return copy;
    }
    static int alive;
};
int CountingPanel::alive = 0;

// A drop target that adopts what it is given (as a list does).
struct AdoptingTarget : Panel {
    AdoptingTarget(const std::string& id, const GuiRect& rect, GuiTextureInfo* texture) : Panel(id, id, rect, texture) {}
    // Runs the base handling first, then takes the element as a child. True tells the caller that
    // it was adopted and must not be deleted.
    bool elementDropped(Panel* dropped, GameMessage& event, IntPair offset) override
    {
        Panel::elementDropped(dropped, event, offset);
        // One child per name: every adopted element gets its own.
        dropped->setName(dropped->getName() + "#" + std::to_string(++adoptions));
        add(dropped);
        adopted.push_back(dropped);
        return true;
    }
    // Plain pointers for the checks; the elements belong to the target as its children.
    std::vector<Panel*> adopted;
    // Keeps growing over the whole life of the target, so names stay distinct even after a test
    // has cleared `adopted`.
    int adoptions = 0;
};

// Logs the order of the notifications. In all three of them the record must carry no target.
struct DragRecorder : DragListener {
    void dragUpdated(const DragRecord& r) override { note("updated", r); }
    void dropped(const DragRecord& r) override { note("dropped", r); }
    void cancelled(const DragRecord& r) override { note("cancelled", r); }
    void note(const std::string& what, const DragRecord& r)
    {
        calls.push_back(what);
        draggedSeen.push_back(r.dragged);
        EXPECT_EQ(r.target, nullptr);
    }
    std::vector<std::string> calls;
    std::vector<Panel*> draggedSeen;
};

// Compares with a small tolerance, as colour components are floats.
bool sameColour(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
{
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

}  // namespace

// Builds a draggable source and three possible targets: one whose filter matches, one whose filter
// does not, and one without a filter. The count of living elements, checked again after the
// teardown, shows whether ownership came out even in a drag.
class DragAndDropTest : public DialogsTest {
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        // Must come before start(), which builds the source and counts it.
        CountingPanel::alive = 0;
        start();
        dnd()->addDragListener(&recorder);
    }
    void TearDown() override
    {
        // The base teardown comes first, as the elements have to be gone before they are counted.
        DialogsTest::TearDown();
        EXPECT_EQ(CountingPanel::alive, 0);  // nothing leaked, nothing freed twice
    }
    // Runs whenever the initial file is loaded, so also on a reload; the member pointers then
    // refer to the new elements.
    void build(GuiLoader::ElementRegistry& elements, Panel* panel) override
    {
        source = adopt(elements, panel, new CountingPanel("component", {100, 100, 40, 20}, texture("component")));
        source->draggable = true;
        source->dragClass = SHIP_COMPONENT;
        accepting = adopt(elements, panel, new AdoptingTarget("accepting", {400, 100, 100, 100}, texture("a")));
        accepting->setDropFilter(std::make_unique<DragClassFilter>(SHIP_COMPONENT));
        otherClass = adopt(elements, panel, new AdoptingTarget("other", {400, 300, 100, 100}, texture("o")));
        otherClass->setDropFilter(std::make_unique<DragClassFilter>(CREW_CAPTAIN));
        plain = place(elements, panel, "plain", {100, 300, 100, 100});
    }
    // Presses on the source and drags it a little: the element base starts the drag.
    void grabSource()
    {
        moveTo(110, 105);
        press();
        dragTo(115, 108);
    }
    Panel* dragOverlayPanel() { return manager->getOverlay(DnDOverlay::OVERLAY_NAME)->getContentPanel(); }

    CountingPanel* source = nullptr;
    AdoptingTarget* accepting = nullptr;
    AdoptingTarget* otherClass = nullptr;
    Panel* plain = nullptr;
    DragRecorder recorder;
};

// An ordinary drag carries a copy on the overlay while the original stays where it is.
TEST_F(DragAndDropTest, TheElementBaseDragsACopyCentredOnTheCursorAndLeavesTheSource)
{
    grabSource();
    ASSERT_TRUE(dnd()->isDragging());
    Panel* copy = dnd()->dragged;
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(CountingPanel::alive, 2);
    EXPECT_EQ(source->getParent(), root());
    EXPECT_EQ(copy->getParent(), dragOverlayPanel());
    EXPECT_TRUE(copy->beingDragged);
    EXPECT_FALSE(source->beingDragged);
    // Minus half of the 40 x 20 size: added to the pointer at (250, 250) it puts the corner at
    // (230, 240), so the copy is centred on the cursor.
    EXPECT_EQ(dnd()->grabOffset, (DnDOverlay::IntPair{-20, -10}));
    EXPECT_TRUE(manager->getOverlay(DnDOverlay::OVERLAY_NAME)->isVisible());
    EXPECT_FALSE(manager->getCursor()->isVisible());
    dragTo(250, 250);
    EXPECT_EQ(copy->getScreenRect().x, 230);
    EXPECT_EQ(copy->getScreenRect().y, 240);
    EXPECT_EQ(copy->getSize(), (Panel::IntPair{40, 20}));
    // The start of the drag was announced once; moving on added nothing.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"updated"}));
    release();
    EXPECT_FALSE(dnd()->isDragging());
    EXPECT_TRUE(manager->getCursor()->isVisible());
    // The copy that found no target is deleted in the manager's update and not in the release.
    manager->update(0.0f);
}

// Each target under the mouse takes the drop test; the last one decides tint and placement.
TEST_F(DragAndDropTest, TargetsTintTheDraggedElementByTheirFilter)
{
    // The four points are visited within one drag, accepting at both ends and refusing in between,
    // so tint and verdict have to change in both directions. A target without a filter refuses.
    struct Case {
        const char* over;
        int x, y;
        Ogre::ColourValue colour;
        bool acceptedHere;
    } cases[] = {
        {"same class", 450, 150, DnDOverlay::ACCEPT_COLOUR, true},
        {"other class", 450, 350, DnDOverlay::REFUSE_COLOUR, false},
        {"no filter", 150, 350, DnDOverlay::REFUSE_COLOUR, false},
        {"same class again", 420, 120, DnDOverlay::ACCEPT_COLOUR, true},
    };
    grabSource();
    Panel* copy = dnd()->dragged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        dragTo(c.x, c.y);
        EXPECT_TRUE(sameColour(copy->getColour(), c.colour));
        EXPECT_EQ(dnd()->accepted, c.acceptedHere);
        EXPECT_EQ(copy->getScreenRect().x, c.x - 20);
        EXPECT_EQ(copy->getScreenRect().y, c.y - 10);
    }
    release();
    manager->update(0.0f);
}

TEST_F(DragAndDropTest, ReleasesEndEachDragAsTheyShould)
{
    // `adopted` is the number of elements the target takes in this case, and `heard` the exact
    // order of notifications. A right button can start a drag, but its release cancels even over a
    // matching target. With Shift the target is given a copy, and the dragged original then ends
    // as cancelled.
    struct Case {
        const char* name;
        int x, y;
        int button;  // OIS: 0 left, 1 right
        bool shift;
        size_t adopted;
        std::vector<std::string> heard;
    } cases[] = {
        {"left over an accepting target", 450, 150, 0, false, 1, {"updated", "dropped"}},
        {"left over nothing", 300, 500, 0, false, 0, {"updated", "cancelled"}},
        {"left over another class", 450, 350, 0, false, 0, {"updated", "cancelled"}},
        {"right over an accepting target", 450, 150, 1, false, 0, {"updated", "cancelled"}},
        {"left with Shift over an accepting target", 450, 150, 0, true, 1, {"updated", "dropped", "cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        // Empties the list of pointers and not the target, which keeps its children from earlier
        // cases.
        accepting->adopted.clear();
        moveTo(110, 105);
        press(c.button);
        dragTo(115, 108);
        ASSERT_TRUE(dnd()->isDragging());
        // Remembered now, because the drag is over by the time the adopted element is compared
        // with it.
        Panel* dragged = dnd()->dragged;
        // Pressed after the drag began, so this row covers Shift being noticed during a running
        // drag.
        if (c.shift)
            input.keyPressed(OIS_SHIFT_LEFT);
        dragTo(c.x, c.y);
        release(c.button);
        if (c.shift)
            input.keyReleased(OIS_SHIFT_LEFT);
        EXPECT_FALSE(dnd()->isDragging());
        EXPECT_EQ(recorder.calls, c.heard);
        ASSERT_EQ(accepting->adopted.size(), c.adopted);
        if (c.adopted) {
            Panel* row = accepting->adopted.back();
            EXPECT_EQ(row == dragged, !c.shift);  // with Shift a fresh copy, else the dragged element itself
            EXPECT_EQ(row->getParent(), accepting);
            EXPECT_FALSE(row->beingDragged);
            EXPECT_TRUE(sameColour(row->getColour(), DnDOverlay::NORMAL_COLOUR));
        }
        // Lets the manager delete what nobody took before the overlay and the living elements are
        // counted.
        manager->update(0.0f);
        EXPECT_EQ(dragOverlayPanel()->getChildCount(), 0u);
        EXPECT_FALSE(manager->getOverlay(DnDOverlay::OVERLAY_NAME)->isVisible());
        // The source and whatever the target adopted are all that live.
        EXPECT_EQ(CountingPanel::alive, 1 + static_cast<int>(accepting->getChildCount()));
    }
    EXPECT_EQ(source->getParent(), root());
}

// Shift is let go after the drag has ended, when its release is no longer heard, so the flag must
// not be carried into the next drag.
TEST_F(DragAndDropTest, AShiftDropLeavesTheNextDragWithoutShiftAPlainDrop)
{
    grabSource();
    input.keyPressed(OIS_SHIFT_LEFT);
    dragTo(450, 150);
    release();
    input.keyReleased(OIS_SHIFT_LEFT);  // after the drag: the drag object no longer listens
    manager->update(0.0f);
    recorder.calls.clear();

    grabSource();
    EXPECT_FALSE(dnd()->multiDrop);
    Panel* dragged = dnd()->dragged;
    dragTo(450, 150);
    release();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"updated", "dropped"}));
    // The copy from the Shift drop and now the dragged element itself.
    ASSERT_EQ(accepting->adopted.size(), 2u);
    EXPECT_EQ(accepting->adopted.back(), dragged);
    manager->update(0.0f);
}

// The key goes down before there is a drag to hear it, so the start has to look at the state of
// the key.
TEST_F(DragAndDropTest, ShiftHeldWhenTheDragStartsMakesAMultiDrop)
{
    input.keyPressed(OIS_SHIFT_LEFT);
    grabSource();
    EXPECT_TRUE(dnd()->multiDrop);
    dragTo(450, 150);
    release();
    input.keyReleased(OIS_SHIFT_LEFT);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"updated", "dropped", "cancelled"}));
    EXPECT_FALSE(dnd()->multiDrop);
    manager->update(0.0f);
}

// Accepting and adopting are separate: the filter lets the drop happen, but a plain Panel does not
// take the element as a child.
TEST_F(DragAndDropTest, AnElementNobodyAdoptsIsDeletedAtTheEndOfTheFrame)
{
    plain->setDropFilter(std::make_unique<DragClassFilter>(SHIP_COMPONENT));  // accepts, adopts nothing
    grabSource();
    Panel* dragged = dnd()->dragged;
    dragTo(150, 350);
    release();
    EXPECT_FALSE(dnd()->isDragging());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"updated", "dropped"}));
    // Taken off the overlay but not yet deleted, so the pointer may still be read; the count falls
    // from 2 to 1 with the update.
    EXPECT_EQ(dragged->getParent(), nullptr);
    EXPECT_EQ(CountingPanel::alive, 2);
    manager->update(0.0f);
    EXPECT_EQ(CountingPanel::alive, 1);
}

// The second argument of startDrag asks for the element itself to be moved instead of a copy, so a
// failed drop leaves nothing behind.
TEST_F(DragAndDropTest, AMovedElementIsTheDragImageAndIsGoneWhenDroppedNowhere)
{
    ASSERT_TRUE(dnd()->startDrag(source, true, -5, -6));
    EXPECT_EQ(dnd()->dragged, source);
    EXPECT_EQ(source->getParent(), dragOverlayPanel());
    EXPECT_EQ(dnd()->grabOffset, (DnDOverlay::IntPair{-5, -6}));
    EXPECT_EQ(source->getScreenRect().x, 100);  // where it stood
    // A second start while one runs only tells the listeners again.
    EXPECT_FALSE(dnd()->startDrag(plain, false, 0, 0));
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"updated", "updated"}));
    moveTo(300, 500);
    release();
    EXPECT_EQ(recorder.calls.back(), "cancelled");
    manager->update(0.0f);
    // The dragged element was the source, so not even one is left.
    EXPECT_EQ(CountingPanel::alive, 0);
    // The member would otherwise point to the deleted element.
    source = nullptr;
}

// The drag ends inside showMessage and does not wait for the release of the button; the copy goes
// with the next update.
TEST_F(DragAndDropTest, OpeningAMessageBoxCancelsTheDrag)
{
    grabSource();
    manager->showMessage("stop");
    EXPECT_FALSE(dnd()->isDragging());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"updated", "cancelled"}));
    manager->update(0.0f);
    EXPECT_EQ(CountingPanel::alive, 1);
}

// A reload replaces the overlay, so the drag object has to cancel first and then take up the
// pointer to the new one.
TEST_F(DragAndDropTest, AReloadDuringADragCancelsItAndLaterDragsUseTheNewOverlay)
{
    grabSource();
    ContentPane* oldOverlay = manager->getOverlay(DnDOverlay::OVERLAY_NAME);
    manager->reloadAll();
    EXPECT_FALSE(dnd()->isDragging());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"updated", "cancelled"}));
    ASSERT_NE(manager->getOverlay(DnDOverlay::OVERLAY_NAME), nullptr);
    EXPECT_EQ(dnd()->overlay, manager->getOverlay(DnDOverlay::OVERLAY_NAME));
    (void)oldOverlay;
    manager->update(0.0f);
    // The button is still down from the first grab; it is let go so that the next grab starts with
    // a new press.
    release();

    // The builder made new elements for the new GUI.
    grabSource();
    ASSERT_TRUE(dnd()->isDragging());
    EXPECT_EQ(dnd()->dragged->getParent(), dragOverlayPanel());
    dragTo(450, 150);
    release();
    // One, as `accepting` is the target built by the reload and starts empty.
    EXPECT_EQ(accepting->adopted.size(), 1u);
    manager->update(0.0f);
}

// Does not call start() in SetUp, so that the test can switch the overlay off before the GUI is
// built.
class DragWithoutOverlayTest : public DialogsTest {};

TEST_F(DragWithoutOverlayTest, NoDragOverlayTurnsDragAndDropOffWithOneLine)
{
    GuiLogSandbox logs;
    withDragOverlay = false;
    start();
    // May live on the stack because the refused drag takes over no ownership.
    Panel element("e", "e", GuiRect{0, 0, 10, 10}, texture("e"));
    EXPECT_FALSE(dnd()->startDrag(&element, false, 0, 0));
    EXPECT_FALSE(dnd()->isDragging());
    const std::vector<std::string> lines = logs.lines("logGui.txt");
    // Exactly one line, even though a drag was attempted after the GUI had been built.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DnDOverlay: overlay 'DnDOverlay' not found, drag and drop off"),
              1);
}
