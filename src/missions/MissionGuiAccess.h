#pragma once
// What the mission code needs of the GUI: overlays, registered screens and the mission text panel.
// Declared here so that the missions and the server build without the GUI; the application installs the
// implementation of the mission HUD library (src/missions/hud) on the GUI managers.
#include <string>

class MessageReceiver;

class MissionGuiAccess {
public:
    virtual ~MissionGuiAccess() = default;

    virtual void showOverlay(const std::string& name) = 0;
    virtual void hideOverlay(const std::string& name) = 0;
    // False when no screen of that name is registered.
    virtual bool isScreenActive(const std::string& name) const = 0;
    // Deactivates the screen, then hides its overlay.
    virtual void hideScreen(const std::string& name) = 0;
    // Shows the overlay of that name, then activates the screen.
    virtual void showScreen(const std::string& name) { (void)name; }
    // An element by its full name, shown or hidden with or without its shown/hidden event; missing: nothing.
    virtual void setElementVisible(const std::string& name, bool visible, bool notify)
    {
        (void)name, (void)visible, (void)notify;
    }
    // The mouse cursor shown or hidden without the event.
    virtual void setMouseCursorVisible(bool visible) { (void)visible; }
    // The text (UTF-8, bracketed keys localised) of the text area of that name; missing: nothing.
    virtual void setElementText(const std::string& name, const std::string& text) { (void)name, (void)text; }

    // The countdown panel of a timed goal: "timerPanel" + id on the glass pane with its text area
    // "timerLabel" + id; false without a glass pane. Setting the text of a missing panel does nothing.
    virtual bool createTimerPanel(const std::string& id) { (void)id; return false; }
    virtual void setTimerText(const std::string& id, const std::string& text) { (void)id, (void)text; }
    virtual void removeTimerPanel(const std::string& id) { (void)id; }
    // A listener on the planet management screen's construction sender (channel 1: the player's orders);
    // nothing when the screen is missing.
    virtual void addConstructionListener(MessageReceiver* listener) { (void)listener; }
    virtual void removeConstructionListener(MessageReceiver* listener) { (void)listener; }

    // The story transmission panel on the glass pane: built on first use, afterwards only its portrait, name
    // and text change; hiding keeps it for the next speaker, removing takes it off the glass pane.
    virtual void showTransmission(const std::string& transmissionId, const std::string& persona)
    {
        (void)transmissionId, (void)persona;
    }
    virtual void hideTransmission() {}
    virtual void removeTransmission() {}
    // The main bar's round button ("MainBarAndButtons/Button/NextRound"): disabled it keeps its toggle state
    // and takes no clicks. Nothing without the button.
    virtual void setRoundButtonEnabled(bool enabled) { (void)enabled; }

    // The text panel: a step's text is added below the texts shown before it; showing it again rebuilds it.
    virtual void showMissionText(const std::string& stepId, const std::string& text) = 0;
    // Takes the step's text away; the panel hides itself when no text is left.
    virtual void hideMissionText(const std::string& stepId) = 0;
};
