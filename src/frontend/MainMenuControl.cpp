/*
 * Runs the main menu: it turns button commands into panel changes, opens other screens, and starts
 * skirmishes, scenarios and direct connections. init() looks up the panels once and adds the
 * popups, and afterwards handleAction() is the hub that each click reaches. Most branches choose a
 * current panel, hide what covers it, set the headline and show the panel, so currentPanel is the
 * state they share. Game starts go through the screen host for a local server, then to the
 * registered receivers as parameters. Scenario starts depend on campaignFolder and
 * selectedScenario, which the mission list and its buttons set beforehand.
 */
#include "frontend/MainMenuControl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "audio/AudioManagers.h"
#include "audio/MusicMessage.h"
#include "audio/SpeechMessage.h"
#include "core/GameStartParameters.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "core/ValueMessage.h"
#include "frontend/GameStartReceiver.h"
#include "frontend/LobbyControl.h"
#include "frontend/NetworkStatusPanel.h"
#include "frontend/ServerBrowserControl.h"
#include "frontend/StartMissionFile.h"
#include "missions/MissionManager.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/ContentPane.h"
#include "gui/ContentPanel.h"
#include "gui/GuiManager.h"
#include "gui/GuiTextureInfo.h"
#include "gui/ScreenManager.h"
#include "gui/TextArea.h"
#include "gui/TextBox.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "screens/ScreenHost.h"

namespace {

const int32_t kMenuMusicChannel = 11;
const int32_t kStopSpeechChannel = 5;
const int32_t kViewWarp = 9;

const char* const kResetScreens[] = {
    "MainMenu/Options", "MainMenu/RaceSelection", "MainMenu/TechnologySelection", "MainMenu/Savegames",
    "MainMenu/Campaign", "Lobby", "Credits", "MatchStatistics",
};
const char* const kSubPanels[] = {
    "MainMenu/SingleplayerPanel", "MainMenu/MultiplayerPanel", "MainMenu/OptionsPanel",
    "MainMenu/OldCampaignPanel", "MainMenu/CampaignPanel", "MainMenu/LobbyPanel",
    "MainMenu/SelectTechnology", "MainMenu/SelectGamesettings", "MainMenu/Savegames",
};

// "mission-01" and "<folder>\" + "mission-01": the scenario folder as the game spells it.
std::string missionPath(const std::string& folder, const std::string& id)
{
    // With folder "c1" and id "mission-01" this gives data\missions\c1\mission-01, and without a
    // folder data\missions\mission-01. There is no closing backslash; folderFor() adds one.
    return "data\\missions\\" + (folder.empty() ? std::string() : folder + "\\") + id;
}

Ogre::ColourValue grey() { return Ogre::ColourValue(0.38f, 0.38f, 0.38f, 1.0f); }

} // namespace

MainMenuControl::MainMenuControl(GuiManager* manager, ContentPane* overlay) : GuiControl(manager, overlay) {}

MainMenuControl::~MainMenuControl() = default;

// ---- look-ups ----

Panel* MainMenuControl::element(const std::string& name) const
{
    // Null when there is no GUI manager or, as callers must expect, no such element; the helpers
    // below test for it and then do nothing.
    return mGuiManager ? mGuiManager->getElement(name) : nullptr;
}

bool MainMenuControl::hasScreen(const std::string& name) const
{
    return ScreenManager::getSingleton()->getScreen(name) != nullptr;
}

void MainMenuControl::showElement(const std::string& name)
{
    if (Panel* panel = element(name))
        panel->show();
}

void MainMenuControl::hideElement(const std::string& name)
{
    if (Panel* panel = element(name))
        panel->hide();
}

// Only remembers the panel; it neither shows it nor hides the previous one. An unknown name makes
// the current panel null, and showCurrent() then does nothing.
void MainMenuControl::setCurrent(const std::string& name) { currentPanel = element(name); }

void MainMenuControl::hideCurrent()
{
    if (currentPanel)
        currentPanel->hide();
}

void MainMenuControl::showCurrent()
{
    if (currentPanel)
        currentPanel->show();
}

void MainMenuControl::enableButton(const std::string& name, bool enabled)
{
    // The cast gives null for a missing element as well as for one that is not a button, so both
    // are skipped.
    auto* button = dynamic_cast<Button*>(element(name));
    if (!button)
        return;
    button->setEnabled(enabled);
    if (TextArea* caption = button->getCaption())
        caption->tintGlyphs(enabled ? Ogre::ColourValue::White : grey());
}

