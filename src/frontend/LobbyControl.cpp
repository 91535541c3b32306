/*
 * Runs the lobby: faction slots, match settings, chat, the ready button and the ways out to other
 * screens. The match data lies in the shared parameters fetched by takeFromClient. Changes to a
 * slot are written there and then announced through lobbyData, while arriving notifications fetch
 * the parameters again and refresh what is shown. Commands enter through handleAction, which
 * offers them to the settings first. Slots and chat lines belong to their parent panels, so the
 * pointers kept here must be dropped together with the children.
 */
#include "frontend/LobbyControl.h"

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Logging.h"
#include "core/TextMessage.h"
#include "core/Utilities.h"
#include "frontend/ColorChooserControl.h"
#include "frontend/MainMenuControl.h"
#include "frontend/SavegamesControl.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ComboBox.h"
#include "gui/ContentPane.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "gui/ScrollPane.h"
#include "gui/Slider.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "network/LobbyListener.h"
#include "network/SessionPlayer.h"
#include "screens/ScreenHost.h"

namespace {

// A definition whose playerType differs from this counts as a computer player in
// hasComputerPlayer.
const int kPlayer = 0;
const int kClosed = 0;
const int kOpen = 1;
const int32_t kOutgoingCopy = 5;
const int32_t kServerLineChannel = 3;
const int32_t kChatChannel = 2;
const Ogre::ColourValue kGrey(0.38f, 0.38f, 0.38f, 1.0f);

// One choice of a slot's configuration box and the values it writes into the faction definition;
// "computer" marks the rows held to one opponent at a time.
struct SlotConfiguration {
    const char* item;
    int playerType;
    int slotStatus;
    bool computer;
};
// "[kick]" writes the same values as "[open]", which frees the slot again. The computer rows close
// the slot to players, and their type falls as the difficulty rises: 3 for easy, 1 for hard.
const SlotConfiguration kSlotConfigurations[] = {
    {"[open]", kPlayer, kOpen, false},         {"[close]", kPlayer, kClosed, false},
    {"[kick]", kPlayer, kOpen, false},         {"[ai_easy_name]", 3, kClosed, true},
    {"[ai_normal_name]", 2, kClosed, true},    {"[ai_hard_name]", 1, kClosed, true},
};

} // namespace

LobbyControl::LobbyControl(GuiManager* manager, ContentPane* overlay)
    : GuiControl(manager, overlay), chatListener(*this), sliderListener(*this)
{
}

LobbyControl::~LobbyControl() = default;

// Null when no main menu is registered, so callers check the result.
MainMenuControl* LobbyControl::mainMenu() const
{
    return dynamic_cast<MainMenuControl*>(ScreenManager::getSingleton()->getScreen("MainMenu"));
}

bool LobbyControl::savegamesScreenExists() const
{
    return ScreenManager::getSingleton()->getScreen("MainMenu/Savegames") != nullptr;
}

// ---- life cycle ----

void LobbyControl::takeOver(const std::string& name)
{
    Panel* element = mGuiManager ? mGuiManager->getElement(name) : nullptr;
    ActionSource* source = element ? element->getActionSource() : nullptr;
    if (!source)
        return;
    // Elements of other types keep the listeners they have.
    const int type = element->getElementType();
    if (type != 3 && type != 7 && type != 12 && type != 16 && type != 19)
        return;
    // The main menu binds itself to every action source of the overlays it was given first.
    if (MainMenuControl* menu = mainMenu())
        source->removeActionListener(menu);
    source->addActionListener(this);
}

