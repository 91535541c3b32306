// The application's match start: creating and starting the server, creating the client and connecting it.
// A savegame that cannot be read is refused rather than silently replaced by a new game.
#include "app/VardaneApp.h"

#include "app/InputManager.h"
#include "core/MouseEventListener.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <string>

#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/StartupOptions.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/RenderWindowSize.h"
#include "gui/ScreenManager.h"
#include "client/Client.h"
#include "client/RemoteServer.h"
#include "network/MatchFounder.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "screens/MatchScreen.h"
#include "starsystem/PlanetManagementController.h"
#include "starsystem/Scene3D.h"

namespace {

const int kPortInUse = 5;

std::string withXmlExtension(const std::string& file)
{
    const std::string extension = ".xml";
    if (file.size() >= extension.size() && file.compare(file.size() - extension.size(), extension.size(), extension) == 0)
        return file;
    return file + extension;
}

// A savegame remembers how its match was hosted; this start decides: a multiplayer autosave loaded from the
// menu resumes as a single-player game, whose host takes its faction from the match.
Server* startedFrom(GameData* match, bool multiplayer, bool lan)
{
    auto* server = new Server(match, lan);
    if (GameCreationParameters* parameters = server->getGameCreationParameters())
        parameters->multiplayer = multiplayer;
    return server;
}

} // namespace

bool VardaneApp::createServer(const std::string& savegame, bool multiplayer, uint16_t, bool lan,
                              const std::string& campaign, const std::string& scenario, const std::string& password)
{
    MissionManager* missions = MissionManager::getSingleton();
    if (!scenario.empty())
        missions->setScenario(scenario, campaign);
    // The menus hand a scenario's folder as its savegame path: a path naming no file starts the scenario.
    const bool scenarioStart = !scenario.empty() && !canOpenForReading(toPosixPath(withXmlExtension(savegame)));
    if (!savegame.empty() && !scenarioStart) {
        if (GameData* data = readSavegame(savegame))
            server = startedFrom(data, multiplayer, lan);
        else if (campaign.empty() && scenario.empty()) {
            writeLog("VardaneApp: savegame " + savegame + " cannot be read; the match is not started", "log.txt");
            showMessage("[SERVER_HAS_PROBLEMS_LOADING_THE_GAME]");
            return false;
        }
    }
    if (!server && scenarioStart) {
        const std::string campaignId = missions->currentCampaign ? missions->currentCampaign->id : std::string();
        if (GameData* data = checkCampaignScenario(missions->getMission(), campaignId)) {
            // A scenario's galaxy is a new match laid out by hand: its factions start with the technologies of
            // the start level, as every new match's do, and an empty home planet gets its colony. A savegame
            // of a running scenario is read above and keeps what it holds.
            MatchFounder founder(*data);
            founder.grantStartingTechnologies();
            founder.foundMissionColonies();
            server = startedFrom(data, multiplayer, lan);
        }
    }
    if (!server)
        server = new Server(multiplayer, lan);
    server->setPlayerProfile(playerProfile);
    const int result = startServer(password);
    if (result == 0)
        return true;
    // The password is never written anywhere: only the result code is shown.
    showMessage(result == kPortInUse ? std::string("[COULDNTCREATESERVER_PORT_IN_USE]")
                                     : "[COULDNTCREATESERVER]: " + std::to_string(result));
    delete server;
    server = nullptr;
    return false;
}

GameData* VardaneApp::readSavegame(const std::string& savegame)
{
    return loadSaveGameFile(withXmlExtension(savegame), true);
}

int VardaneApp::startServer(const std::string& password)
{
    return server->start(password.empty() ? nullptr : &password);
}

void VardaneApp::showMessage(const std::string& text)
{
    if (guiManager)
        guiManager->showMessage(text);
}

void VardaneApp::startGame(const GameStartParameters& parameters)
{
    if (&parameters != &startParameters)
        startParameters = parameters;
    destroyClient();
    client = createClient();
    if (startParameters.getFlag("multiplayer")) {
        if (!connectClient(startParameters.host, startParameters.port, startParameters.password)) {
            showMessage("[COULD_NOT_CONNECT]");
            if (auto* menu = dynamic_cast<MatchScreen*>(ScreenManager::getSingleton()->getScreen("MainMenu")))
                menu->updateNetworkStatus();
            delete client;
            client = nullptr;
            returnToMainMenuRequested = true;
            return;
        }
        if (playerProfile) {
            playerProfile->lastDirectConnectIp = startParameters.host;
            ::saveUserProfile(*playerProfile);
        }
    } else {
        if (!server) {
            logNetwork("VardaneApp: Singleplayer couldn't start because there is no server.");
            returnToMainMenuRequested = true;
            return;
        }
        // The result is not looked at: the client's own events report a refused connection.
        connectClient("127.0.0.1", serverPort(), startParameters.password);
    }
    connectClientToScreens();
}

Client* VardaneApp::createClient()
{
    return new Client(playerProfile ? playerProfile->name : std::wstring(L"Player"));
}

bool VardaneApp::connectClient(const std::string& host, uint16_t port, const std::string& password)
{
    return client && client->connect(host, port, password);
}

