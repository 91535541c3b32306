#pragma once
// The main menu, screen of the overlay "MainMenu": the start screen, the main panel and its sub-panels, the
// title lines, the skirmish, scenario and direct-connection starts, and the two glass-pane panels the whole
// program uses (network status and pause). Built by the screen factory, owned by the screen manager.
#include "frontend/GameStartReceiverList.h"
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "core/MessageDispatcher.h"
#include "gui/GuiControl.h"
#include "gui/GuiElementListener.h"
#include "screens/MatchScreen.h"

class GameStartParameters;
class GameStartReceiver;
class NetworkStatusPanel;
class Panel;
class TextArea;

class MainMenuControl : public GuiControl, public MatchScreen, public GuiElementListener {
public:
    // A scenario as the mission list shows it: its id, the path of its mission graph (which names its
    // folder) and whether it needs game data of its own (a galaxy file or a savegame).
    struct ScenarioEntry {
        std::string id;
        std::string graphPath;
        bool needsGameData = false;
    };

    MainMenuControl(GuiManager* manager, ContentPane* overlay);
    ~MainMenuControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void reset() override;
    void setActive(bool active) override;
    bool update(float dt) override;
    bool animationFinished(GuiElementEvent& event) override;

    void setHeadline(const std::string& text);
    void setDoubleHeadline(const std::string& title, const std::string& subtitle);
    void closeDirectConnect();
    // Hides the panel shown now (a panel that takes its place shows instead).
    void hideCurrent();
    void showMissionList(const std::string& folder);
    void selectScenario(const std::string& id);
    void startScenario(const std::string& id);

    // What the client and the application call.
    void openLobby(const std::string& screen) override;
    void showNetworkStatus(const std::string& text) override;
    void hideNetworkStatus() override;
    void updateNetworkStatus() override { hideNetworkStatus(); }
    void showDirectConnect() override { closeDirectConnect(); }
    void showPausePanel() override;
    void hidePausePanel() override;
    MessageDispatcher* getActionSender() override { return &gameMessages; }

    void addGameStartReceiver(GameStartReceiver* receiver);
    void removeGameStartReceiver(GameStartReceiver* receiver);

    // The folder a scenario's files lie in: its graph path up to the last backslash (with it).
    static std::string scenarioFolder(const ScenarioEntry& entry);
    // A scenario that needs game data can be started when its galaxy file or a savegame exists.
    bool scenarioPlayable(const ScenarioEntry& entry) const;

    // The port of a direct connection: a whole number 1..65535, else -1.
    static long parsePort(const std::string& text);

    // Where relative game paths are opened from ("startmission.txt", the scenario folders); empty: the
    // working folder. Tests point it at a temporary tree.
    void setWorkingFolder(const std::string& folder) { workingFolder = folder; }

    int selectedFactionId = -1;
    bool localServer = false;
    std::string campaignFolder;
    std::string selectedScenario;
    std::string scenarioSavegame;

    Panel* getCurrentPanel() const { return currentPanel; }
    NetworkStatusPanel* getStatusPanel() const { return statusPanel; }
    Panel* getPausePanel() const { return pausePanel; }
    MessageDispatcher& getSoundDispatcher() { return soundDispatcher; }
    MessageDispatcher& getMusicDispatcher() { return musicDispatcher; }
    MessageDispatcher& getSpeechDispatcher() { return speechDispatcher; }

protected:
    // The scenarios of a campaign, or the single scenarios without a folder; none until the mission
    // manager lists scenarios.
    virtual std::vector<ScenarioEntry> scenariosOf(const std::string& folder) const;

private:
    void startSkirmish();
    void startDirectConnection();
    void startMissionFromFile();
    void openCampaignScreens();
    void handToReceivers(const GameStartParameters& parameters);
    void buildCampaignButtons();
    Panel* element(const std::string& name) const;
    bool hasScreen(const std::string& name) const;
    void showElement(const std::string& name);
    void hideElement(const std::string& name);
    void showCurrent();
    void setCurrent(const std::string& name);
    void enableButton(const std::string& name, bool enabled);
    void clearList(const std::string& name);
    std::string gamePath(const std::string& path) const;
    std::string folderFor(const std::string& id) const;
    void setLobbyKind(const std::string& kind, bool singlePlayer, bool host);
    void listenOn(const std::string& name);

    EventSource gameMessages;
    MessageDispatcher soundDispatcher;
    MessageDispatcher musicDispatcher;
    MessageDispatcher speechDispatcher;
    GameStartReceiverList gameStartReceivers;
    std::vector<Panel*> listenedElements;
    Panel* backgroundPanel = nullptr;
    Panel* mainPanel = nullptr;
    Panel* animationPanel = nullptr;
    Panel* currentPanel = nullptr;
    TextArea* singleHeadline = nullptr;
    TextArea* doubleHeadline = nullptr;
    TextArea* doubleSubHeadline = nullptr;
    NetworkStatusPanel* statusPanel = nullptr;
    Panel* pausePanel = nullptr;
    std::string workingFolder;
};
