#pragma once
// Receives the action events of clickable elements (the GUI's command channel). Screens, message boxes,
// dialogs, toggle-button groups and the GUI manager implement it; sources never own their listeners.
class ActionEvent;

class ActionListener {
public:
    virtual ~ActionListener();
    // Does nothing by default.
    virtual void handleAction(ActionEvent& event);
};