void LobbyControl::init()
{
    GuiControl::init();
    for (const char* name : {"Lobby/Button/Cancel", "Lobby/Button/Ready", "Lobby/Button/LoadGame",
                             "Lobby/Settings/GameBtn", "Lobby/Settings/GalaxyBtn", "ChatPanel/SendBtn",
                             "ChatPanel/InputBox"})
        takeOver(name);
    static const char* const settings[] = {
        "GameSettings/StrategicTurnLength/Slider", "GameSettings/CombatTurnLength/Slider",
        "GameSettings/AdditionalTechtrees/Slider", "GameSettings/StartingTechlevel/Slider",
        "GameSettings/InitialTreasury/ComboBox", "GameSettings/Coop/Checkbox", "GameSettings/TotalAnnihilation/Checkbox",
        "GameSettings/HomeworldDefender/Checkbox", "GameSettings/GalacticConqueror/Checkbox",
        "GalaxySettings/GalaxyType/SelectBtn", "GalaxyType/Size/Slider", "GalaxyType/Arms/Slider",
        "GalaxyType/Eccentricity/Slider", "GalaxySettings/Wormholes/ComboBox", "GalaxySettings/MineralResources/ComboBox",
        "GalaxySettings/PlanetaryCharacteristics/ComboBox", "GalaxySettings/RandomEncounters/ComboBox"};
    for (const char* name : settings) {
        takeOver(name);
        if (Slider* slider = mGuiManager ? mGuiManager->getSlider(name) : nullptr) {
            // Removing before adding leaves one registration per slider when init runs again.
            slider->removeSliderListener(&sliderListener);
            slider->addSliderListener(&sliderListener);
        }
    }
    if (mGuiManager) {
        initGalaxySettings();
        initGameSettings();
    }
    // Stays null if the element is missing or is no scroll pane; the chat methods check for that.
    chatPane = dynamic_cast<ScrollPane*>(mGuiManager ? mGuiManager->getElement("ChatPanel/TextArea/ScrollPane") : nullptr);
}

void LobbyControl::release()
{
    GuiControl::release();
    clearPlayerSlots();
}

void LobbyControl::reset()
{
    if (mGuiManager) {
        unlockGalaxySettings();
        unlockGameSettings();
    }
    // The host flag falls back to false, while the load-game button follows just the existence of
    // its screen until the next activation takes the flag into account.
    host = false;
    setButtonLook("Lobby/Button/LoadGame", savegamesScreenExists());
}

void LobbyControl::takeFromClient()
{
    Client* client = Client::getSingleton();
    RemoteServer* proxy = client ? client->getRemoteServer() : nullptr;
    // Without a proxy the pointer held so far is left as it is.
    if (proxy)
        parameters = proxy->getGameCreationParameters();
}

void LobbyControl::setActive(bool active)
{
    GuiControl::setActive(active);
    Client* client = Client::getSingleton();
    if (active) {
        // Comes first because the settings and slots refreshed below read these parameters.
        takeFromClient();
        loadGamePending = false;
        // The client hears lobbyData while the lobby is shown. The pointer is remembered so that
        // hiding removes the very receiver that was added, whatever the singleton returns by then.
        clientLobbyReceiver = client ? static_cast<LobbyListener*>(client) : nullptr;
        if (clientLobbyReceiver && !lobbyData.hasReceiver(clientLobbyReceiver))
            lobbyData.addReceiver(clientLobbyReceiver, false);
        if (mGuiManager) {
            refreshGalaxySettings();
            refreshGameSettings();
        }
        buildPlayerSlots();
        refreshPlayerSlots();
        clearChat();
        // The refresh sets some controls' movability itself: the locks come after it.
        if (mGuiManager) {
            lockGalaxy(!host);
            lockGame(!host);
        }
        // The load-game button follows the host flag (while the savegames screen it opens exists).
        setButtonLook("Lobby/Button/LoadGame", host && savegamesScreenExists());
        updateReadyButton();
    } else {
        clearPlayerSlots();
        ScreenManager* screens = ScreenManager::getSingleton();
        // The colour chooser works on a faction of this lobby, so it is closed along with it.
        if (GuiControl* colours = screens->getScreen("ColorChooser"))
            if (colours->isActive())
                screens->hideScreen("ColorChooser");
        if (clientLobbyReceiver)
            lobbyData.removeReceiver(clientLobbyReceiver);
        clientLobbyReceiver = nullptr;
    }
    mDirty = true;
}