void MainMenuControl::clearList(const std::string& name)
{
    if (Panel* list = element(name))
        list->removeAllChildren(true);
}

// Mission paths are built with backslashes, so they pass through here before a file is opened or a
// folder searched. Paths given to the screen host skip this step and keep their backslashes.
std::string MainMenuControl::gamePath(const std::string& path) const
{
    const std::string posix = toPosixPath(path);
    return workingFolder.empty() ? posix : workingFolder + "/" + posix;
}

// Remembers each panel it registers with, so that release() can unregister from just those.
void MainMenuControl::listenOn(const std::string& name)
{
    if (Panel* panel = element(name)) {
        panel->addGuiElementListener(this);
        listenedElements.push_back(panel);
    }
}

// ---- titles and panels other screens use ----

void MainMenuControl::setHeadline(const std::string& text)
{
    if (singleHeadline)
        singleHeadline->setTextUtf8(text);
    if (doubleHeadline)
        doubleHeadline->setTextUtf8("");
    if (doubleSubHeadline)
        doubleSubHeadline->setTextUtf8("");
}

void MainMenuControl::setDoubleHeadline(const std::string& title, const std::string& subtitle)
{
    if (singleHeadline)
        singleHeadline->setTextUtf8("");
    if (doubleHeadline)
        doubleHeadline->setTextUtf8(title);
    if (doubleSubHeadline)
        doubleSubHeadline->setTextUtf8(subtitle);
}

void MainMenuControl::showNetworkStatus(const std::string& text)
{
    if (!statusPanel)
        return;
    // The popup is opened only if it is not up yet; a further call just replaces its text.
    if (!statusPanel->isVisible())
        statusPanel->showAsPopup(false);
    statusPanel->setStatusLine(text);
}

void MainMenuControl::hideNetworkStatus()
{
    if (statusPanel)
        statusPanel->hide();
}

void MainMenuControl::closeDirectConnect()
{
    Panel* direct = element("MainMenu/Multiplayer/DirectConnect");
    if (direct && direct->isVisible())
        direct->hide();
    // Opening the dialog hid the background panel, so it becomes the current panel again and is
    // shown, even if the dialog was already closed.
    currentPanel = backgroundPanel;
    showCurrent();
}

// Reacts to the name "Lobby" alone and ignores any other screen. A started skirmish or connection
// leaves the status popup standing, and it is taken down here once the lobby is on screen.
void MainMenuControl::openLobby(const std::string& screen)
{
    if (screen != "Lobby")
        return;
    setCurrent("MainMenu/LobbyPanel");
    setDoubleHeadline("[singleplayer_new_skirmish]", "[mainmenu_lobby]");
    showCurrent();
    ScreenManager::getSingleton()->showScreen("Lobby");
    hideNetworkStatus();
}

// The glass pane's own copy of the template, never the template of that name.
void MainMenuControl::showPausePanel()
{
    if (pausePanel)
        pausePanel->show();
}

void MainMenuControl::hidePausePanel()
{
    if (pausePanel)
        pausePanel->setVisible(false, false);
}

void MainMenuControl::addGameStartReceiver(GameStartReceiver* receiver) { gameStartReceivers.add(receiver); }

void MainMenuControl::removeGameStartReceiver(GameStartReceiver* receiver) { gameStartReceivers.remove(receiver); }

void MainMenuControl::handToReceivers(const GameStartParameters& parameters) { gameStartReceivers.handOn(parameters); }

// ---- life cycle ----

