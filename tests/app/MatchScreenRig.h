#pragma once
// Screens that record what the application does with them, each with every link a match screen can
// offer, and the application with the screens' GUI calls recorded. The rig owns the overlays the screens
// are bound to and tears the screen manager down before them.
#include <memory>
#include <string>
#include <vector>

#include "RecordingStandIns.h"
#include "core/BattleListener.h"
#include "core/ChatListener.h"
#include "core/KeyEventListener.h"
#include "core/KeyedMessageDispatcher.h"
#include "gamedata/ChannelSubscriptions.h"
#include "gui/ContentPane.h"
#include "gui/GuiControl.h"
#include "screens/MatchScreen.h"

struct RecordingScreen : GuiControl, MatchScreen {
    explicit RecordingScreen(ContentPane* pane) : GuiControl(nullptr, pane) {}
    void reset() override { record("reset " + getOverlayName()); }
    void setActive(bool active) override
    {
        record((active ? "activate " : "deactivate ") + getOverlayName());
        GuiControl::setActive(active);
    }
    MessageDispatcher* getActionSender() override { return &actions; }
    MessageDispatcher* getChatSender() override { return &chat; }
    ChannelSubscriptions* getChannelSubscriptions() override { return &subscriptions; }
    MessageDispatcher* getTechnologySender() override { return &technology; }
    MessageDispatcher* getSliderSender() override { return &sliders; }
    MessageDispatcher* getDiplomacySender() override { return &diplomacy; }
    MessageDispatcher* getConstructionSender() override { return &construction; }
    KeyedMessageDispatcher* getBattleSender() override { return &battles; }
    MessageReceiver* getBattleReceiver() override { return &battleReceiver; }
    MessageReceiver* getLobbyReceiver() override { return &lobbyReceiver; }
    MessageReceiver* getChatReceiver() override { return &chatReceiver; }
    void showPausePanel() override { record("pausePanel.show " + getOverlayName()); }
    void hidePausePanel() override { record("pausePanel.hide " + getOverlayName()); }
    void setScene(Scene* scene) override
    {
        record("setScene " + (scene ? sceneTypeToString(scene->getViewType()) : std::string("none")));
    }
    void setPlayers() override { record("setPlayers " + getOverlayName()); }
    void updateNetworkStatus() override { record("networkStatus " + getOverlayName()); }
    std::string getChosenSavegame() const override { return chosenSavegame; }
    std::string getChosenCampaign() const override { return "humans"; }
    std::string getChosenScenario() const override { return "m01"; }

    // Receivers registered on every sender of the screen, in a fixed order.
    std::vector<size_t> senderCounts()
    {
        return {actions.getReceiverCount(), chat.getReceiverCount(), technology.getReceiverCount(),
                sliders.getReceiverCount(), diplomacy.getReceiverCount(), construction.getReceiverCount(),
                battles.getReceiverCount()};
    }

    MessageDispatcher actions, chat, technology, sliders, diplomacy, construction;
    KeyedMessageDispatcher battles;
    ChannelSubscriptions subscriptions;
    BattleListener battleReceiver;
    KeyEventListener lobbyReceiver;
    ChatListener chatReceiver;
    std::string chosenSavegame;
};

class ScreenRig {
public:
    ScreenRig() { ScreenManager::replaceSingleton(new ScreenManager()); }
    ~ScreenRig() { ScreenManager::destroySingleton(); }
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;

    // The screen manager owns the screen; the rig owns its overlay.
    RecordingScreen* add(const std::string& name)
    {
        panes.emplace_back(new ContentPane(name));
        return new RecordingScreen(panes.back().get());
    }
    RecordingScreen* get(const std::string& name)
    {
        return dynamic_cast<RecordingScreen*>(ScreenManager::getSingleton()->getScreen(name));
    }

private:
    std::vector<std::unique_ptr<ContentPane>> panes;
};

// Records the GUI manager's hide and show calls of the application.
class GuiRecordingApp : public TestApp {
protected:
    void hideGui(const std::string& name) override { record("hide " + name); }
    void showGui(const std::string& name) override { record("show " + name); }
};
