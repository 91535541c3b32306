#pragma once
// The part of a screen that a match talks to: the senders the application connects to the client's
// receivers, the receivers it connects to the client's senders, and the few screen operations the
// application calls (pause panel, player list, network status, the campaign's choice). A screen control
// derives from it next to GuiControl; a link the screen does not have is null, an operation it does not
// have does nothing. Owned by nobody but the screen it is part of.
#include <string>

class BattleRecord;
class ChannelSubscriptions;
class GameMessage;
class KeyedMessageDispatcher;
class MessageDispatcher;
class MessageReceiver;
class Scene;
class SpaceshipLayout;

class MatchScreen {
public:
    MatchScreen() = default;
    virtual ~MatchScreen();
    MatchScreen(const MatchScreen&) = delete;
    MatchScreen& operator=(const MatchScreen&) = delete;

    // The GUI commands of the screen (menus, main bar, lobby) for the client's game flow.
    virtual MessageDispatcher* getActionSender() { return nullptr; }
    virtual MessageDispatcher* getChatSender() { return nullptr; }
    virtual ChannelSubscriptions* getChannelSubscriptions() { return nullptr; }
    virtual MessageDispatcher* getTechnologySender() { return nullptr; }
    virtual MessageDispatcher* getSliderSender() { return nullptr; }
    virtual MessageDispatcher* getDiplomacySender() { return nullptr; }
    virtual MessageDispatcher* getConstructionSender() { return nullptr; }
    virtual KeyedMessageDispatcher* getBattleSender() { return nullptr; }
    // The screen's receivers of the client's battle and lobby events.
    virtual MessageReceiver* getBattleReceiver() { return nullptr; }
    virtual MessageReceiver* getLobbyReceiver() { return nullptr; }
    // The lobby's chat listener, which shows the client's chat lines.
    virtual MessageReceiver* getChatReceiver() { return nullptr; }

    // The main menu's pause panel and its network status panel after a failed connect.
    virtual void showPausePanel() {}
    virtual void hidePausePanel() {}
    virtual void updateNetworkStatus() {}
    // The star-system screen is given the star-system or battle scene on screen.
    virtual void setScene(Scene*) {}
    // The main bar rebuilds its player list when a match begins.
    virtual void setPlayers() {}
    // The campaign screen's choice for a mission start.
    virtual std::string getChosenSavegame() const { return std::string(); }
    virtual std::string getChosenCampaign() const { return std::string(); }
    virtual std::string getChosenScenario() const { return std::string(); }
    // The options screen is told whether a match (true) or the main menu (false) opens it.
    virtual void setOpenedFromGame(bool /*fromGame*/) {}

    // What the client asks of the screens by name (main menu, lobby, server browser, main bar, pre-battle,
    // report log, planet management, empire, ship designer, match statistics). Until the screens land these
    // do nothing; tests register recording screens.
    virtual void openLobby(const std::string& /*lobbyScreen*/) {}
    virtual void showNetworkStatus(const std::string& /*text*/) {}
    virtual void hideNetworkStatus() {}
    virtual void showDirectConnect() {}
    virtual void showPasswordRequest() {}
    virtual void onLobbyGameSettings(GameMessage& /*message*/) {}
    virtual void onLobbyPlayerSlot(GameMessage& /*message*/) {}
    virtual void updateLoadGameButton() {}
    virtual void setLoadGamePending() {}
    virtual void buildPlayerInfo() {}
    virtual void updateResearchBar() {}
    virtual void updateResources() {}
    virtual void showBattleLogButton() {}
    virtual void markForRefresh() {}
    virtual void refresh() {}
    virtual void resetScreen() {}
    virtual void buildBattlePanels(BattleRecord* /*record*/) {}
    // The round's main phase ended: the report log keeps what arrives from now on (battles, the round's end)
    // through the next round's refresh.
    virtual void closeRound() {}
    virtual void onResearchFinished(GameMessage& /*message*/) {}
    virtual void onDiplomacyEvent(GameMessage& /*message*/) {}
    virtual void onPlanetChanged(GameMessage& /*message*/) {}
    virtual void setLayoutIdToOpen(const std::string& /*from*/, const std::string& /*to*/) {}
    // The ship designer's edited layout (the star-system view spawns it when a request names none).
    virtual SpaceshipLayout* getCurrentLayout() const { return nullptr; }
    virtual void showResult(bool /*won*/) {}
    // The answer to a savegame request: the path as it was asked for (below the per-user folder) and
    // whether the file was written.
    virtual void onSaveGameAnswered(const std::string& /*path*/, bool /*saved*/) {}
    // The star-system screen rebuilds its fleet tree on its next update (the fleet manager changed fleets).
    virtual void markFleetTreeDirty() {}
};