void MainMenuControl::init()
{
    GuiControl::init();
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        if (!soundDispatcher.hasReceiver(sounds))
            soundDispatcher.addReceiver(sounds, false);
    // The screen host takes part only if it is also a receiver of game starts; the cast yields
    // null otherwise, and for a null host too. release() removes it in the same way.
    if (auto* host = dynamic_cast<GameStartReceiver*>(ScreenHost::get()))
        addGameStartReceiver(host);
    backgroundPanel = element("MainMenu/MainPanel/Background");
    mainPanel = element("MainMenu/MainPanel");
    animationPanel = element("MainMenu/MainPanel/Animation");
    singleHeadline = mGuiManager ? mGuiManager->getTextArea("MainMenu/Headline/SingleMenuTA") : nullptr;
    doubleHeadline = mGuiManager ? mGuiManager->getTextArea("MainMenu/Headline/DoubleMenuTA") : nullptr;
    doubleSubHeadline = mGuiManager ? mGuiManager->getTextArea("MainMenu/Headline/DoubleSubMenuTA") : nullptr;
    // These panels report their element events here, which is how animationFinished() can be
    // reached.
    for (const char* name : {"MainMenu/MainPanel", "MainMenu/MainPanel/Animation", "MainMenu/MainPanel/Background",
                             "MainMenu/SingleplayerPanel", "MainMenu/MultiplayerPanel", "MainMenu/OptionsPanel"})
        listenOn(name);
    buildCampaignButtons();
    ContentPane* glass = mGuiManager ? mGuiManager->getOverlay("GlassPane") : nullptr;
    if (!glass)
        return;
    // The status popup is created once, added to the glass pane and hidden until
    // showNetworkStatus() opens it.
    statusPanel = new NetworkStatusPanel();
    glass->getContentPanel()->add(statusPanel, statusPanel->layoutConstraint, true);
    statusPanel->setVisible(false, false);
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    if (Panel* pattern = templates ? templates->get("PausePanel") : nullptr) {
        // Makes an instance of its own from the template, and pausePanel points to that instance.
        // A missing template leaves no pause panel, which the show and hide methods allow for.
        pausePanel = pattern->instantiate("PausePanel", "PausePanel");
        glass->getContentPanel()->add(pausePanel, pausePanel->layoutConstraint, true);
    }
    hidePausePanel();
}

// Adds the fixed buttons of the campaign column. Without that column nothing is created, so no
// button is left without a parent.
void MainMenuControl::buildCampaignButtons()
{
    Panel* left = element("MainMenu/MainPanel/Campaign/left");
    if (!left)
        return;
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    auto add = [&](const std::string& name, const std::string& caption, const std::string& command) {
        auto* button = new Button(name, caption, name, nullptr, true);
        button->setTexture("Default/Button");
        // Sizes are given for scale 1 and cut to whole pixels: at scale 1.5 the button measures
        // 303 by 48.
        button->setSize(static_cast<int>(202 * scale), static_cast<int>(32 * scale));
        button->setSound(Button::SOUND_CLICKED, "confirmed");
        button->setSound(Button::SOUND_ENTERED, "entered");
        button->initToggleSounds();
        if (ResourceTable<GuiTextureInfo>* textures = ResourceMananger::getSingleton()->getTable<GuiTextureInfo>("Gui/Textures"))
            button->setHoverTexture(textures->get("ButtonHover"));
        if (TextArea* text = button->getCaption())
            text->setModel("Default/Caption3");
        // The command is what handleAction() compares, so the strings passed to add() below must
        // match its branches exactly.
        button->mActionCommand = command;
        button->mActionValue = -1;
        button->mActionText = name;
        button->addActionListener(this);
        left->add(button, -1, true);
    };
    // The mission manager lists no campaigns yet: only the single scenarios and the way back.
    add("other_scenarios", "[other_scenarios]", "singleplayer_other_scenarios");
    add("MainMenu/Button/CampaignBack", "[back]", "singleplayer_campaign_back");
}

// Undoes the registrations of init() in roughly the reverse role: first the receivers, then the
// element listeners, and the base class last. The listened panels must still exist at this point,
// since they are called through stored pointers.
void MainMenuControl::release()
{
    if (auto* host = dynamic_cast<GameStartReceiver*>(ScreenHost::get()))
        removeGameStartReceiver(host);
    // Leaving the menu through setActive(false) normally drops this receiver; here it is dropped
    // for a menu released while still active.
    if (MessageReceiver* music = getMusicManagerReceiver())
        musicDispatcher.removeReceiver(music);
    for (Panel* panel : listenedElements)
        panel->removeGuiElementListener(this);
    listenedElements.clear();
    GuiControl::release();
}

