#pragma once
// The multiplayer entry, screen of the overlay "MainMenu/ServerBrowser" (its panels lie in the main menu's
// overlay): lists the open games of the LAN or of the master server through a browse client it owns while
// shown, refreshes, joins the selected game, creates a game of this process and asks for a refused game's
// password. Built by the screen factory, owned by the screen manager.
#include "frontend/GameStartReceiverList.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiControl.h"
#include "network/GameInfoRecord.h"
#include "network/ServerBrowserScreen.h"
#include "screens/MatchScreen.h"

class BrowserGamePanel;
class GameStartParameters;
class GameStartReceiver;
class LanBroadcast;
class LobbyControl;
class MainMenuControl;
class Panel;
class ServerClock;

class ServerBrowserControl : public GuiControl, public ServerBrowserScreen, public MatchScreen {
public:
    static constexpr int REFRESH_TIMEOUT_SECONDS = 2;
    // At most this many lines; the browse client bounds each list the same way.
    static constexpr size_t MAX_LISTED_GAMES = 256;
    // What a created game's name may take of the record (bytes of UTF-8).
    static constexpr size_t MAX_GAME_NAME_BYTES = GameInfoRecord::MAX_TEXT_BYTES;
    static const char* const DEFAULT_GAME_NAME;

    ServerBrowserControl(GuiManager* manager, ContentPane* overlay);
    ~ServerBrowserControl() override;

    void handleAction(ActionEvent& event) override;
    void init() override;
    void release() override;
    void setActive(bool active) override;
    bool update(float dt) override;

    // What the browse client calls.
    void addOpenGame(const GameInfoRecord& record) override;
    void setRefreshEnabled(bool enabled) override;
    // What the client calls when a game refuses the connection for its password.
    void showPasswordRequest() override;

    void addGameStartReceiver(GameStartReceiver* receiver);
    void removeGameStartReceiver(GameStartReceiver* receiver);

    // The start record of a join: host and port of the one address the game is reached at.
    static GameStartParameters joinParameters(const GameInfoRecord& game, bool lan);
    // The text cut to at most maxBytes of UTF-8, never inside a character.
    static std::string cutUtf8(const std::string& text, size_t maxBytes);

    // The clock of the refresh time-out and the browse client's list time-out (not owned; null: the
    // wall clock). Tests step it.
    void setClock(ServerClock* value);
    // Where a LAN refresh pings (the broadcast address); tests aim it at the loopback.
    void setLanPingTarget(const std::string& target) { lanPingTarget = target; }

    bool lanMode = true;
    bool openGamesFilter = false;

    size_t getGameCount() const { return games.size(); }
    const std::map<BrowserGamePanel*, GameInfoRecord>& getGames() const { return games; }
    const GameInfoRecord& getSelectedGame() const { return selectedGame; }
    bool isRefreshInProgress() const { return refreshInProgress; }
    LanBroadcast* getBrowseClient() const { return browseClient.get(); }
    Panel* getCreateGamePanel() const { return createGamePanel; }
    Panel* getPasswordPanel() const { return passwordPanel; }
    bool hasCreatedServer() const { return createdServer; }

    // Empties the list (every refresh does); the benchmark refills it.
    void clearList();

private:
    void startBrowseClient();
    void stopBrowseClient();
    void refresh();
    void select(BrowserGamePanel* panel);
    void join();
    void openCreateGamePanel();
    void createGame();
    void requestPasswordRetry();
    void cancelPasswordRequest();
    void cancelBrowser();
    void closePanel(Panel*& panel);
    Panel* openPanel(const std::string& templateName, const std::string& id, const std::string& name,
                     const char* const buttons[2]);
    std::string textOf(Panel* panel, const std::string& boxName) const;
    void handToReceivers(const GameStartParameters& parameters);
    void takeOver(const std::string& name);
    void enableButton(const std::string& name, bool enabled);
    void setLobbyKind(bool host);
    void leaveForLobby();
    Panel* element(const std::string& name) const;
    int64_t now() const;

    GameStartReceiverList gameStartReceivers;
    MainMenuControl* mainMenu = nullptr;
    LobbyControl* lobby = nullptr;
    std::map<BrowserGamePanel*, GameInfoRecord> games;
    std::map<std::string, BrowserGamePanel*> linesByName;
    GameInfoRecord selectedGame;
    bool gameSelected = false;
    Panel* listPane = nullptr;
    std::unique_ptr<LanBroadcast> browseClient;
    int64_t refreshStartTime = 0;
    bool refreshInProgress = false;
    bool listFullReported = false;
    bool listLayoutDirty = false;
    Panel* createGamePanel = nullptr;
    Panel* passwordPanel = nullptr;
    bool createdServer = false;
    ServerClock* clock = nullptr;
    std::string lanPingTarget;
    std::vector<Panel*> takenOver;
};
