// GuiManager: the routing of the input manager's mouse and key events into the GUI, and the GUI toggle.
#include "core/KeyConfig.h"
#include "core/KeyMessage.h"
#include "core/MouseMessage.h"
#include <algorithm>

#include "gui/DnDOverlay.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/MouseCursor.h"
#include "gui/Panel.h"

namespace {
const int MOUSE_MOVED = 1;
const int MOUSE_PRESSED = 2;
const int MOUSE_RELEASED = 3;
const int MOUSE_DRAGGED = 4;
const int KEY_STROKE = 3;
}  // namespace

// Consumed exactly when a popup is open or the mouse is over an element after the dispatch. Only a move
// clears the hover, so a press is consumed when the last move left the mouse over an element.
bool GuiManager::filterMouseEvent(GameMessage& event)
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (event.channel == MOUSE_MOVED) {
        if (mShownTooltip)
            hideTooltip(nullptr);
        setHoverElement(nullptr);
        mHoverTime = 0.0f;
        if (mouse && mouse->mouseState)
            mMousePosition = {mouse->mouseState->x, mouse->mouseState->y};
    }
    // The cursor follows the mouse whatever happens next.
    if (mCursor)
        mCursor->getMouseListener()->handleMessage(event);
    if (mConsumingUntilRelease) {
        // A new press means the release went missing (the window lost the mouse): route it as usual.
        if (event.channel == MOUSE_RELEASED || event.channel == MOUSE_PRESSED)
            mConsumingUntilRelease = false;
        if (event.channel == MOUSE_RELEASED || event.channel == MOUSE_DRAGGED)
            return true;
    }
    // Popups are modal, the newest on top: nothing else sees the event.
    if (!mPopups.empty()) {
        mPopups.back()->getMouseListener()->handleMessage(event);
        return true;
    }
    const uint64_t looksBefore = mCursor ? mCursor->getLookChanges() : 0;
    mouseDispatcher.dispatch(event);
    // Presses and releases go on to elements behind the one they hit; the element under the last move is
    // the one the pointer is over.
    if (event.channel == MOUSE_MOVED)
        mMovePointerElement = mPointerElement;
    if (!mOverHover || passesToView(event))
        return false;
    // A look an element chose in this very event (a toggled ship's "GalaxyMove") stays.
    if (mCursor && mCursor->getLookChanges() == looksBefore)
        mCursor->setCursor("Default");
    return true;
}

void GuiManager::addViewElement(Panel* element)
{
    if (element && std::find(mViewElements.begin(), mViewElements.end(), element) == mViewElements.end())
        mViewElements.push_back(element);
}

void GuiManager::removeViewElement(Panel* element)
{
    mViewElements.erase(std::remove(mViewElements.begin(), mViewElements.end(), element), mViewElements.end());
}

bool GuiManager::passesToView(GameMessage& event) const
{
    const auto* mouse = dynamic_cast<const MouseMessage*>(&event);
    if (!mouse || !mouse->mouseState || (mDragAndDrop && mDragAndDrop->isDragging()))
        return false;
    for (Panel* view : mViewElements) {
        bool shown = true;
        for (const VardaneContainer* at = view; at && shown; at = at->getParent())
            shown = at->isVisible();
        const GuiRect rect = view->getScreenRect();
        const int x = mouse->mouseState->x;
        const int y = mouse->mouseState->y;
        if (!shown || x < rect.x || y < rect.y || x >= rect.x + rect.w || y >= rect.y + rect.h)
            continue;
        // An element inside the view (a board over it) keeps what it claims.
        bool inside = false;
        for (const VardaneContainer* at = mMovePointerElement ? mMovePointerElement->getParent() : nullptr; at && !inside;
             at = at->getParent())
            inside = at == view;
        return !inside;
    }
    return false;
}

bool GuiManager::filterKeyEvent(GameMessage& event)
{
    if (!mPopups.empty()) {
        mPopups.back()->getKeyListener()->handleMessage(event);
        return true;
    }
    return keyDispatcher.dispatch(event);
}

// Hiding the GUI only stops the drawing: every element keeps its state and still takes input.
bool GuiManager::toggleGuiOnKey(GameMessage& event)
{
    const auto* key = dynamic_cast<const KeyMessage*>(&event);
    if (!key || event.channel != KEY_STROKE)
        return false;
    if (KeyConfig::getSingleton()->findAction(key->keyCode) != TOGGLE_GUI_ACTION)
        return false;
    mGuiVisible = !mGuiVisible;
    if (mRenderListener)
        mRenderListener->setEnabled(mGuiVisible);
    return true;
}