// Brings the menu back to its first page from any state: the other screens are reset and closed,
// the sub-panels hidden, and the main panel and its background shown last.
void MainMenuControl::reset()
{
    showElement("MainMenu/BackgroundPanel");
    ScreenManager* screens = ScreenManager::getSingleton();
    for (const char* name : kResetScreens) {
        // Screens that are not registered are passed over, so the list may name more than are
        // present. A screen is reset even when inactive, but hidden only when active.
        GuiControl* screen = screens->getScreen(name);
        if (!screen)
            continue;
        screen->reset();
        if (screen->isActive())
            screens->hideScreen(name);
    }
    for (const char* name : kSubPanels)
        hideElement(name);
    setHeadline("[mainmenu]");
    hidePausePanel();
    // Makes the animation panel cover the background exactly. Its own offsets are cleared first,
    // so that only the size set here counts: a background of 800 by 600 with size offsets of -20
    // and -10 gives 780 by 590.
    if (animationPanel && backgroundPanel) {
        animationPanel->positionOffset[0] = animationPanel->positionOffset[1] = 0;
        animationPanel->sizeOffset[0] = animationPanel->sizeOffset[1] = 0;
        const auto size = backgroundPanel->getSize();
        animationPanel->setSize(size.first + backgroundPanel->sizeOffset[0],
                                size.second + backgroundPanel->sizeOffset[1]);
    }
    if (backgroundPanel)
        backgroundPanel->show();
    if (mainPanel)
        mainPanel->show();
}

// Switches menu music and speech with the menu. A repeated activation sends both messages again,
// but the hasReceiver() tests keep the managers from being added twice.
void MainMenuControl::setActive(bool active)
{
    const bool wasActive = mActive;
    GuiControl::setActive(active);
    MessageReceiver* music = getMusicManagerReceiver();
    MessageReceiver* speech = getSpeechManagerReceiver();
    if (active) {
        (void)wasActive;
        setHeadline("[mainmenu]");
        // The receiver has to be added before the broadcast, or the music message would not reach
        // it.
        if (music && !musicDispatcher.hasReceiver(music))
            musicDispatcher.addReceiver(music, false);
        MusicMessage menu = MusicMessage::event("MainMenu", true);
        musicDispatcher.broadcast(menu, kMenuMusicChannel);
        if (speech && !speechDispatcher.hasReceiver(speech))
            speechDispatcher.addReceiver(speech, false);
        // The default message: every message stops, and with its playNext the radio signals too.
        SpeechMessage silence;
        speechDispatcher.broadcast(silence, kStopSpeechChannel);
        return;
    }
    // The leaving message goes out while the music manager is still registered; removed first, it
    // would miss the message.
    MusicMessage leave = MusicMessage::event("", false);
    musicDispatcher.broadcast(leave, kMenuMusicChannel);
    if (music)
        musicDispatcher.removeReceiver(music);
    if (speech)
        speechDispatcher.removeReceiver(speech);
}

bool MainMenuControl::update(float) { return true; }

// Replaces the finished animation with the panel chosen by the last command. With no current panel
// the event is reported as not handled and the animation stays visible.
bool MainMenuControl::animationFinished(GuiElementEvent&)
{
    if (!currentPanel)
        return false;
    currentPanel->show();
    hideElement("MainMenu/MainPanel/Animation");
    return true;
}

// ---- commands ----

