/*
 * Shows a ship layout as icons on a grid of square cells and lets components be dropped onto it or
 * taken off. setLayout rebuilds the icons and fits the grid; the drop filter and the board share
 * one dropTarget, which judges a drag in testDrop and remembers the accepted cell. acceptDrop
 * places a component in that cell only, so the test has to come before the drop. The icons list
 * mirrors the icon children, and each icon points to its entry in the layout; adding or removing
 * one therefore changes layout, children and list together before the owner is told.
 */
#include "shipdesigner/LayoutBoard.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "ships/ShipModelView.h"
#include "shipdesigner/LayoutBoardIcon.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipComponent.h"
#include "ships/SpaceshipLayout.h"

namespace {

const int MOUSE_MOVED = 1;
const int MOUSE_PRESSED = 2;
const int MOUSE_RELEASED = 3;
const int MOUSE_DRAGGED = 4;

// Callers test the result for null before they use it.
DnDOverlay* dragAndDrop() { return GuiManager::getSingleton()->getDragAndDrop(); }

// The dragged element as the drop test sees it: its drag class, and its place on the drag overlay.
class DraggedPanel : public ComponentDropTarget::Dragged {
public:
    explicit DraggedPanel(Panel* panel) : panel(panel) {}
    int32_t getDragKind() const override { return panel ? panel->dragClass : -1; }
    void moveTo(float x, float y) override
    {
        // The cast cuts off the fraction, so the panel lands on whole pixels.
        if (panel)
            panel->setPosition(static_cast<int>(x), static_cast<int>(y));
    }

private:
    Panel* panel;
};

// The board's drop filter: component drags only, judged by the board's drop test.
class LayoutBoardFilter : public DropFilter {
public:
    explicit LayoutBoardFilter(ComponentDropTarget* target) : target(target) {}
    bool accepts(int dragClass) const override { return dragClass == LayoutBoard::DRAG_CLASS; }
    bool acceptDrop(Panel* dragged, GameMessage& event, IntPair grabOffset) override
    {
        const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
        // The drag class is tested again here, so a direct call cannot bring in another kind of
        // element. An event that is no mouse message, or has no mouse state, is refused.
        if (!target || !dragged || !mouse || !mouse->mouseState || !accepts(dragged->dragClass))
            return false;
        // The wrapper exists for this one call and owns nothing; through it the drop test can move
        // the dragged panel.
        DraggedPanel view(dragged);
        return target->testDrop(view, static_cast<float>(mouse->mouseState->x), static_cast<float>(mouse->mouseState->y),
                                static_cast<float>(grabOffset.first), static_cast<float>(grabOffset.second));
    }
    // A copy belongs to no board: it takes nothing.
    std::unique_ptr<DropFilter> clone() const override { return std::make_unique<LayoutBoardFilter>(nullptr); }

private:
    ComponentDropTarget* target;
};

} // namespace

LayoutBoard::LayoutBoard(const std::string& name, const std::string& lookupName, const GuiRect& placement,
                         ShipDesignerControl* boardOwner, int boardRace)
    : Panel(lookupName, name), owner(boardOwner), race(boardRace), view(*this), dropTarget(&view, nullptr)
{
    setBounds(placement, nullptr);
    Globals* globals = Globals::getSingleton();
    // setLayout does not use these two numbers for its grid; it takes the size of the layout's own
    // board.
    cols = static_cast<int>(globals->getNumberOrZero("shipdesigner", "layoutBoard", "cols"));
    rows = static_cast<int>(globals->getNumberOrZero("shipdesigner", "layoutBoard", "rows"));
    dragClass = DRAG_CLASS;
    // The filter holds a plain pointer to a member of this board, so it must not be used after the
    // board is gone.
    setDropFilter(std::make_unique<LayoutBoardFilter>(&dropTarget));
}

LayoutBoard::~LayoutBoard() = default;

float LayoutBoard::BoardView::getX() const
{
    // The left inset is added so that the drop test counts from the corner of the content, the
    // same origin acceptDrop subtracts when it places an icon.
    return static_cast<float>(owner.getScreenPixelPosition().first + owner.insets[0]);
}

