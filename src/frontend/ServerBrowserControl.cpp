/*
 * Runs the game browser: it searches for open games through a LanBroadcast client, lists the
 * answers and starts a join or a hosted server. setActive starts the client and a refresh; update
 * drives the client, lays out new lines and ends the refresh time-out. addOpenGame fills two maps
 * over the same panels, games by panel and linesByName by game name, which must change together.
 * select copies a record into selectedGame, and join turns it into GameStartParameters for the
 * receivers. The create and password panels live on the glass pane between openPanel and
 * closePanel.
 */
#include "frontend/ServerBrowserControl.h"

#include <algorithm>
#include <ctime>

#include "core/GameStartParameters.h"
#include "core/Globals.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "frontend/BrowserGamePanel.h"
#include "frontend/GameStartReceiver.h"
#include "frontend/LobbyControl.h"
#include "frontend/MainMenuControl.h"
#include "gamedata/GameCreationParameters.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "network/LanBroadcast.h"
#include "network/ServerClock.h"
#include "screens/ScreenHost.h"

const char* const ServerBrowserControl::DEFAULT_GAME_NAME = "Rumble In QX HQ";

namespace {

const char* const kScreen = "MainMenu/ServerBrowser";
const char* const kRefreshButton = "ServerBrowser/RefreshBtn";
const char* const kJoinButton = "ServerBrowser/JoinBtn";
const char* const kFilterBox = "OpenGames/Filter/Open";
const char* const kListPane = "ServerBrowser/CenterPanel/ScrollPane";
// Controls whose commands this screen takes from the main menu in init and lets go of in release.
const char* const kTakenOver[] = {"ServerBrowser/CancelBtn", "ServerBrowser/CreateBtn", kRefreshButton, kJoinButton,
                                  kFilterBox};
// OK and Cancel of each popup. openPanel loops over exactly two names, so these arrays must keep
// that size.
const char* const kCreateButtons[2] = {"CreateGamePanel/South/BtnOk", "CreateGamePanel/South/BtnCancel"};
const char* const kPasswordButtons[2] = {"PasswordRequestPanel/South/BtnOk", "PasswordRequestPanel/South/BtnCancel"};
const char* const kGameNameBox = "CreateGamePanel/GameName/InputBox";
const char* const kCreatePasswordBox = "CreateGamePanel/Password/InputBox";
const char* const kRetryPasswordBox = "PasswordRequestPanel/Password/InputBox";

Ogre::ColourValue grey() { return Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1.0f); }

// network/connection/remoteport as a port: 0 when missing or out of range.
uint16_t masterPort()
{
    const float number = Globals::getSingleton()->getNumberOrZero("network", "connection", "remoteport");
    // The range is tested before the cast, because converting a float that does not fit into 16
    // bits is undefined. 65535 passes, 65536 and negative numbers give 0.
    return number > 0.0f && number < 65536.0f ? static_cast<uint16_t>(number) : 0;
}

} // namespace

ServerBrowserControl::ServerBrowserControl(GuiManager* manager, ContentPane* overlay)
    : GuiControl(manager, overlay), lanPingTarget(LanBroadcast::BROADCAST_ADDRESS)
{
}

// The client was given a pointer to this screen, so it has to be stopped before the screen goes.
ServerBrowserControl::~ServerBrowserControl() { stopBrowseClient(); }

// ---- look-ups ----

Panel* ServerBrowserControl::element(const std::string& name) const
{
    return mGuiManager ? mGuiManager->getElement(name) : nullptr;
}

void ServerBrowserControl::enableButton(const std::string& name, bool enabled)
{
    auto* button = dynamic_cast<Button*>(element(name));
    if (!button)
        return;
    button->setEnabled(enabled);
    if (TextArea* caption = button->getCaption())
        caption->tintGlyphs(enabled ? Ogre::ColourValue::White : grey());
}

int64_t ServerBrowserControl::now() const
{
    // Whole seconds from the server clock when one is set, else from the local system time. Only
    // differences of this value are used for the refresh time-out.
    return clock ? clock->getSeconds() : static_cast<int64_t>(std::time(nullptr));
}

void ServerBrowserControl::setClock(ServerClock* value)
{
    clock = value;
    // Passed on to a running client at once; one started later gets the clock in
    // startBrowseClient.
    if (browseClient)
        browseClient->setClock(value);
}

// ---- start receivers ----