bool LobbyControl::update(float)
{
    mDirty = false;
    // handleAction just notes the request and the switch happens here, so the lobby is not hidden
    // in the middle of its own button's event.
    const char* selection = raceSelectionRequested ? "MainMenu/RaceSelection"
                            : techSelectionRequested ? "MainMenu/TechnologySelection" : nullptr;
    const char* panel = raceSelectionRequested ? "MainMenu/SelectRace" : "MainMenu/SelectTechnology";
    // Cleared before the screen is looked up: a request for an unregistered screen is dropped, not
    // retried. If both flags are set, the race selection wins and the other request is lost.
    raceSelectionRequested = techSelectionRequested = false;
    ScreenManager* screens = ScreenManager::getSingleton();
    // The selections come later; until they are registered the lobby stays.
    if (selection && screens->getScreen(selection)) {
        screens->hideScreen("Lobby");
        screens->showScreen(selection);
        mGuiManager->hide("MainMenu/LobbyPanel");
        mGuiManager->show(panel);
    }
    return true;
}

// ---- buttons ----

void LobbyControl::setButtonLook(const std::string& name, bool enabled)
{
    auto* button = mGuiManager ? mGuiManager->getButton(name) : nullptr;
    if (!button)
        return;
    button->setEnabled(enabled);
    if (TextArea* caption = button->getCaption())
        caption->tintGlyphs(enabled ? Ogre::ColourValue::White : kGrey);
}

void LobbyControl::updateReadyButton()
{
    auto* button = mGuiManager ? mGuiManager->getButton("Lobby/Button/Ready") : nullptr;
    if (!button)
        return;
    Client* client = Client::getSingleton();
    // For a player who is not the host just the caption is set; whether the button is enabled is
    // left to reportReady and onLobbyPlayerSlot.
    if (!client || !client->mIsHost) {
        button->setText("[ready]");
        return;
    }
    // The host may start when the other players are ready and no slot blocks the start; the host's
    // own ready flag is not asked. With host 1, client 2 ready and client 3 not, the button stays
    // grey.
    bool startable = true;
    if (RemoteServer* proxy = client->getRemoteServer())
        for (SessionPlayer* player : proxy->getPlayers())
            if (player && player->mClientId != client->getClientId() && !player->mReady)
                startable = false;
    for (const auto& entry : slots)
        if (entry.second->blocksStart(loadGamePending))
            startable = false;
    setButtonLook("Lobby/Button/Ready", startable);
    button->setText("[start_game]");
}

void LobbyControl::updateLoadGameButton()
{
    // A loaded match's settings are fixed: locked first, so the refresh can still set what it owns.
    if (mGuiManager) {
        lockGameSettings();
        refreshGameSettings();
        lockGalaxySettings();
        refreshGalaxySettings();
    }
    setButtonLook("Lobby/Button/LoadGame", false);
}

void LobbyControl::setLoadGamePending()
{
    // The flag reaches the slots through setFactionDefinition and blocksStart. Until definitions
    // arrive again the slots stay blank.
    loadGamePending = true;
    blankPlayerSlots();
}

// ---- slots ----

LobbyPlayerSlot::Viewer LobbyControl::makeViewer() const
{
    // Gathers what a slot needs to know about the client and the players, so that slots need not
    // ask the network objects. Without a client the result holds just the parameters and the
    // computer flag, with no players.
    LobbyPlayerSlot::Viewer viewer;
    viewer.parameters = parameters;
    viewer.computerPlayerExists = hasComputerPlayer();
    Client* client = Client::getSingleton();
    if (!client)
        return viewer;
    viewer.host = client->mIsHost;
    viewer.localFactionId = client->getFactionId();
    if (RemoteServer* proxy = client->getRemoteServer())
        for (SessionPlayer* player : proxy->getPlayers()) {
            if (!player)
                continue;
            LobbyPlayerSlot::Player shown;
            shown.clientId = player->mClientId;
            shown.factionId = player->mFactionId;
            shown.name = player->mName;
            shown.ready = player->mReady;
            viewer.players.push_back(shown);
        }
    return viewer;
}