void MainMenuControl::handleAction(ActionEvent& event)
{
    // The base class sees each command first. After that at most one branch runs, and a command no
    // branch knows changes nothing here.
    GuiControl::handleAction(event);
    const std::string& command = event.mCommand;
    ScreenManager* screens = ScreenManager::getSingleton();
    ScreenHost* host = ScreenHost::get();
    if (command == "blend_to_mainmenu") {
        showElement("MainMenu/BackgroundPanel");
        hideElement("MainMenu/Startscreen");
    } else if (command == "mainmenu_singleplayer") {
        setCurrent("MainMenu/SingleplayerPanel");
        if (mainPanel)
            mainPanel->hide();
        setHeadline("[mainmenu_singleplayer]");
        showCurrent();
    } else if (command == "mainmenu_multiplayer") {
        // Kept until a direct connection is started, which passes it on in its parameters;
        // "join_game" sets it to false.
        localServer = true;
        setCurrent("MainMenu/MultiplayerPanel");
        if (mainPanel)
            mainPanel->hide();
        setHeadline("[mainmenu_multiplayer]");
        showCurrent();
    } else if (command == "mainmenu_options") {
        // Without the options screen the menu stays as it is.
        GuiControl* options = screens->getScreen("MainMenu/Options");
        if (!options)
            return;
        // The same options screen can also be opened during a match, so it is told that this time
        // it comes from the menu.
        if (auto* optionsPart = dynamic_cast<MatchScreen*>(options))
            optionsPart->setOpenedFromGame(false);
        setCurrent("MainMenu/OptionsPanel");
        if (backgroundPanel)
            backgroundPanel->hide();
        setHeadline("[mainmenu_options]");
        showCurrent();
        screens->showScreen("MainMenu/Options");
    } else if (command == "mainmenu_credits") {
        // Tested before anything is hidden; otherwise a missing credits screen would leave the
        // menu without its centre panel.
        if (!hasScreen("Credits"))
            return;
        hideElement("MainMenu/BackgroundCenterPanel");
        screens->showScreen("Credits");
    } else if (command == "mainmenu_quit") {
        if (host)
            host->quit();
    } else if (command == "mainmenu_warp_system") {
        ValueMessage warp = makeSceneChangeMessage(kViewWarp, -1);
        if (host)
            host->changeScene(warp);
    } else if (command == "singleplayer_campaign") {
        // A readable startmission.txt in the working folder skips the campaign screens and starts
        // the scenario it names.
        if (canOpenForReading(gamePath("startmission.txt")))
            startMissionFromFile();
        else
            openCampaignScreens();
    } else if (command == "singleplayer_campaign_back") {
        currentPanel = backgroundPanel;
        hideElement("MainMenu/OldCampaignPanel");
        showCurrent();
        setHeadline("[mainmenu_singleplayer]");
    } else if (command == "singleplayer_campaign_folder") {
        showMissionList(event.mText);
    } else if (command == "singleplayer_other_scenarios") {
        showMissionList("");
    } else if (command == "singleplayer_select_scenario") {
        selectScenario(event.mText);
    } else if (command == "singleplayer_select_savegame") {
        // Joins the folder of the chosen scenario with the file name on the button, as in
        // data\missions\mission-01\savegames\a.xml. A scenario must have been selected before; its
        // savegame buttons are created only then.
        scenarioSavegame = folderFor(selectedScenario) + "savegames\\" + event.mText;
        enableButton("MainMenu/CampaignPanel/LoadScenario", true);
    } else if (command == "singleplayer_start_scenario") {
        startScenario(selectedScenario);
    } else if (command == "singleplayer_load_scenario") {
        screens->hideScreen("MainMenu");
        if (host)
            host->loadGame(scenarioSavegame);
    } else if (command == "singleplayer_back") {
        hideElement("MainMenu/SingleplayerPanel");
        if (mainPanel)
            mainPanel->show();
        setHeadline("[mainmenu]");
    } else if (command == "singleplayer_new_skirmish") {
        startSkirmish();
    } else if (command == "join_game") {
        // Chooses the panel without showing it; animationFinished() shows whatever panel is
        // current.
        localServer = false;
        setCurrent("MainMenu/MainPanel/Multiplayer");
        if (mainPanel)
            mainPanel->hide();
    } else if (command == "multiplayer_directConnect") {
        setCurrent("MainMenu/Multiplayer/DirectConnect");
        if (backgroundPanel)
            backgroundPanel->hide();
        setDoubleHeadline("[mainmenu_multiplayer]", "[direct_connect]");
        showCurrent();
        TextBox* address = mGuiManager ? mGuiManager->getTextBox("Multiplayer/DirectConnect/IpAreaInput") : nullptr;
        PlayerProfile* profile = host ? host->getPlayerProfile() : nullptr;
        // Offers the address of the last direct connection again; without a profile the box keeps
        // its text.
        if (address && profile)
            address->setText(profile->lastDirectConnectIp);
    } else if (command == "multiplayer_directConnect_cmd_cancel") {
        closeDirectConnect();
        setHeadline("[mainmenu_multiplayer]");
        showElement("MainMenu/MultiplayerPanel");
        hideElement("MainMenu/Multiplayer/DirectConnect");
    } else if (command == "multiplayer_directConnect_cmd_connect") {
        startDirectConnection();
    } else if (command == "multiplayer_lan" || command == "multiplayer_internet") {
        // The screen is looked up before the panels change, so without a server browser the
        // multiplayer menu stays as it is.
        auto* browser = dynamic_cast<ServerBrowserControl*>(screens->getScreen("MainMenu/ServerBrowser"));
        if (!browser)
            return;
        // Must be set before the screen is shown, because both commands open the same browser and
        // differ only in this mode and the subtitle.
        browser->lanMode = command == "multiplayer_lan";
        setCurrent("MainMenu/ServerBrowser");
        if (backgroundPanel)
            backgroundPanel->hide();
        setDoubleHeadline("[multiplayer]",
                          command == "multiplayer_lan" ? "[lan_server_browser]" : "[internet_server_browser]");
        showCurrent();
        screens->showScreen("MainMenu/ServerBrowser");
    } else if (command == "multiplayer_back") {
        currentPanel = mainPanel;
        hideElement("MainMenu/MultiplayerPanel");
        setHeadline("[mainmenu]");
        showCurrent();
    } else if (command == "cmd_campaign_start") {
        // The start button's command belongs to the campaign screen, so the event is passed on
        // unchanged.
        if (GuiControl* campaign = screens->getScreen("MainMenu/Campaign"))
            campaign->handleAction(event);
    }
}

