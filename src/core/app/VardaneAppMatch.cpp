// The application's match start: creating and starting the server, creating the client and connecting it.
// A savegame that cannot be read is refused rather than silently replaced by a new game.
#include "core/app/VardaneApp.h"

#include <string>

#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "gui/GuiManager.h"
#include "network/Client.h"
#include "network/Server.h"

namespace {

const int kPortInUse = 5;

std::string withXmlExtension(const std::string& file)
{
    const std::string extension = ".xml";
    if (file.size() >= extension.size() && file.compare(file.size() - extension.size(), extension.size(), extension) == 0)
        return file;
    return file + extension;
}

} // namespace

bool VardaneApp::createServer(const std::string& savegame, bool multiplayer, uint16_t, bool lan,
                              const std::string& campaign, const std::string& scenario, const std::string& password)
{
    if (!savegame.empty()) {
        if (GameData* data = readSavegame(savegame))
            server = new Server(data, lan);
        else if (campaign.empty() && scenario.empty()) {
            writeLog("VardaneApp: savegame " + savegame + " cannot be read; the match is not started", "log.txt");
            showMessage("[SERVER_HAS_PROBLEMS_LOADING_THE_GAME]");
            return false;
        }
    }
    // Campaign scenarios start as new games until the mission system can build their game data.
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
            delete client;
            client = nullptr;
            returnToMainMenuRequested = true;
            return;
        }
        if (playerProfile) {
            playerProfile->lastDirectConnectIp = startParameters.host;
            saveUserProfile(*playerProfile);
        }
    } else {
        if (!server) {
            logNetwork("VardaneApp: Singleplayer couldn't start because there is no server.");
            returnToMainMenuRequested = true;
            return;
        }
        connectClient("127.0.0.1", 0, startParameters.password);
    }
    connectClientToScreens();
}

Client* VardaneApp::createClient()
{
    return new Client();
}

bool VardaneApp::connectClient(const std::string&, uint16_t, const std::string&)
{
    // The client has no network side yet: no connection can be started.
    return false;
}

void VardaneApp::connectClientToScreens()
{
    // The client's senders and receivers and the screens' senders land with the client and the screens.
}

void VardaneApp::disconnectClientFromScreens() {}

void VardaneApp::destroyClient()
{
    if (!client)
        return;
    disconnectClientFromScreens();
    delete client;
    client = nullptr;
}

void VardaneApp::destroyServer()
{
    destroyClient();
    delete server;
    server = nullptr;
}
