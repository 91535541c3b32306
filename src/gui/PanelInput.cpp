// Panel: hit testing, mouse routing, the input handlers and element events.
#include <algorithm>

#include "core/MouseMessage.h"
#include "gui/Clickshape.h"
#include "gui/DnDOverlay.h"
#include "gui/GuiElementListener.h"
#include "gui/GuiManager.h"
#include "gui/Panel.h"

namespace {
// The button number a release must carry to complete a drop in mouseReleased.
const int LEFT_BUTTON = 1;

// Null until the GUI manager's overlays are set up: no drag runs then.
DnDOverlay* dragAndDrop() { return GuiManager::getSingleton()->getDragAndDrop(); }

// The null test comes first, so handlers may ask before the overlays exist and simply get false.
bool dragRunning(const DnDOverlay* dnd) { return dnd && dnd->isDragging(); }
}  // namespace

// A message that is not a mouse message, or has no mouse state, counts as outside. The right and
// bottom edges are exclusive: a rectangle at x 10 with width 5 covers 10 to 14. A click shape then
// gets the point relative to the panel's corner and can still turn it down. A hit may also change
// the GUI manager's hover element, so this is more than a query.
bool Panel::containsPoint(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (!mouse || !mouse->mouseState)
        return false;
    const int x = mouse->mouseState->x;
    const int y = mouse->mouseState->y;
    const GuiRect rect = getScreenRect();
    if (x < rect.x || x >= rect.x + rect.w || y < rect.y || y >= rect.y + rect.h)
        return false;
    if (clickShape && !clickShape->isSolidAt(*this, x - rect.x, y - rect.y))
        return false;
    // A parent is tested before its children, so a textured child under the pointer reports itself
    // after its parent has done so.
    if (texture && !isHoverSuppressed())
        GuiManager::getSingleton()->setHoverElement(this);
    return true;
}

// Turns a position into enter and exit calls by comparing it with the stored flag, so a pointer
// that stays inside or outside triggers neither. The flag is set before the handler runs, which
// lets listeners see the new state.
bool Panel::trackHover(GameMessage& event, bool& inside)
{
    inside = containsPoint(event);
    if (inside == hovered)
        return false;
    setHoveredFlag(inside);
    return inside ? mouseEntered(event) : mouseExited(event);
}

bool Panel::handleMouseEvent(GameMessage& event)
{
    if (!visible || hideCounter != 0 || showCounter != 0)
        return false;
    bool inside = false;
    bool result = trackHover(event, inside);
    // Front to back: highest zorder first, and within one zorder the last added first. Once a child has
    // consumed the event, the children behind it are covered: a lit one among them gets its exit, so the
    // hover leaves an element as soon as the pointer moves onto a sibling.
    bool childConsumed = false;
    for (size_t i = orderedChildren.size(); i-- > 0;) {
        // Handlers run by a child may shrink the list. If five entries become two while i is 4,
        // the indices 3 and 2 are skipped and the walk resumes at 1.
        if (i >= orderedChildren.size())
            continue;
        Panel* child = orderedChildren[i]->asPanel();
        if (!child)
            continue;
        if (childConsumed)
            child->parentExited(event);
        else if (child->handleMouseEvent(event))
            childConsumed = true;
    }
    if (childConsumed)
        result = true;
    // Needed on each pass, as trackHover changes only the flag and leaves the texture alone.
    applyHoverTexture();
    if (!hovered)
        return modal || result;  // a modal element consumes all it sees, inside or not
    if (childConsumed)
        return true;
    const bool handled = dispatchOwnHandler(event);
    return modal || handled;
}

// Keeps the normal texture in savedTexture while the hover texture is shown. A different texture
// set during the hover is saved in its turn by the next call, so leaving restores that one and not
// the older one.
void Panel::applyHoverTexture()
{
    if (!hoverTexture)
        return;
    if (!hovered && texture == hoverTexture) {
        setTextureInfo(savedTexture);
    } else if (hovered && texture != hoverTexture) {
        savedTexture = texture;
        setTextureInfo(hoverTexture);
    }
}

bool Panel::dispatchOwnHandler(GameMessage& event)
{
    switch (event.channel) {
    case 1: return mouseMoved(event);
    case 2: return mousePressed(event);
    case 3: return mouseReleased(event);
    case 4: return mouseDragged(event);
    case 5: return mouseDoubleClicked(event);
    default: return false;
    }
}

