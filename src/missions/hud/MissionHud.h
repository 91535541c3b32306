#pragma once
// The mission code's access to the GUI (overlays, registered screens, the mission text panel) on the GUI
// manager and the screen manager. The application owns one and installs it on the mission manager.
#include <functional>
#include <memory>

#include "missions/MissionGuiAccess.h"
#include "missions/hud/MissionTextPanel.h"
#include "missions/hud/TransmissionPanel.h"

class GuiManager;
class MessageDispatcher;
class Panel;

class MissionHud : public MissionGuiAccess {
public:
    explicit MissionHud(GuiManager* gui);
    ~MissionHud() override;

    // The planet management screen's construction sender, looked up when a goal asks (the screens live
    // above this library); null while there is none.
    using SenderLookup = std::function<MessageDispatcher*()>;
    void setConstructionSenderLookup(SenderLookup lookup) { constructionSender = std::move(lookup); }

    void showOverlay(const std::string& name) override;
    void hideOverlay(const std::string& name) override;
    bool isScreenActive(const std::string& name) const override;
    void hideScreen(const std::string& name) override;
    void showScreen(const std::string& name) override;
    void setElementVisible(const std::string& name, bool visible, bool notify) override;
    void setMouseCursorVisible(bool visible) override;
    void setElementText(const std::string& name, const std::string& text) override;
    bool createTimerPanel(const std::string& id) override;
    void setTimerText(const std::string& id, const std::string& text) override;
    void removeTimerPanel(const std::string& id) override;
    void addConstructionListener(MessageReceiver* listener) override;
    void removeConstructionListener(MessageReceiver* listener) override;
    void showTransmission(const std::string& transmissionId, const std::string& persona) override;
    void hideTransmission() override;
    void removeTransmission() override;
    void setRoundButtonEnabled(bool enabled) override;
    bool showTutorialPage(Goal* goal, const std::string& header, const std::string& body) override;
    void forgetTutorialPage(Goal* goal) override;
    int getElementKind(const std::string& overlay, const std::string& element) const override;
    bool highlightControl(const std::string& overlay, const std::string& element,
                          std::function<void()> onAction) override;
    void removeHighlight(const std::string& overlay, const std::string& element) override;
    bool isOrbitManagementActive() const override;
    void showMissionText(const std::string& stepId, const std::string& text) override;
    void hideMissionText(const std::string& stepId) override;

    MissionTextPanel& getTextPanel() { return textPanel; }
    // The dialog's speaker panel on the glass pane; null before the first speaker and after removal.
    TransmissionPanel* getTransmissionPanel() const { return transmission; }

private:
    GuiManager* gui;
    MissionTextPanel textPanel;
    SenderLookup constructionSender;
    TransmissionPanel* transmission = nullptr;
    // The highlighted control's action listener; the one taken off waits one more highlight before it goes,
    // as its removal runs inside its own action.
    class HighlightListener;
    std::unique_ptr<HighlightListener> highlight;
    std::unique_ptr<HighlightListener> retiredHighlight;
    Panel* highlighted = nullptr;
};
