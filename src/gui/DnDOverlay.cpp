/*
 * Runs one drag at a time, from startDrag to a drop or a cancel. The dragged panel, either the
 * source itself or a copy, is hung into a separate overlay, follows the mouse and is tinted by
 * checkDropTarget according to the filter's answer. drop passes it to the target, while a mouse
 * release that finds the drag still running cancels it; both paths finish in endDrag. With
 * multiDrop on, the target gets a copy and the dragged panel stays until the drag is cancelled.
 * Listeners are told of each stage.
 */
#include "gui/DnDOverlay.h"

#include <algorithm>

#include "core/InputCore.h"
#include "core/KeyMessage.h"
#include "core/Logging.h"
#include "core/MouseMessage.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/DropFilter.h"
#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"

const char* const DnDOverlay::OVERLAY_NAME = "DnDOverlay";
const Ogre::ColourValue DnDOverlay::ACCEPT_COLOUR(0.168f, 0.282f, 0.058f, 1.0f);
const Ogre::ColourValue DnDOverlay::REFUSE_COLOUR(0.525f, 0.047f, 0.0f, 1.0f);
const Ogre::ColourValue DnDOverlay::NORMAL_COLOUR(1.0f, 1.0f, 1.0f, 1.0f);

DnDOverlay::DnDOverlay(GuiManager* owner) : manager(owner), mousePart(*this), keyPart(*this) { rebind(); }

DnDOverlay::~DnDOverlay()
{
    // The GUI is going: nothing runs the end of the frame any more.
    if (dragging)
        discardDragged(true);
}

// The pointer is kept between drags, so this has to run again if the manager's overlay is
// replaced. While it is null, startDrag refuses.
void DnDOverlay::rebind()
{
    overlay = manager ? manager->getOverlay(OVERLAY_NAME) : nullptr;
    if (!overlay)
        logGui("DnDOverlay: overlay 'DnDOverlay' not found, drag and drop off");
}

// Returns true only when this call began a drag. A call during a running drag leaves its state
// alone and just tells the listeners of an update.
bool DnDOverlay::startDrag(Panel* element, bool moveSource, int grabX, int grabY)
{
    if (!overlay || !element)
        return false;
    bool started = false;
    if (!dragging) {
        // Made before any state changes, so a failed copy leaves no half-started drag behind.
        Panel* image = makeDragImage(element, moveSource);
        if (!image)
            return false;
        source = element;
        dragging = true;
        target = nullptr;
        move = moveSource;
        dragged = image;
        // The screen position is read before the element leaves its parent; with moveSource on,
        // image and element are the same panel.
        placeOnOverlay(image, element->getScreenPixelPosition(), element->getSize());
        registerParts();
        setCursorVisible(false);
        const IntPair outer = image->getOuterSize();
        // An offset of (0, 0) means none was given, and the image is centred on the mouse: a 64 by
        // 40 image gets (-32, -20), so a mouse at (200, 100) puts its corner at (168, 80).
        if (grabX != 0 || grabY != 0)
            grabOffset = {grabX, grabY};
        else
            grabOffset = {static_cast<int>(-outer.first * 0.5), static_cast<int>(-outer.second * 0.5)};
        // A Shift release seen by nobody (outside a drag, or by another window) must not leave it on.
        multiDrop = liveShiftState();
        started = true;
    }
    notify(&DragListener::dragUpdated);
    return started;
}

// Gives back the element itself for a move, otherwise a new copy. Null means that no panel could
// be made, and a copy of another kind is deleted here.
Panel* DnDOverlay::makeDragImage(Panel* element, bool moveSource)
{
    if (moveSource)
        return element;
    VardaneContainer* copy = element->createCopy(std::string(), element->getName());
    Panel* panel = copy ? copy->asPanel() : nullptr;
    if (!panel)
        delete copy;
    return panel;
}

void DnDOverlay::placeOnOverlay(Panel* element, IntPair screen, IntPair size)
{
    // Taken out without deleting, as the same element is added to the overlay's panel below.
    if (VardaneContainer* parent = element->getParent())
        parent->removeChild(element, false);
    element->beingDragged = true;
    element->setBounds(screen, size, nullptr);
    overlay->getContentPanel()->add(element, element->layoutConstraint, false);
    overlay->setVisible(true, false);
}

bool DnDOverlay::checkDropTarget(DropFilter* filter, GameMessage& event)
{
    if (!dragging || !dragged)
        return false;
    // No filter counts as a refusal. The result also decides whether mouseMoved goes on moving the
    // element.
    accepted = filter && filter->acceptDrop(dragged, event, grabOffset);
    dragged->setColour(accepted ? ACCEPT_COLOUR : REFUSE_COLOUR, true);
    return accepted;
}

