#pragma once
// Listens to the events of GUI elements: the generic hook first, then one handler per kind; true consumes
// the event. Implemented by screens and widgets; elements hold listeners without owning them.
#include "gui/GuiElementEvent.h"

class GuiElementListener {
public:
    virtual ~GuiElementListener();
    virtual bool onGuiEvent(GuiElementEvent& event, int kind);
    virtual bool elementEntered(GuiElementEvent& event);
    virtual bool elementExited(GuiElementEvent& event);
    virtual bool elementDragged(GuiElementEvent& event);
    virtual bool elementPressed(GuiElementEvent& event);
    virtual bool elementReleased(GuiElementEvent& event);
    virtual bool elementDoubleClicked(GuiElementEvent& event);
    virtual bool animationFinished(GuiElementEvent& event);
    virtual bool elementShown(GuiElementEvent& event);
    virtual bool elementHidden(GuiElementEvent& event);
    virtual bool elementDropped(GuiElementEvent& event);

    // onGuiEvent, then the kind's own handler (kinds without one count as not consumed).
    bool deliver(GuiElementEvent& event, int kind);
};