void MainMenuControl::openCampaignScreens()
{
    // The campaign screen comes later; until then the menu stays as it is.
    if (!hasScreen("MainMenu/Campaign"))
        return;
    // Forgets the choice of an earlier visit. showMissionList() then disables the start and load
    // buttons, so a scenario has to be picked anew.
    selectedScenario.clear();
    showMissionList("");
    setCurrent("MainMenu/CampaignPanel");
    if (backgroundPanel)
        backgroundPanel->hide();
    setDoubleHeadline("[mainmenu_singleplayer]", "[mainmenu_campaign]");
    showCurrent();
    ScreenManager::getSingleton()->showScreen("MainMenu/Campaign");
}

// Starts the scenario named in startmission.txt, or falls back to the campaign screens if the file
// gives none.
void MainMenuControl::startMissionFromFile()
{
    std::string scenario;
    // The reader works on a copy that starts with the current folder, so a failed read leaves
    // campaignFolder untouched.
    std::string folder = campaignFolder;
    if (!StartMissionFile::read(gamePath("startmission.txt"), scenario, folder)) {
        writeLog("MainMenu: startmission.txt names no usable scenario", "log.txt");
        openCampaignScreens();
        return;
    }
    // Has to be stored before startScenario(), which builds the mission path from it.
    campaignFolder = folder;
    startScenario(scenario);
}

// Tells the lobby how it was reached, which decides how it behaves; without a lobby screen the
// call has no effect.
void MainMenuControl::setLobbyKind(const std::string& kind, bool singlePlayer, bool host)
{
    if (auto* lobby = dynamic_cast<LobbyControl*>(ScreenManager::getSingleton()->getScreen("Lobby"))) {
        lobby->connectionKind = kind;
        lobby->singlePlayer = singlePlayer;
        lobby->host = host;
    }
}

// Creates a local server, hands the start parameters on and marks the lobby as single player with
// this player as host. The status popup opens first and, on success, remains until openLobby().
void MainMenuControl::startSkirmish()
{
    if (statusPanel)
        statusPanel->showStatus();
    showNetworkStatus("[connecting]");
    ScreenHost* host = ScreenHost::get();
    PlayerProfile* profile = host ? host->getPlayerProfile() : nullptr;
    // Without a profile port 0 is passed on, the same value startScenario() uses.
    const uint16_t port = profile ? profile->serverPort : 0;
    // The server shows its own message when it cannot start; nothing is left waiting for it.
    if (!host || !host->createServer("", false, port, false, "", "null", "")) {
        hideNetworkStatus();
        return;
    }
    // Reached only with a running server, so no receiver is told of a game that could not be set
    // up.
    GameStartParameters parameters;
    parameters.flags["multiplayer"] = false;
    handToReceivers(parameters);
    if (backgroundPanel)
        backgroundPanel->hide();
    setLobbyKind("singleplayer", true, true);
}