uint16_t VardaneApp::serverPort() const
{
    auto* network = server ? dynamic_cast<RakNetServer*>(server->getNetwork()) : nullptr;
    return network ? network->getBoundPort() : 0;
}

void VardaneApp::startPendingMission()
{
    if (inFrame) {
        pendingMissionNow = true;
        return;
    }
    returnToMainMenu();
}

void VardaneApp::runPendingMissionNow()
{
    if (!pendingMissionNow)
        return;
    pendingMissionNow = false;
    returnToMainMenu();
}

void VardaneApp::saveApplicationSettings()
{
    if (settings)
        ::saveApplicationSettings(*settings);
}

void VardaneApp::saveUserProfile()
{
    if (playerProfile)
        ::saveUserProfile(*playerProfile);
}

void VardaneApp::destroyClient()
{
    if (!client)
        return;
    disconnectClientFromScreens();
    delete client;
    client = nullptr;
}

GameCreationParameters* VardaneApp::getServerGameCreationParameters() const
{
    return server ? server->getGameCreationParameters() : nullptr;
}

void VardaneApp::destroyServer()
{
    destroyClient();
    delete server;
    server = nullptr;
}

void VardaneApp::loadGame(const std::string& savegame)
{
    if (server)
        returnToMainMenu();
    // Without a server (a refused savegame) the start logs and asks for the main menu.
    createServer(savegame, false, 0, false, std::string(), std::string());
    GameStartParameters parameters;
    parameters.flags["multiplayer"] = false;
    startGame(parameters);
}

void VardaneApp::saveGame(const std::string& name)
{
    if (StartupOptions::getSingleton()->editor) {
        // The editor writes at once: the in-game menu hears the outcome now.
        const bool saved = writeEditorSavegame(name);
        ScreenManager* screens = ScreenManager::getSingletonPtr();
        if (auto* menu = screens ? dynamic_cast<MatchScreen*>(screens->getScreen("IngameMainMenu")) : nullptr)
            menu->onSaveGameAnswered(name, saved);
        return;
    }
    if (client)
        client->getRemoteServer()->requestSaveGame(name);
}

ServerBase* VardaneApp::getServerInterface() const { return client ? client->getRemoteServer() : nullptr; }

int32_t VardaneApp::getCurrentBattleId() const { return client ? client->mCurrentBattle : -1; }

void VardaneApp::resumeBattle(int32_t battleId)
{
    if (client)
        client->resumeBattle(battleId);
}

std::pair<int, int> VardaneApp::getWindowSize() const { return getRenderWindowSize(); }

void VardaneApp::setControllerListeners(bool attached)
{
    if (attached)
        addControllerListeners();
    else
        removeControllerListeners();
}

// A screen's own view (the ship designer's) takes the input manager's mouse and keys while it is shown.
void VardaneApp::attachViewInput(MouseEventListener* mouse, KeyEventListener* keys, bool attached)
{
    if (!inputManager)
        return;
    if (attached) {
        if (mouse && !inputManager->mouseDispatcher.hasReceiver(mouse))
            inputManager->mouseDispatcher.addReceiver(mouse, false);
        if (keys && !inputManager->keyDispatcher.hasReceiver(keys))
            inputManager->keyDispatcher.addReceiver(keys, false);
        return;
    }
    if (mouse)
        inputManager->mouseDispatcher.removeReceiver(mouse);
    if (keys)
        inputManager->keyDispatcher.removeReceiver(keys);
}

std::unique_ptr<PlanetManagementView> VardaneApp::createPlanetManagementView(Scene* scene,
                                                                             PlanetManagementControl* screen)
{
    if (!dynamic_cast<Scene3D*>(scene))
        return nullptr;
    return std::make_unique<PlanetManagementController>(scene, screen);
}

bool VardaneApp::writeEditorSavegame(const std::string& name)
{
    // The edited galaxy goes where the editor and the mission loader read it: under the working folder.
    SaveGameRequest request;
    request.gameData = getServerGameData();
    request.name = name;
    return writeSaveGameAt(request);
}

// A campaign mission starts over two frames: the main menu goes first, so a frame without it is drawn
// before the server and the client are built.
void VardaneApp::advanceMissionStart()
{
    if (missionStartStep == 0)
        hideMainMenuForMission();
    else if (missionStartStep == 1)
        startCampaignMission();
}

void VardaneApp::hideMainMenuForMission()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    if (GuiControl* menu = screens->getScreen("MainMenu")) {
        menu->reset();
        if (menu->isActive())
            screens->hideScreen("MainMenu");
    }
    hideGui("MainMenu/BackgroundPanel");
    missionStartStep = 1;
}

void VardaneApp::startCampaignMission()
{
    missionStartStep = -1;
    auto* campaign = dynamic_cast<MatchScreen*>(ScreenManager::getSingleton()->getScreen("MainMenu/Campaign"));
    const std::string savegame = campaign ? campaign->getChosenSavegame() : std::string();
    const std::string campaignId = campaign ? campaign->getChosenCampaign() : std::string();
    const std::string scenario = campaign ? campaign->getChosenScenario() : std::string();
    createServer(savegame, false, 0, false, campaignId, scenario);
    GameStartParameters parameters;
    parameters.flags["multiplayer"] = false;
    startGame(parameters);
    if (client)
        client->sendReady();
}
