/*
 * Turns an event and its kind code into a call on the matching handler. The default handlers
 * return false, so a subclass overrides just the ones it needs and other events stay unconsumed.
 * The caller goes through deliver, whose result says whether the event was consumed.
 */
#include "gui/GuiElementListener.h"

GuiElementListener::~GuiElementListener() = default;

bool GuiElementListener::onGuiEvent(GuiElementEvent&, int) { return false; }
bool GuiElementListener::elementEntered(GuiElementEvent&) { return false; }
bool GuiElementListener::elementExited(GuiElementEvent&) { return false; }
bool GuiElementListener::elementDragged(GuiElementEvent&) { return false; }
bool GuiElementListener::elementPressed(GuiElementEvent&) { return false; }
bool GuiElementListener::elementReleased(GuiElementEvent&) { return false; }
bool GuiElementListener::elementDoubleClicked(GuiElementEvent&) { return false; }
bool GuiElementListener::animationFinished(GuiElementEvent&) { return false; }
bool GuiElementListener::elementShown(GuiElementEvent&) { return false; }
bool GuiElementListener::elementHidden(GuiElementEvent&) { return false; }
bool GuiElementListener::elementDropped(GuiElementEvent&) { return false; }

bool GuiElementListener::deliver(GuiElementEvent& event, int kind)
{
    // A true result here ends the delivery, so an override that consumes a kind hides it from that
    // kind's own handler.
    if (onGuiEvent(event, kind))
        return true;
    switch (kind) {
    case GUI_EVENT_ENTERED: return elementEntered(event);
    case GUI_EVENT_EXITED: return elementExited(event);
    case GUI_EVENT_DRAGGED: return elementDragged(event);
    case GUI_EVENT_PRESSED: return elementPressed(event);
    case GUI_EVENT_RELEASED: return elementReleased(event);
    case GUI_EVENT_DOUBLE_CLICKED: return elementDoubleClicked(event);
    case GUI_EVENT_ANIMATION_FINISHED: return animationFinished(event);
    case GUI_EVENT_SHOWN: return elementShown(event);
    case GUI_EVENT_HIDDEN: return elementHidden(event);
    case GUI_EVENT_DROPPED: return elementDropped(event);
    // Codes 2 and 6, for example, have no GuiEventKind name and end here, after onGuiEvent has
    // seen them.
    default: return false;
    }
}