// Reads address and port from the dialog and hands them to the receivers; no connection is opened
// in this method itself. This player joins as a guest, so the lobby is marked as neither single
// player nor host.
void MainMenuControl::startDirectConnection()
{
    if (statusPanel)
        statusPanel->showStatus();
    showNetworkStatus("[connecting]");
    TextBox* addressBox = mGuiManager ? mGuiManager->getTextBox("Multiplayer/DirectConnect/IpAreaInput") : nullptr;
    TextBox* portBox = mGuiManager ? mGuiManager->getTextBox("Multiplayer/DirectConnect/PortAreaInput") : nullptr;
    const std::string address = addressBox ? wideToUtf8(addressBox->getText()) : std::string();
    const std::string portText = portBox ? wideToUtf8(portBox->getText()) : std::string();
    const long port = parsePort(portText);
    // A missing text box counts as empty input and so ends here too. The popup is taken down
    // again, and the dialog stays open for another try.
    if (address.empty() || port <= 0) {
        writeLog("MainMenu: direct connection without a usable address or port", "log.txt");
        if (mGuiManager)
            mGuiManager->showMessage("[COULD_NOT_CONNECT]");
        hideNetworkStatus();
        return;
    }
    GameStartParameters parameters;
    parameters.host = address;
    // parsePort() has limited the value to 1 to 65535, so the narrowing loses nothing.
    parameters.port = static_cast<uint16_t>(port);
    parameters.flags["multiplayer"] = true;
    parameters.flags["loadGame"] = false;
    parameters.flags["campaign"] = false;
    parameters.flags["localServer"] = localServer;
    handToReceivers(parameters);
    setLobbyKind("multiplayer", false, false);
}

// Returns the port, or -1 for unusable text. "00080" gives 80, while "0", "65536", "+80" and "80 "
// all give -1.
long MainMenuControl::parsePort(const std::string& text)
{
    // Allowing digits only rules out signs and blanks, which strtol() would accept. The limit of
    // five characters keeps the number at 99999 or less, so the conversion cannot overflow.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const long port = std::strtol(text.c_str(), nullptr, 10);
    return port >= 1 && port <= 65535 ? port : -1;
}

// ---- scenarios ----

std::vector<MainMenuControl::ScenarioEntry> MainMenuControl::scenariosOf(const std::string& folder) const
{
    // The scan's records: the single missions for no folder, else the campaign of that id.
    const MissionManager* missions = MissionManager::getSingleton();
    // A pointer lets the source be switched to a campaign's list below without copying the
    // records.
    const std::vector<ScenarioInfo>* records = &missions->getSingleMissions();
    if (!folder.empty()) {
        const Campaign* campaign = missions->findCampaign(folder);
        // An unknown campaign gives an empty list rather than falling back to the single missions.
        if (!campaign)
            return {};
        records = &campaign->scenarios;
    }
    std::vector<ScenarioEntry> entries;
    for (const ScenarioInfo& info : *records)
        entries.push_back(ScenarioEntry{info.id, info.path, info.needsGameData});
    return entries;
}

// Cuts the graph path after its last backslash and keeps that backslash, so file names can be
// appended directly: data\missions\m1\graph.xml becomes data\missions\m1\. A path without a
// backslash gives an empty string.
std::string MainMenuControl::scenarioFolder(const ScenarioEntry& entry)
{
    const size_t slash = entry.graphPath.find_last_of('\\');
    return slash == std::string::npos ? std::string() : entry.graphPath.substr(0, slash + 1);
}

// A scenario that needs game data can be played if its galaxy file is readable or at least one
// savegame lies in its folder; others always can.
bool MainMenuControl::scenarioPlayable(const ScenarioEntry& entry) const
{
    if (!entry.needsGameData)
        return true;
    const std::string folder = scenarioFolder(entry);
    if (canOpenForReading(gamePath(folder + "galaxies\\" + entry.id + ".xml")))
        return true;
    // Files whose names begin with a dot do not count. selectScenario() skips the same ones, so a
    // scenario is not enabled for a savegame that would never be listed.
    for (const std::string& file : findFiles(gamePath(folder + "savegames"), "*.xml"))
        if (!file.empty() && file[0] != '.')
            return true;
    return false;
}

std::string MainMenuControl::folderFor(const std::string& id) const
{
    // A listed scenario's files lie beside its graph; an id the list does not know keeps the campaign form.
    for (const ScenarioEntry& known : scenariosOf(campaignFolder))
        if (known.id == id && !known.graphPath.empty())
            return scenarioFolder(known);
    // The added backslash gives this form the same ending as scenarioFolder(), since callers
    // append "savegames" without a separator.
    return missionPath(campaignFolder, id) + "\\";
}