// Gives -1 without a connection or for an unknown client, the same value that marks a player
// without a faction.
int LobbyControl::factionOfClient(int clientId) const
{
    Client* client = Client::getSingleton();
    RemoteServer* proxy = client ? client->getRemoteServer() : nullptr;
    SessionPlayer* player = proxy ? proxy->findClient(clientId) : nullptr;
    return player ? player->mFactionId : -1;
}

// Null definitions are skipped. Open and closed slots have type 0 and do not count.
bool LobbyControl::hasComputerPlayer() const
{
    if (!parameters)
        return false;
    for (const auto& entry : parameters->getFactionDefinitions())
        if (entry.second && entry.second->playerType != kPlayer)
            return true;
    return false;
}

// Null for an id without a slot, and for every id while the lobby is hidden.
LobbyPlayerSlot* LobbyControl::getSlot(int factionId) const
{
    auto found = slots.find(factionId);
    return found == slots.end() ? nullptr : found->second;
}

void LobbyControl::buildPlayerSlots()
{
    clearPlayerSlots();
    Panel* background = mGuiManager ? mGuiManager->getElement("Lobby/FactionPanel/Background") : nullptr;
    // Slots exist for the faction ids 0 to 7, whether or not the match has a definition for them.
    // Adding a slot to the background panel hands it over to that panel.
    for (int id = 0; id < 8; ++id) {
        auto* slot = new LobbyPlayerSlot(id, this, &doubleClicks);
        slots[id] = slot;
        if (background)
            background->add(slot, slot->layoutConstraint, true);
    }
    // Without the background panel nothing would own the slots, so they are deleted here and the
    // map is left empty.
    if (!background) {
        for (auto& entry : slots)
            delete entry.second;
        slots.clear();
    }
}

void LobbyControl::clearPlayerSlots()
{
    if (Panel* background = mGuiManager ? mGuiManager->getElement("Lobby/FactionPanel/Background") : nullptr)
        background->removeAllChildren(true);
    // The panel has just destroyed the slots, so the map must not keep their pointers.
    slots.clear();
}

void LobbyControl::blankPlayerSlots()
{
    for (auto& entry : slots)
        entry.second->blank();
}

void LobbyControl::refreshPlayerSlots()
{
    // Blanking first clears the slots whose faction no longer has a definition; the loop would not
    // reach them.
    blankPlayerSlots();
    if (parameters)
        for (const auto& entry : parameters->getFactionDefinitions())
            refreshPlayerSlot(entry.first, entry.second);
    // refreshPlayerSlot rebuilds the list too; this call covers the case without parameters or
    // definitions.
    listUnassignedPlayers();
    mDirty = true;
}

void LobbyControl::refreshPlayerSlot(int factionId, const std::shared_ptr<FactionDefinition>& definition)
{
    if (LobbyPlayerSlot* slot = getSlot(factionId))
        slot->setFactionDefinition(definition, loadGamePending, makeViewer());
    // Rebuilt even if the id has no slot, since a change of faction can move a player into or out
    // of the unassigned list.
    listUnassignedPlayers();
}

void LobbyControl::listUnassignedPlayers()
{
    Panel* west = mGuiManager ? mGuiManager->getElement("Lobby/ButtonsPanel/West") : nullptr;
    if (!west)
        return;
    // The list is rebuilt from nothing, headline included; the headline stays even when every
    // player has a faction.
    west->removeAllChildren(true);
    auto* headline = new TextArea("NotAssignedClient/Headline", "NotAssignedClient/Headline", "Default/Caption2/Left");
    headline->setSize(1, 18);
    headline->setTextUtf8("[unassigned_player]");
    west->add(headline, headline->layoutConstraint, true);
    for (const LobbyPlayerSlot::Player& player : makeViewer().players) {
        if (player.factionId != -1)
            continue;
        // The client id keeps the element names apart when two players share a name.
        const std::string name = "NotAssignedClient/" + std::to_string(player.clientId);
        auto* line = new TextArea(name, name, "Default/Caption3/Left");
        line->setSize(1, 18);
        // A player's name is shown as typed, not taken for a translation key or mark-up.
        line->mLocalize = false;
        line->mPlainText = true;
        line->setText(player.name);
        west->add(line, line->layoutConstraint, true);
    }
}