void ServerBrowserControl::addGameStartReceiver(GameStartReceiver* receiver) { gameStartReceivers.add(receiver); }

void ServerBrowserControl::removeGameStartReceiver(GameStartReceiver* receiver) { gameStartReceivers.remove(receiver); }

void ServerBrowserControl::handToReceivers(const GameStartParameters& parameters) { gameStartReceivers.handOn(parameters); }

// ---- life cycle ----

void ServerBrowserControl::takeOver(const std::string& name)
{
    Panel* panel = element(name);
    ActionSource* source = panel ? panel->getActionSource() : nullptr;
    if (!source)
        return;
    // Without this the main menu would keep answering the same clicks next to this screen.
    if (mainMenu)
        source->removeActionListener(mainMenu);
    source->addActionListener(this);
    // Remembered so that release can take this screen off the same controls.
    takenOver.push_back(panel);
}

void ServerBrowserControl::init()
{
    GuiControl::init();
    // The application host is the first receiver of start parameters, if it is one at all; release
    // removes it again.
    if (auto* host = dynamic_cast<GameStartReceiver*>(ScreenHost::get()))
        addGameStartReceiver(host);
    ScreenManager* screens = ScreenManager::getSingleton();
    // Both screens may be absent, and each use below tests for null. mainMenu has to be known
    // before takeOver runs.
    mainMenu = dynamic_cast<MainMenuControl*>(screens->getScreen("MainMenu"));
    lobby = dynamic_cast<LobbyControl*>(screens->getScreen("Lobby"));
    for (const char* name : kTakenOver)
        takeOver(name);
    listPane = element(kListPane);
    refreshStartTime = now();
    refreshInProgress = false;
}

void ServerBrowserControl::release()
{
    // The client stops first, so it brings in no more games while the popups and listeners are
    // taken down.
    stopBrowseClient();
    closePanel(createGamePanel);
    closePanel(passwordPanel);
    for (Panel* panel : takenOver)
        if (ActionSource* source = panel->getActionSource())
            source->removeActionListener(this);
    // Emptied so that a second release does not touch these panels again and a new init starts
    // from an empty list.
    takenOver.clear();
    if (auto* host = dynamic_cast<GameStartReceiver*>(ScreenHost::get()))
        removeGameStartReceiver(host);
    GuiControl::release();
}

void ServerBrowserControl::setActive(bool active)
{
    GuiControl::setActive(active);
    if (!active) {
        // A hidden browser does not search: the client is dropped here and built anew at the next
        // show.
        stopBrowseClient();
        mDirty = true;
        return;
    }
    // Shown by name the overlay comes first: the panel in the main menu's overlay is this screen's face.
    if (Panel* panel = element(kScreen))
        panel->show();
    if (!browseClient)
        startBrowseClient();
    enableButton(kJoinButton, false);
    // Every show starts a fresh search, even within the time-out of the last showing's refresh.
    refreshInProgress = false;
    refresh();
}

void ServerBrowserControl::startBrowseClient()
{
    browseClient = std::make_unique<LanBroadcast>(this, lanMode);
    // Clock, remote host and port are set before StartUp, so the client has them from its first
    // moment.
    browseClient->setClock(clock);
    browseClient->setParameters(getGlobalString("network", "connection", "remotehost"), masterPort());
    // A client that cannot start lists nothing; the screen stays usable (create, cancel).
    if (!browseClient->StartUp())
        logGui("ServerBrowser: the browse client did not start");
}

void ServerBrowserControl::stopBrowseClient()
{
    if (!browseClient)
        return;
    // Detached first: shutting down would switch the Refresh button, and this may run in the destructor,
    // after the GUI is gone. Every show sets the button again.
    browseClient->setScreen(nullptr);
    browseClient->ShutDown();
    browseClient.reset();
}

bool ServerBrowserControl::update(float)
{
    // Runs before the layout below, so lines added during it are laid out in the same frame.
    if (browseClient)
        browseClient->update();
    mDirty = false;
    if (ScrollPane* pane = dynamic_cast<ScrollPane*>(listPane))
        if (listLayoutDirty)
            pane->invalidateLayout();
    listLayoutDirty = false;
    // The Refresh button comes back after the time-out whether or not a game has answered. The
    // flag falls with it, since refresh does nothing while it is set.
    if (refreshInProgress && now() - refreshStartTime >= REFRESH_TIMEOUT_SECONDS) {
        enableButton(kRefreshButton, true);
        refreshInProgress = false;
    }
    return true;
}

