#pragma once
// The window-sized panel of an overlay that holds the overlay's elements. Its own mouse handlers do
// nothing and report the event unhandled, so the mouse passes through the empty parts of an overlay to
// whatever lies behind. Owned by its ContentPane.
#include "gui/Panel.h"

class ContentPanel : public Panel {
public:
    ContentPanel(const std::string& id, const std::string& name);
    ~ContentPanel() override;

    bool mouseEntered(GameMessage& event) override;
    bool mouseExited(GameMessage& event) override;
    bool mousePressed(GameMessage& event) override;
    bool mouseReleased(GameMessage& event) override;
    bool mouseMoved(GameMessage& event) override;
    bool mouseDragged(GameMessage& event) override;
};
