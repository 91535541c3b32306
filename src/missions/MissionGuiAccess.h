#pragma once
// What the mission code needs of the GUI: overlays, registered screens and the mission text panel.
// Declared here so that the missions and the server build without the GUI; the application installs the
// implementation of the mission HUD library (src/missions/hud) on the GUI managers.
#include <functional>
#include <string>

class Goal;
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

    // The tutorial page of a goal in the screen "Tutorial": false, and nothing shown, while another page
    // stands. The panel completes and finishes the goal when the player moves on; forget closes the page of
    // a goal that goes away without completing it.
    virtual bool showTutorialPage(Goal* goal, const std::string& header, const std::string& body)
    {
        (void)goal, (void)header, (void)body;
        return false;
    }
    virtual void forgetTutorialPage(Goal* goal) { (void)goal; }
    // The kind of an overlay's element (3 button, 16 slider); -1 without that overlay, 0 without the element.
    virtual int getElementKind(const std::string& overlay, const std::string& element) const
    {
        (void)overlay, (void)element;
        return -1;
    }
    // The control blinks, its action calls onAction, and it and the cursor alone take the mouse; false, and
    // nothing done, when the overlay or the control is missing or hidden. Removing it undoes all three.
    virtual bool highlightControl(const std::string& overlay, const std::string& element,
                                  std::function<void()> onAction)
    {
        (void)overlay, (void)element, (void)onAction;
        return false;
    }
    virtual void removeHighlight(const std::string& overlay, const std::string& element)
    {
        (void)overlay, (void)element;
    }
    // The planet management screen in its orbit-management mode; false without that screen.
    virtual bool isOrbitManagementActive() const { return false; }

    // The text panel: a step's text is added below the texts shown before it; showing it again rebuilds it.
    virtual void showMissionText(const std::string& stepId, const std::string& text) = 0;
    // Takes the step's text away; the panel hides itself when no text is left.
    virtual void hideMissionText(const std::string& stepId) = 0;
};
