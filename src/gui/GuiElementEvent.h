#pragma once
// What an element tells its listeners: the event kinds and the event record (source element and one
// argument). Built on the stack by the element that fires it; it owns nothing.

class GameMessage;
class VardaneContainer;

enum GuiEventKind {
    GUI_EVENT_ENTERED = 0,
    GUI_EVENT_EXITED = 1,
    GUI_EVENT_DRAGGED = 3,
    GUI_EVENT_PRESSED = 4,
    GUI_EVENT_RELEASED = 5,
    GUI_EVENT_DOUBLE_CLICKED = 7,
    GUI_EVENT_ANIMATION_FINISHED = 8,
    GUI_EVENT_SHOWN = 9,
    GUI_EVENT_HIDDEN = 10,
    GUI_EVENT_DROPPED = 11
};

struct GuiElementEvent {
    VardaneContainer* source = nullptr;
    GameMessage* input = nullptr;        // the mouse event for the mouse kinds and the drop
    void* argument = nullptr;            // the animation runner's value for kind 8
    VardaneContainer* dropped = nullptr; // the dropped element for kind 11
};