bool Panel::handleKeyEvent(GameMessage& event)
{
    if (!visible)
        return false;
    return inputPart.dispatch(event);
}

bool Panel::mouseEntered(GameMessage& event)
{
    fireMouseEvent(GUI_EVENT_ENTERED, event);
    return false;
}

// Children get their exit before this panel's listeners hear of it, so exits run from the
// innermost element outwards.
bool Panel::mouseExited(GameMessage& event)
{
    for (size_t i = 0; i < orderedChildren.size(); ++i) {
        if (Panel* child = orderedChildren[i]->asPanel())
            child->parentExited(event);
    }
    fireMouseEvent(GUI_EVENT_EXITED, event);
    return false;
}

bool Panel::mousePressed(GameMessage& event)
{
    fireMouseEvent(GUI_EVENT_PRESSED, event);
    return false;
}

bool Panel::mouseReleased(GameMessage& event)
{
    DnDOverlay* dnd = dragAndDrop();
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    const bool leftButton = mouse && mouse->button == LEFT_BUTTON;
    // A dragged panel must not become its own drop target, hence the beingDragged test. When any
    // condition fails, the release is an ordinary one: listeners are told and the event stays
    // unconsumed.
    if (!beingDragged && dragRunning(dnd) && leftButton && dnd->checkDropTarget(dropFilter.get(), event)) {
        dnd->drop(this, event);
        return true;
    }
    fireMouseEvent(GUI_EVENT_RELEASED, event);
    return false;
}

// Without a drag, a textured panel consumes the move and so covers what lies behind it, while an
// untextured one lets it through. During a drag the drop check decides instead.
bool Panel::mouseMoved(GameMessage& event)
{
    if (beingDragged)
        return false;
    DnDOverlay* dnd = dragAndDrop();
    if (dragRunning(dnd))
        return dnd->checkDropTarget(dropFilter.get(), event);
    return texture != nullptr;
}

// While a drag runs, only the drop check happens and listeners hear nothing. Otherwise they get
// the dragged event whether or not a drag started, and the event is consumed only if one did.
bool Panel::mouseDragged(GameMessage& event)
{
    if (beingDragged)
        return false;
    DnDOverlay* dnd = dragAndDrop();
    if (dragRunning(dnd))
        return dnd->checkDropTarget(dropFilter.get(), event);
    bool started = false;
    if (draggable && dnd)
        started = dnd->startDrag(this, false, 0, 0);
    fireMouseEvent(GUI_EVENT_DRAGGED, event);
    return started;
}

bool Panel::mouseDoubleClicked(GameMessage& event)
{
    fireMouseEvent(GUI_EVENT_DOUBLE_CLICKED, event);
    return false;
}

bool Panel::elementDropped(Panel* dropped, GameMessage& event, IntPair)
{
    GuiElementEvent guiEvent;
    guiEvent.source = this;
    guiEvent.input = &event;
    guiEvent.dropped = dropped;
    fireGuiEvent(GUI_EVENT_DROPPED, guiEvent);
    return false;
}

bool Panel::parentExited(GameMessage& event)
{
    if (hovered) {
        // Cleared first, so a nested call for the same exit finds nothing left to do.
        setHoveredFlag(false);
        mouseExited(event);
        // This path does not pass through the end of handleMouseEvent, so the texture is put back
        // here.
        applyHoverTexture();
    }
    return false;
}

bool Panel::fireMouseEvent(int kind, GameMessage& event)
{
    GuiElementEvent guiEvent;
    guiEvent.source = this;
    guiEvent.input = &event;
    return fireGuiEvent(kind, guiEvent);
}

bool Panel::fireGuiEvent(int kind, GuiElementEvent& event)
{
    // Listeners may add or remove others while being called. The copy keeps the iteration valid,
    // and the search by address skips one removed meanwhile without touching it. One added
    // meanwhile waits for the next event. The first listener to return true ends the round.
    const std::vector<GuiElementListener*> snapshot = listeners;
    for (GuiElementListener* listener : snapshot) {
        if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
            continue;
        if (listener->deliver(event, kind))
            return true;
    }
    return false;
}