float LayoutBoard::BoardView::getY() const
{
    return static_cast<float>(owner.getScreenPixelPosition().second + owner.insets[1]);
}

float LayoutBoard::BoardView::getInnerWidth() const { return static_cast<float>(owner.getContentSize().first); }

float LayoutBoard::BoardView::getInnerHeight() const { return static_cast<float>(owner.getContentSize().second); }

void LayoutBoard::setLayout(SpaceshipLayout* shown)
{
    // 1. The icons go; the render order is rebuilt once at the end, not per icon.
    setOrdered(false);
    removeAllChildren(true);
    // The list holds the same icons as the children just removed and has to be emptied with them.
    icons.clear();
    // 2.
    layout = shown;
    dropTarget.setLayout(shown);
    // 3. Whole cells of the layout's own board inside the content.
    const IntPair content = getContentSize();
    const int layoutCols = shown ? shown->getBoardCols() : 0;
    const int layoutRows = shown ? shown->getBoardRows() : 0;
    // The smaller quotient keeps the cells square and the whole board inside: a content of 640 x
    // 400 with 20 x 10 cells gives min(32, 40) = 32, so the grid takes 640 x 320. The test for
    // positive counts also prevents a division by zero.
    cellSize = layoutCols > 0 && layoutRows > 0
                   ? std::max(0, std::min(content.first / layoutCols, content.second / layoutRows))
                   : 0;
    // 4. The content becomes exactly those cells, so the drop test and the icons share one grid.
    setSize(cellSize * layoutCols + insets[0] + insets[2], cellSize * layoutRows + insets[1] + insets[3]);
    // 5.
    if (shown) {
        icons.reserve(shown->getComponents().size());
        for (const auto& placement : shown->getComponents()) {
            if (!placement || !placement->component)
                continue;
            // The name joins the component's id and its cell, such as "3_5" for column 3 and row
            // 5, in the form acceptDrop uses too. At a cell size of 32 that icon sits at 96, 160
            // within the content.
            auto* icon = new LayoutBoardIcon(placement->component,
                                             placement->component->id + std::to_string(placement->x) + "_" +
                                                 std::to_string(placement->y),
                                             {cellSize * placement->x, cellSize * placement->y}, this, race);
            // The entry stays the layout's property; the icon merely points to it, so it must be
            // cleared when the entry is removed.
            icon->setEntry(placement.get());
            add(icon, -1, true);
            icons.push_back(icon);
        }
    }
    // 6.
    setOrdered(true);
    // Needed because ordering was switched off while the icons were added.
    updateZOrder();
    ++zOrderRebuilds;
}

void LayoutBoard::setDraggedComponent(ShipComponent* component) { dropTarget.setDraggedComponent(component); }

bool LayoutBoard::containsPoint(GameMessage& event)
{
    if (!Panel::containsPoint(event))
        return false;
    // Testing a point has a side effect: a hit makes the board the GUI manager's hover element,
    // even if an icon lies under the mouse.
    GuiManager::getSingleton()->setHoverElement(this);
    return true;
}

bool LayoutBoard::dispatchMouseEvent(GameMessage& event)
{
    // 1.
    if (!isVisible() || hideCounter != 0 || showCounter != 0)
        return false;
    // 2.
    bool inside = false;
    // Fills inside and tells whether the mouse crossed the board's edge. Crossing in uses the
    // event up, so neither icons nor board handle it further; on the way out false is returned and
    // others can still have it.
    const bool crossed = trackHover(event, inside);
    // 3-4.
    if (!inside)
        return false;
    if (crossed)
        return true;
    // 5. An icon may remove itself while it handles the event.
    const std::vector<LayoutBoardIcon*> offered = icons;
    // Walks a copy, since removeIcon erases from icons during the loop. The search compares
    // pointers without following them, so an icon removed by an earlier one is skipped and not
    // touched.
    for (LayoutBoardIcon* icon : offered) {
        if (std::find(icons.begin(), icons.end(), icon) == icons.end())
            continue;
        if (icon->handleMouseEvent(event))
            return true;
    }
    // 6.
    switch (event.channel) {
    case MOUSE_MOVED: return mouseMoved(event);
    case MOUSE_PRESSED: return mousePressed(event);
    case MOUSE_RELEASED: return mouseReleased(event);
    case MOUSE_DRAGGED: return mouseDragged(event);
    default: return false;
    }
}