// ---- the list ----

void ServerBrowserControl::clearList()
{
    // Both maps point at lines of the pane, so they are emptied with it; a pointer left behind
    // would outlive its panel.
    games.clear();
    linesByName.clear();
    if (auto* pane = dynamic_cast<ScrollPane*>(listPane))
        pane->clearContent(true);
    listLayoutDirty = false;
}

void ServerBrowserControl::refresh()
{
    // A refresh already running is left alone, so repeated commands do not keep emptying the list.
    // update clears the flag after the time-out, setActive at each show.
    if (refreshInProgress)
        return;
    enableButton(kRefreshButton, false);
    refreshInProgress = true;
    refreshStartTime = now();
    clearList();
    // Lets a full list be logged once more for the new search.
    listFullReported = false;
    if (browseClient) {
        // On the LAN the games are asked directly by a ping; otherwise the client requests the
        // game list.
        if (lanMode)
            browseClient->pingLan(lanPingTarget);
        else
            browseClient->requestGameList(true);
    }
    // The selected line went with the old list, so join must have nothing to work on until a new
    // line is chosen.
    gameSelected = false;
    selectedGame = GameInfoRecord();
    enableButton(kJoinButton, false);
}

void ServerBrowserControl::addOpenGame(const GameInfoRecord& record)
{
    // One line per game: a game that answers again shows its newer values on its own line.
    const std::string name = BrowserGamePanel::nameFor(record);
    auto known = linesByName.find(name);
    if (known != linesByName.end()) {
        // The panel and the record in games are both renewed, since select takes its copy from
        // games and not from the panel.
        known->second->setRecord(record);
        games[known->second] = record;
        return;
    }
    // Tested only after the look-up, so games already listed still get their newer values when the
    // list is full. The flag keeps a flood of answers down to one log line per refresh.
    if (games.size() >= MAX_LISTED_GAMES) {
        if (!listFullReported)
            logGui("ServerBrowser: the list holds " + std::to_string(MAX_LISTED_GAMES) + " games; further answers are not listed");
        listFullReported = true;
        return;
    }
    auto* panel = new BrowserGamePanel(record);
    panel->addActionListener(this);
    auto* pane = dynamic_cast<ScrollPane*>(listPane);
    Panel* content = pane ? pane->getInnerPanel() : nullptr;
    // Without a pane to own it the new line is deleted here, before either map has learned of it.
    if (!content) {
        delete panel;
        return;
    }
    content->add(panel, -1, true);
    // The pane is laid out once per frame, however many answers arrive in it.
    listLayoutDirty = true;
    // Entered only once the line lies in the pane, so the maps hold no panel that is not shown.
    games[panel] = record;
    linesByName[name] = panel;
}

void ServerBrowserControl::setRefreshEnabled(bool enabled) { enableButton(kRefreshButton, enabled); }

void ServerBrowserControl::select(BrowserGamePanel* panel)
{
    // The pointer is only compared until it is found, so null or a panel from an earlier list is
    // turned away without being touched.
    auto found = games.find(panel);
    if (found == games.end())
        return;
    for (auto& entry : games)
        entry.first->setSelected(false);
    panel->setSelected(true);
    // A copy, so joining does not depend on the line staying in the list.
    selectedGame = found->second;
    gameSelected = true;
    enableButton(kJoinButton, true);
}

// ---- joining ----

GameStartParameters ServerBrowserControl::joinParameters(const GameInfoRecord& game, bool lan)
{
    GameStartParameters parameters;
    // The flags describe joining a running game on another machine; createGame sets "multiplayer"
    // to false for its own server instead.
    parameters.flags["multiplayer"] = true;
    parameters.flags["loadGame"] = false;
    parameters.flags["campaign"] = false;
    parameters.flags["localServer"] = false;
    // Host and port of one address: on the LAN the one that answered, else the one the master saw.
    const SystemAddress& address = game.mFlag || lan ? game.mBoundAddress : game.mHostAddress;
    parameters.host = address.toString(false);
    parameters.port = address.port;
    return parameters;
}

void ServerBrowserControl::setLobbyKind(bool host)
{
    // Only ever raises the lobby's host flag: called with false it leaves the flag alone, which is
    // why join clears it first.
    if (!lobby)
        return;
    lobby->connectionKind = lanMode ? "lan" : "internet";
    lobby->singlePlayer = false;
    if (host)
        lobby->host = true;
}

