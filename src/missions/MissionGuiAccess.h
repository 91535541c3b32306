#pragma once
// What the mission code needs of the GUI: overlays, registered screens and the mission text panel.
// Declared here so that the missions and the server build without the GUI; the application installs the
// implementation of the mission HUD library (src/missions/hud) on the GUI managers.
#include <string>

class MissionGuiAccess {
public:
    virtual ~MissionGuiAccess() = default;

    virtual void showOverlay(const std::string& name) = 0;
    virtual void hideOverlay(const std::string& name) = 0;
    // False when no screen of that name is registered.
    virtual bool isScreenActive(const std::string& name) const = 0;
    // Deactivates the screen, then hides its overlay.
    virtual void hideScreen(const std::string& name) = 0;

    // The text panel: a step's text is added below the texts shown before it; showing it again rebuilds it.
    virtual void showMissionText(const std::string& stepId, const std::string& text) = 0;
    // Takes the step's text away; the panel hides itself when no text is left.
    virtual void hideMissionText(const std::string& stepId) = 0;
};