void DnDOverlay::drop(Panel* dropTarget, GameMessage& event)
{
    if (!dragging || !dragged || !dropTarget)
        return;
    // Told before the hand-over, while the record still names the dragged panel.
    notify(&DragListener::dropped);
    if (multiDrop) {
        // A fresh copy for the target; the same release then reaches the late mouse part, which cancels.
        VardaneContainer* made = dragged->createCopy(std::string(), dragged->getName());
        Panel* copy = made ? made->asPanel() : nullptr;
        if (!copy) {
            delete made;
            return;
        }
        copy->beingDragged = false;
        copy->setColour(NORMAL_COLOUR, true);
        handOver(copy, dropTarget, event);
        return;
    }
    Panel* element = dragged;
    element->beingDragged = false;
    element->setColour(NORMAL_COLOUR, true);
    if (overlay)
        overlay->getContentPanel()->removeChild(element, false);
    // Cleared before the target is called, so a cancel from inside its handler finds nothing to
    // discard and cannot remove the panel just handed over.
    dragged = nullptr;
    handOver(element, dropTarget, event);
    endDrag();
}

void DnDOverlay::handOver(Panel* element, Panel* dropTarget, GameMessage& event)
{
    dropTarget->elementDropped(element, event, grabOffset);
    // Still without a parent means the target did not take the element in, so the manager gets it
    // for later removal.
    if (!element->getParent())
        manager->removeLater(element);
}

// Resets pointers and flags but frees nothing, so the dragged panel must have been handed over or
// discarded before.
void DnDOverlay::endDrag()
{
    source = nullptr;
    dragged = nullptr;
    target = nullptr;
    dragging = false;
    multiDrop = false;
    if (overlay)
        overlay->setVisible(false, false);
    setCursorVisible(true);
}

void DnDOverlay::cancelDrag()
{
    if (!dragging)
        return;
    // Comes before discardDragged, which clears the pointer that the listeners get in their
    // record.
    notify(&DragListener::cancelled);
    discardDragged(false);
    endDrag();
}

void DnDOverlay::discardDragged(bool now)
{
    Panel* element = dragged;
    dragged = nullptr;
    if (!element)
        return;
    // Unhooked first, so the overlay's panel keeps no pointer to an element about to be deleted.
    if (overlay && element->getParent() == overlay->getContentPanel())
        overlay->getContentPanel()->removeChild(element, false);
    // With move on this is the caller's own element: a moved element dropped nowhere is gone.
    if (now)
        delete element;
    else
        manager->removeLater(element);
}

bool DnDOverlay::mouseReleased(GameMessage*)
{
    // After a normal drop dragging is already off and the release does nothing here; otherwise it
    // ends the drag.
    if (dragging)
        cancelDrag();
    return false;
}

bool DnDOverlay::mouseMoved(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    // The element follows the mouse only while the last check did not accept it; grabOffset keeps
    // the same point under the mouse.
    if (dragging && !accepted && dragged && mouse && mouse->mouseState)
        dragged->setPosition(mouse->mouseState->x + grabOffset.first, mouse->mouseState->y + grabOffset.second);
    return false;
}

bool DnDOverlay::keyPressed(GameMessage& event)
{
    const auto* key = dynamic_cast<const KeyMessage*>(&event);
    // Only the left Shift key switches multiDrop, and only during a drag; startDrag reads the key
    // itself for a press made earlier.
    if (dragging && key && key->keyCode == SHIFT_LEFT)
        multiDrop = true;
    return false;
}

bool DnDOverlay::keyReleased(GameMessage& event)
{
    const auto* key = dynamic_cast<const KeyMessage*>(&event);
    if (dragging && key && key->keyCode == SHIFT_LEFT)
        multiDrop = false;
    return false;
}

void DnDOverlay::addDragListener(DragListener* listener)
{
    if (listener && std::find(dragListeners.begin(), dragListeners.end(), listener) == dragListeners.end())
        dragListeners.push_back(listener);
}

// Takes a listener out of the list filled by addDragListener; an unknown one is ignored.
void DnDOverlay::removeDropTarget(DragListener* listener)
{
    auto found = std::find(dragListeners.begin(), dragListeners.end(), listener);
    if (found != dragListeners.end())
        dragListeners.erase(found);
}

// The parts stay registered once added and act only while a drag runs: a queued removal is carried out
// at the dispatcher's next event, which can come after the next drag started (a key event often much
// later), and would then take that drag's part away.
void DnDOverlay::registerParts()
{
    manager->getMouseDispatcher().addListener(&mousePart, false);
    manager->getKeyDispatcher().addPriorityListener(&keyPart);
}

void DnDOverlay::setCursorVisible(bool visible)
{
    if (MouseCursor* cursor = manager->getCursor())
        cursor->setVisible(visible, false);
}

bool DnDOverlay::liveShiftState() const
{
    const InputCore* input = manager->getInput();
    return input && input->isKeyPressed(SHIFT_LEFT);
}

DragRecord DnDOverlay::record() const
{
    DragRecord result;
    result.dragged = dragged;
    result.target = target;
    result.grabX = grabOffset.first;
    result.grabY = grabOffset.second;
    return result;
}

void DnDOverlay::notify(void (DragListener::*call)(const DragRecord&))
{
    // Taken once, so each listener sees the same state even if an earlier one ends the drag.
    const DragRecord current = record();
    // A listener may leave the list while it is told.
    const std::vector<DragListener*> snapshot = dragListeners;
    for (DragListener* listener : snapshot) {
        // Checked again before each call, so a listener removed by an earlier one is skipped. One
        // added meanwhile is first told at the next notification.
        if (std::find(dragListeners.begin(), dragListeners.end(), listener) != dragListeners.end())
            (listener->*call)(current);
    }
}