void ServerBrowserControl::leaveForLobby()
{
    // The panel lies in the main menu's overlay, so it is hidden separately from the screen. The
    // screen itself is hidden only while it is active.
    if (Panel* panel = element(kScreen))
        panel->hide();
    if (isActive())
        ScreenManager::getSingleton()->hideScreen(kScreen);
}

void ServerBrowserControl::join()
{
    // A double-click gets here without the Join button, so the button being disabled is not enough
    // of a check.
    if (games.empty() || !gameSelected)
        return;
    const GameStartParameters parameters = joinParameters(selectedGame, lanMode);
    handToReceivers(parameters);
    if (lobby)
        lobby->host = false;
    setLobbyKind(false);
    leaveForLobby();
}

// ---- panels on the glass pane ----

Panel* ServerBrowserControl::openPanel(const std::string& templateName, const std::string& id,
                                       const std::string& name, const char* const buttons[2])
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    Panel* pattern = templates ? templates->get(templateName) : nullptr;
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay("GlassPane") : nullptr;
    // Null means nothing was opened. The callers can live with that: textOf then gives an empty
    // string and closePanel does nothing.
    if (!pattern || !glass) {
        logGui("ServerBrowser: no template '" + templateName + "' or no glass pane");
        return nullptr;
    }
    Panel* panel = pattern->instantiate(id, name);
    for (int i = 0; i < 2; ++i) {
        VardaneContainer* found = panel->findByName(buttons[i]);
        // The popup's buttons report to this screen, so their commands arrive in handleAction like
        // those of the browser itself.
        if (ActionSource* source = found ? found->getActionSource() : nullptr)
            source->addActionListener(this);
    }
    glass->getContentPanel()->add(panel, panel->layoutConstraint, true);
    panel->showAsPopup(false);
    return panel;
}

void ServerBrowserControl::closePanel(Panel*& panel)
{
    // The pointer is taken by reference and ends as null, so closing twice does no harm and the
    // field does not keep a dead panel.
    if (!panel)
        return;
    panel->hide();
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay("GlassPane") : nullptr;
    if (glass && panel->getParent() == glass->getContentPanel())
        glass->getContentPanel()->removeChild(panel, false);
    // Closing is often started by a button inside this very panel, so the manager removes it
    // later. It is deleted on the spot only when there is no manager.
    if (mGuiManager)
        mGuiManager->removeLater(panel);
    else
        delete panel;
    panel = nullptr;
}

std::string ServerBrowserControl::textOf(Panel* panel, const std::string& boxName) const
{
    // A missing panel, a missing box and an empty box all give an empty string.
    VardaneContainer* found = panel ? panel->findByName(boxName) : nullptr;
    auto* box = found ? dynamic_cast<TextBox*>(found) : nullptr;
    return box ? wideToUtf8(box->getText()) : std::string();
}