// Fills the mission list for a campaign folder, or with the single missions if the folder is
// empty. The folder is stored because folderFor() and startScenario() later look up the clicked id
// in it.
void MainMenuControl::showMissionList(const std::string& folder)
{
    campaignFolder = folder;
    clearList("Campaign/MissionList");
    Panel* list = element("Campaign/MissionList");
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    for (const ScenarioEntry& entry : scenariosOf(folder)) {
        // The bracketed id serves as the text key of the caption: "mission-01" becomes
        // "[mission-01]".
        const std::string key = "[" + entry.id + "]";
        auto* button = new Button("MainMenu/Campaign/" + key, key, "MainMenu/Campaign/" + key, nullptr, true);
        button->setTexture("Default/Button");
        button->setSize(static_cast<int>(230 * scale), static_cast<int>(30 * scale));
        if (TextArea* text = button->getCaption())
            text->setModel("Default/Caption3");
        button->initToggleSounds();
        button->mActionCommand = "singleplayer_select_scenario";
        button->mActionValue = -1;
        // Carries the bare id, not the bracketed key, because selectScenario() builds paths from
        // it.
        button->mActionText = entry.id;
        button->addActionListener(this);
        // A scenario without its data stays visible in the list but cannot be chosen.
        if (!scenarioPlayable(entry))
            button->setEnabled(false);
        // The list takes over the button; with no list to hold it, it is deleted here so that it
        // does not leak.
        if (list)
            list->add(button, -1, true);
        else
            delete button;
    }
    // A new list has nothing chosen yet, so both buttons wait for a click, and the savegames of
    // the former choice are cleared away.
    enableButton("MainMenu/CampaignPanel/StartScenario", false);
    enableButton("MainMenu/CampaignPanel/LoadScenario", false);
    clearList("Campaign/SaveGameList");
}

// Stores the choice and lists the scenario's savegames. Starting is possible at once, but loading
// only after a savegame is clicked, which is why that button is switched off again at each new
// choice.
void MainMenuControl::selectScenario(const std::string& id)
{
    selectedScenario = id;
    enableButton("MainMenu/CampaignPanel/StartScenario", true);
    enableButton("MainMenu/CampaignPanel/LoadScenario", false);
    clearList("Campaign/SaveGameList");
    Panel* list = element("Campaign/SaveGameList");
    // Without the savegame list the selection still stands and the scenario can be started.
    if (!list)
        return;
    const std::string folder = folderFor(id);
    const float scale = mGuiManager ? mGuiManager->getScale() : 1.0f;
    for (const std::string& file : findFiles(gamePath(folder + "savegames"), "*.xml")) {
        if (file.empty() || file[0] == '.')
            continue;
        auto* button = new Button("MainMenu/Campaign/" + file, file, "MainMenu/Campaign/" + file, nullptr, true);
        button->setTexture("Default/Button");
        button->setSize(static_cast<int>(230 * scale), static_cast<int>(20 * scale));
        if (TextArea* text = button->getCaption())
            text->setModel("Default/Caption3");
        button->initToggleSounds();
        button->mActionCommand = "singleplayer_select_savegame";
        // Holds just the file name; handleAction() puts the scenario's folder in front when the
        // button is clicked.
        button->mActionText = file;
        button->addActionListener(this);
        list->add(button, -1, true);
    }
}

// Starts a scenario of the current campaign folder on a local server. If the server cannot be
// created, it returns before anything else happens, and the menu stays on screen.
void MainMenuControl::startScenario(const std::string& id)
{
    ScreenHost* host = ScreenHost::get();
    const std::string path = missionPath(campaignFolder, id);
    if (!host || !host->createServer(path, false, 0, false, campaignFolder, id, ""))
        return;
    GameStartParameters parameters;
    parameters.flags["multiplayer"] = false;
    handToReceivers(parameters);
    // The menu is hidden only if it is showing.
    if (isActive())
        ScreenManager::getSingleton()->hideScreen("MainMenu");
    // No lobby is opened on this path where the player could report ready, so the message is sent
    // right away, after the receivers have their parameters.
    PlayerReadyMessage ready;
    gameMessages.broadcast(ready, 0);
}