bool LayoutBoard::mouseDragged(GameMessage& event)
{
    DnDOverlay* dnd = dragAndDrop();
    // Without a running drag the event is left for others.
    if (dnd && dnd->isDragging())
        return dnd->checkDropTarget(getDropFilter(), event);
    return false;
}

bool LayoutBoard::mouseExited(GameMessage& event)
{
    Panel::mouseExited(event);
    // The base class does its part, but its answer is dropped so that the event goes on to other
    // elements.
    return false;
}

bool LayoutBoard::acceptDrop(Panel* dropped, GameMessage&, IntPair)
{
    auto* icon = dynamic_cast<LayoutBoardIcon*>(dropped);
    // Only where the drop test accepted this very event: nothing is placed that it refused.
    if (!icon || !icon->getComponent() || !layout || !dropTarget.hasAcceptedCell())
        return false;
    // Copied by value before the drop target is changed below.
    const std::pair<int32_t, int32_t> cell = dropTarget.getAcceptedCell();
    ComponentPlacement* entry = layout->addComponent(cell.first, cell.second, icon->getComponent(), 0);
    // The same component is handed over again now that the layout may have changed. This happens
    // before the null test, so it is also done when the layout refused the component; the icon
    // itself is then untouched.
    dropTarget.setDraggedComponent(dropTarget.getDraggedComponent());
    if (!entry)
        return false;
    // The icon stays where it snapped on the screen.
    const IntPair at = icon->getScreenPixelPosition();
    const IntPair origin = getScreenPixelPosition();
    // Turns screen pixels into a place within the content. An icon at 484, 348 on a board at 380,
    // 180 with insets of 8 gets 96, 160, which at a cell size of 32 is column 3, row 5, just where
    // setLayout would put it.
    icon->setPosition(at.first - origin.first - insets[0], at.second - origin.second - insets[1]);
    icon->setName(icon->getName() + std::to_string(cell.first) + "_" + std::to_string(cell.second));
    icon->setEntry(entry);
    icon->setBoard(this);
    add(icon, -1, true);
    icons.push_back(icon);
    if (owner) {
        // The preview is renewed only for a component that has a model for the owner's race; the
        // owner hears of the placement either way.
        if (icon->getComponent()->findModel<ShipModelView>(owner->getRace()))
            owner->setPreviewLayout(owner->getCurrentLayout(), false);
        owner->onComponentPlaced();
    }
    return true;
}

// Undoes a placement in the layout, the children and the list, and tells the owner last, so its
// refresh finds all three without the icon.
void LayoutBoard::removeIcon(LayoutBoardIcon* icon)
{
    if (!icon)
        return;
    // 1. The entry goes with its own structure component.
    if (layout && icon->getEntry())
        layout->removeComponent(icon->getEntry());
    // Cleared at once, because the entry may no longer exist after its removal.
    icon->setEntry(nullptr);
    // 2. Off the board, not deleted: the icon is inside its own handler.
    removeChild(icon, false);
    // This erasure is what the loop in dispatchMouseEvent checks for before it offers the event to
    // a further icon.
    icons.erase(std::remove(icons.begin(), icons.end(), icon), icons.end());
    icon->setBoard(nullptr);
    // 3.
    if (owner)
        owner->refreshAfterBoardChange();
}

// Leads to the snap sound and nothing else; changes to the layout reach the owner through
// acceptDrop and removeIcon.
void LayoutBoard::notifyOwner()
{
    if (owner)
        owner->playSnapSound();
}
