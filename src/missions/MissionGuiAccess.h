#pragma once
// What the mission manager needs of the GUI when it goes: hiding an overlay and hiding a registered screen.
// Declared here so that the missions and the server build without the GUI; the application installs an
// implementation on the GUI managers.
#include <string>

class MissionGuiAccess {
public:
    virtual ~MissionGuiAccess() = default;

    virtual void hideOverlay(const std::string& name) = 0;
    // False when no screen of that name is registered.
    virtual bool isScreenActive(const std::string& name) const = 0;
    // Deactivates the screen, then hides its overlay.
    virtual void hideScreen(const std::string& name) = 0;
};