// The message carries the faction id and none of the changed values, so the definition has to be
// written before this is called.
void LobbyControl::publishFactionDefinition(int factionId)
{
    TechSelectionMessage changed(0, factionId);
    lobbyData.broadcast(changed, 1);
}

// Writes the type and status of the chosen item and announces the change; "[ai_hard_name]" gives
// type 1 and status 0. An item not in the table, or a faction without a definition, changes
// nothing.
void LobbyControl::configureSlot(int factionId, const std::string& item)
{
    std::shared_ptr<FactionDefinition> definition = parameters ? parameters->getFactionDefinition(factionId) : nullptr;
    if (!definition)
        return;
    for (const SlotConfiguration& row : kSlotConfigurations) {
        if (item != row.item)
            continue;
        // One computer opponent at a time: the box offers no computer items while one exists.
        if (row.computer && hasComputerPlayer())
            return;
        definition->playerType = row.playerType;
        definition->slotStatus = row.slotStatus;
        publishFactionDefinition(factionId);
        return;
    }
}

// ---- notifications ----

void LobbyControl::onLobbyGameSettings(GameMessage&)
{
    // Fetched again before the refresh, so that the controls show the proxy's current parameters.
    // Unlike the slot notification, this one is also handled while the lobby is hidden.
    takeFromClient();
    if (mGuiManager) {
        refreshGalaxySettings();
        refreshGameSettings();
    }
    updateReadyButton();
}

void LobbyControl::onLobbyPlayerSlot(GameMessage& message)
{
    // A hidden lobby has no slots to refresh; setActive builds them from the parameters on the
    // next show.
    if (!mActive)
        return;
    auto* changed = dynamic_cast<TechSelectionMessage*>(&message);
    // A TechSelectionMessage holds the faction id in its value, other messages in firstId.
    const int factionId = changed ? changed->value : message.firstId;
    takeFromClient();
    refreshPlayerSlot(factionId, parameters ? parameters->getFactionDefinition(factionId) : nullptr);
    // The change may have taken or freed a team colour, so an open colour chooser greys its
    // buttons anew.
    if (auto* colours = dynamic_cast<ColorChooserControl*>(ScreenManager::getSingleton()->getScreen("ColorChooser")))
        if (colours->isActive())
            colours->refreshAvailability();
    updateReadyButton();
    // A change to the player's own faction enables the ready button again after reportReady
    // switched it off. For the host the last updateReadyButton then decides, so the button does
    // not stay enabled while someone is not ready.
    Client* client = Client::getSingleton();
    if (client && client->getFactionId() == factionId)
        setButtonLook("Lobby/Button/Ready", true);
    if (client && client->mIsHost)
        updateReadyButton();
}

// ---- chat ----

void LobbyControl::addLine(TextArea* line)
{
    // The line belongs to this method from the call on: with no pane to take it, it is deleted.
    // The counter advances either way.
    if (!chatPane || !chatPane->getInnerPanel()) {
        delete line;
        ++chatLineCounter;
        return;
    }
    chatPane->getInnerPanel()->add(line, line->layoutConstraint, true);
    chatLines.push_back(line);
    // Beyond the limit the oldest line goes first. It is destroyed by removeChild, so its pointer
    // is erased at once. Names come from chatLineCounter rather than the list's size, so a new
    // line does not repeat the name of one still shown.
    while (chatLines.size() > MAX_CHAT_LINES) {
        chatPane->getInnerPanel()->removeChild(chatLines.front(), true);
        chatLines.erase(chatLines.begin());
    }
    // Laid out before scrolling, so that the end of the pane already includes the new line.
    chatPane->layout();
    chatPane->scrollTo(1.0f);
    ++chatLineCounter;
}

void LobbyControl::wrapToPane(TextArea* line) const
{
    // A line longer than the pane wraps onto the next rows instead of running out of the pane.
    if (!chatPane || !chatPane->getInnerPanel())
        return;
    line->mMultiLine = true;
    line->setSize(chatPane->getInnerPanel()->getSize().first, 0, nullptr);
}

