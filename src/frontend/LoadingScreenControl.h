#pragma once
// The loading screen, screen of the overlay "LoadingScreen": a passive picture between the front end and
// the first view of a match. The client shows and hides it; all it shows comes from the GUI files. Built by
// the screen factory, owned by the screen manager.
#include "gui/GuiControl.h"

class LoadingScreenControl : public GuiControl {
public:
    LoadingScreenControl(GuiManager* manager, ContentPane* overlay);

    void reset() override {}
    void setActive(bool active) override;
    bool update(float dt) override;
};