std::string ServerBrowserControl::cutUtf8(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // text[maxBytes] exists, since the text is longer than that. With a limit of 4, "abc" followed
    // by a two-byte character has 5 bytes: byte 4 is a continuation byte, byte 3 is not, so the
    // result is "abc" and the split character is dropped whole.
    size_t end = maxBytes;
    // Back over continuation bytes (10xxxxxx) to the first byte of the character that would be cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

void ServerBrowserControl::openCreateGamePanel()
{
    // A panel still open from before is closed first, as the field can hold only one.
    closePanel(createGamePanel);
    createGamePanel = openPanel("ServerBrowser/CreateGamePanel", "ServerBrowser/createGamePanel",
                                "Serverbrowser/createGamePanel", kCreateButtons);
    VardaneContainer* found = createGamePanel ? createGamePanel->findByName(kGameNameBox) : nullptr;
    if (auto* box = found ? dynamic_cast<TextBox*>(found) : nullptr) {
        box->setText(DEFAULT_GAME_NAME);
        box->moveCaretToEnd();
    }
}

void ServerBrowserControl::createGame()
{
    // Name and password are copied out while the panel is still there. The limit counts UTF-8
    // bytes, not characters, hence the careful cut.
    const std::string name = cutUtf8(textOf(createGamePanel, kGameNameBox), MAX_GAME_NAME_BYTES);
    const std::string password = textOf(createGamePanel, kCreatePasswordBox);
    ScreenHost* host = ScreenHost::get();
    PlayerProfile* profile = host ? host->getPlayerProfile() : nullptr;
    // Without a profile the server is asked for with port 0.
    const uint16_t port = profile ? profile->serverPort : 0;
    // The host shows its own message when the server cannot start; the browser stays open.
    if (host && host->createServer("", true, port, lanMode, "", "null", password)) {
        // Remembered so that cancelBrowser shuts down a server started from here, and no other.
        createdServer = true;
        // The name is set after createServer has succeeded, on the parameters the host holds for
        // its server.
        if (GameCreationParameters* match = host->getServerGameCreationParameters())
            match->gameSettings.gameName = utf8ToWide(name);
        GameStartParameters parameters;
        parameters.flags["multiplayer"] = false;
        parameters.password = password;
        handToReceivers(parameters);
        leaveForLobby();
        if (Panel* lobbyPanel = element("MainMenu/LobbyPanel"))
            lobbyPanel->show();
        setLobbyKind(true);
    }
    // The panel closes in either case; after a failure the player opens it again to retry.
    closePanel(createGamePanel);
}

// ---- the password asked for ----

void ServerBrowserControl::showPasswordRequest()
{
    closePanel(passwordPanel);
    passwordPanel = openPanel("ServerBrowser/PasswordRequestPanel", "ServerBrowser/passwordRequestPanel",
                              "Serverbrowser/passwordRequestPanel", kPasswordButtons);
}

void ServerBrowserControl::requestPasswordRetry()
{
    ScreenHost* host = ScreenHost::get();
    const GameStartParameters* last = host ? host->getStartParameters() : nullptr;
    // Read before the panel closes, because closePanel clears the field the text box is reached
    // through.
    const std::string password = textOf(passwordPanel, kRetryPasswordBox);
    closePanel(passwordPanel);
    // With no earlier start there is nothing to repeat; the popup is closed all the same.
    if (!last)
        return;
    // A copy: the application replaces its kept record while it starts.
    GameStartParameters retry = *last;
    // Everything but the password stays as in the last attempt, so the retry goes to the same
    // game.
    retry.password = password;
    handToReceivers(retry);
}

void ServerBrowserControl::cancelPasswordRequest()
{
    closePanel(passwordPanel);
    // Brings the browser back, because joining had hidden it through leaveForLobby.
    ScreenManager::getSingleton()->showScreen(kScreen);
    if (Panel* panel = element(kScreen))
        panel->show();
}

// ---- commands ----

void ServerBrowserControl::cancelBrowser()
{
    if (mainMenu)
        mainMenu->closeDirectConnect();
    if (Panel* panel = element(kScreen))
        panel->hide();
    if (isActive())
        ScreenManager::getSingleton()->hideScreen(kScreen);
    // Leaving the browser also ends the server it started. The flag is cleared so that a later
    // cancel does not destroy one again.
    if (createdServer) {
        if (ScreenHost* host = ScreenHost::get())
            host->destroyServer();
        createdServer = false;
    }
    if (mainMenu)
        mainMenu->setHeadline("[mainmenu_multiplayer]");
    if (Panel* panel = element("MainMenu/MultiplayerPanel"))
        panel->show();
}

void ServerBrowserControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    if (command == "cmd_server_browser_cancel") {
        cancelBrowser();
    } else if (command == "cmd_server_browser_create") {
        openCreateGamePanel();
    } else if (command == "cmd_create_game_ok") {
        createGame();
    } else if (command == "cmd_create_game_cancel") {
        closePanel(createGamePanel);
    } else if (command == "cmd_request_password_ok") {
        requestPasswordRetry();
    } else if (command == "cmd_request_password_cancel") {
        cancelPasswordRequest();
    } else if (command == "cmd_show_open_games_filter") {
        if (auto* box = dynamic_cast<CheckBox*>(element(kFilterBox)))
            openGamesFilter = box->isChecked();
    } else if (command == "cmd_server_browser_refresh") {
        refresh();
    } else if (command == "cmd_server_browser_join") {
        join();
    } else if (command == "cmd_game_selected") {
        select(dynamic_cast<BrowserGamePanel*>(event.mSource));
    } else if (command == "cmd_game_doubleclicked") {
        // Selecting comes first, because join takes its game from selectedGame and not from the
        // event.
        select(dynamic_cast<BrowserGamePanel*>(event.mSource));
        join();
    }
}