void LobbyControl::addChatLine(const std::wstring& text, int factionId)
{
    std::shared_ptr<FactionDefinition> definition = parameters ? parameters->getFactionDefinition(factionId) : nullptr;
    const std::string name = "chatline" + std::to_string(chatLineCounter);
    auto* line = new TextArea(name, name, "Default/Text");
    line->setModel("Default/TextXL/Left");
    // Other players' words are shown as written: no translation keys, no mark-up.
    line->mLocalize = false;
    line->mPlainText = true;
    wrapToPane(line);
    // With a known faction the line reads "name: text"; otherwise the text stands alone.
    line->setText(definition ? definition->name + L": " + text : text);
    addLine(line);
}

void LobbyControl::addServerChatLine(const std::wstring& text)
{
    const std::string name = "chatline" + std::to_string(chatLineCounter);
    auto* line = new TextArea(name, name, "Default/Text");
    line->setModel("Default/TextL/Left");
    // Mark-up is off, but mLocalize is left alone, unlike in addChatLine, because the prefix in
    // brackets is a translation key.
    line->mPlainText = true;
    wrapToPane(line);
    line->setText(L"[NAME_OF_SERVER_IN_CHAT]: " + text);
    line->tintGlyphs(kGrey);
    addLine(line);
}

void LobbyControl::clearChat()
{
    if (chatPane && chatPane->getInnerPanel()) {
        // Removes just the lines recorded in chatLines, so other children of the inner panel stay.
        for (TextArea* line : chatLines)
            chatPane->getInnerPanel()->removeChild(line, true);
        chatPane->layout();
    }
    chatLines.clear();
}

bool LobbyControl::chatMessageReceived(TextMessage& message)
{
    // Copies of outgoing lines are skipped, since sendChat shows the player's own line itself. All
    // paths return false, reporting the message as not consumed.
    if (message.secondId == kOutgoingCopy)
        return false;
    if (message.channel == kServerLineChannel) {
        addServerChatLine(message.text);
        return false;
    }
    // The server writes the sender's client id into the line; its faction gives the name.
    addChatLine(message.text, factionOfClient(message.firstId));
    return false;
}

void LobbyControl::sendChat()
{
    TextBox* input = mGuiManager ? mGuiManager->getTextBox("ChatPanel/InputBox") : nullptr;
    if (!input || input->getText().empty())
        return;
    // Taken before the box is cleared, because the text is still to be shown and sent.
    const std::wstring text = input->getText();
    input->clear();
    Client* client = Client::getSingleton();
    // Shown locally at once, without waiting for the server; without a client the faction is -1.
    addChatLine(text, client ? client->getFactionId() : -1);
    TextMessage line(0, kChatChannel, -1, -1, text);
    chat.broadcast(line, kChatChannel);
}

void LobbyControl::uploadSavegame(const std::string& file)
{
    Client* client = Client::getSingleton();
    RemoteServer* proxy = client ? client->getRemoteServer() : nullptr;
    // A missing connection and a refused upload end in the same message to the player.
    if (!proxy || !proxy->uploadSaveGame(file)) {
        if (GuiManager* gui = GuiManager::getSingletonPtr())
            gui->showMessage("[COULD_NOT_SEND_SAVEGAME]");
        return;
    }
    if (auto* menu = dynamic_cast<MainMenuControl*>(ScreenManager::getSingleton()->getScreen("MainMenu")))
        menu->showNetworkStatus("[uploading_savegame]");
}

// ---- commands ----

