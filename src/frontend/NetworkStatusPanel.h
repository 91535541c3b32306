#pragma once
// The small popup that says what the network is doing (connecting, uploading a savegame): a clone of the
// GUI template "NetworkStatusPanel" with a status line and a cancel button. Created by the main menu and
// added to the glass pane, which owns it from then on.
#include <string>

#include "gui/ActionListener.h"
#include "gui/Panel.h"

class NetworkStatusPanel : public Panel, public ActionListener {
public:
    NetworkStatusPanel();

    // Shows the status element (with its show animations).
    void showStatus();
    // The status line's text; a key such as "[connecting]" is translated by the text area.
    void setStatusLine(const std::string& utf8);
    // "cmd_cancel_connect" hides the panel; a connection under way goes on.
    void handleAction(ActionEvent& event) override;

    Panel* getStatusElement() const { return status; }

private:
    void init();

    Panel* status = nullptr;
};