void LobbyControl::leaveLobby()
{
    // Hides the lobby, has the screen host destroy the server if there is a host, and then opens
    // the page that connectionKind names. The server browser is opened again just when its screen
    // is registered.
    ScreenManager* screens = ScreenManager::getSingleton();
    mGuiManager->hide("MainMenu/LobbyPanel");
    // The lobby may already be hidden when this is called, so the screen is hidden just while
    // active.
    if (mActive)
        screens->hideScreen("Lobby");
    if (ScreenHost* screenHost = ScreenHost::get())
        screenHost->destroyServer();
    MainMenuControl* menu = mainMenu();
    if ((connectionKind == "lan" || connectionKind == "internet") && screens->getScreen("MainMenu/ServerBrowser")) {
        mGuiManager->show("MainMenu/ServerBrowser");
        if (menu)
            menu->setDoubleHeadline("[multiplayer]",
                                    connectionKind == "lan" ? "[lan_server_browser]" : "[internet_server_browser]");
        screens->showScreen("MainMenu/ServerBrowser");
    } else if (connectionKind == "multiplayer") {
        if (menu)
            menu->setHeadline("[mainmenu_multiplayer]");
        mGuiManager->show("MainMenu/MultiplayerPanel");
    } else if (connectionKind == "singleplayer") {
        if (menu) {
            menu->setHeadline("[mainmenu_singleplayer]");
            menu->closeDirectConnect();
        }
        mGuiManager->show("MainMenu/SingleplayerPanel");
        singlePlayer = false;
    }
    clearChat();
}

void LobbyControl::reportReady()
{
    PlayerReadyMessage ready;
    gameFlow.broadcast(ready, 0);
    // Switched off so that the report is not sent twice; a later change to the player's own slot
    // enables it again.
    setButtonLook("Lobby/Button/Ready", false);
}

void LobbyControl::handleAction(ActionEvent& event)
{
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    // Settings commands are dealt with there and end the handling; the slot commands below carry
    // the faction id in mValue and a chosen item in mText.
    if (handleSetting(event))
        return;
    MainMenuControl* menu = mainMenu();
    if (command == "cancel") {
        leaveLobby();
    } else if (command == "ready") {
        reportReady();
    } else if (command == "cmd_slotconfig") {
        configureSlot(event.mValue, event.mText);
    } else if (command == "cmd_faction_open_raceselection") {
        // The menu keeps the faction id for the selection screen; the switch itself waits for
        // update.
        if (menu)
            menu->selectedFactionId = event.mValue;
        raceSelectionRequested = true;
    } else if (command == "cmd_faction_open_techselection") {
        if (menu)
            menu->selectedFactionId = event.mValue;
        techSelectionRequested = true;
    } else if (command == "cmd_faction_options_teamid") {
        std::shared_ptr<FactionDefinition> definition =
            parameters ? parameters->getFactionDefinition(event.mValue) : nullptr;
        // Text that is no number gives 0, which the range check refuses: "3" sets team 3, while
        // "0" and "9" change nothing.
        const int team = std::atoi(event.mText.c_str());
        if (definition && team >= 1 && team <= 8) {
            definition->teamID = team;
            publishFactionDefinition(event.mValue);
        }
    } else if (command == "cmd_chat_send") {
        sendChat();
    } else if (command == "cmd_faction_coop_join") {
        // The same message type as in publishFactionDefinition, but broadcast with 2 instead of 1,
        // which sets a request to join apart from a changed definition.
        TechSelectionMessage join(0, event.mValue);
        lobbyData.broadcast(join, 2);
    } else if (command == "cmd_open_savegame_control") {
        // A file loaded there comes back through uploadSavegame.
        ScreenManager* screens = ScreenManager::getSingleton();
        if (auto* savegames = dynamic_cast<SavegamesControl*>(screens->getScreen("MainMenu/Savegames"))) {
            savegames->setCampaignView(false);
            screens->showScreen("MainMenu/Savegames");
            // The lobby's own overlay lies above the main menu's: hidden while the list is shown.
            mGuiManager->hide("MainMenu/LobbyPanel");
            mGuiManager->hide("Lobby");
        }
    } else if (command == "faction_color_chooser") {
        ScreenManager* screens = ScreenManager::getSingleton();
        if (auto* colours = dynamic_cast<ColorChooserControl*>(screens->getScreen("ColorChooser"))) {
            // Shown before the faction is opened, because the chooser takes its parameters on
            // activation and openForFaction works on them.
            screens->showScreen("ColorChooser");
            colours->openForFaction(event.mValue);
        }
    }
}
