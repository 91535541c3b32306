#include "e2e/support/E2eHost.h"

#include <algorithm>

#include "ai/AISystem.h"
#include "app/Loader.h"
#include "app/ShipHullDirectory.h"
#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/GameMessage.h"
#include "core/GameStartParameters.h"
#include "core/MessageDispatcher.h"
#include "core/PlayerProfile.h"
#include "e2e/support/E2eEnvironment.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameCreationParameters.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/LobbyListener.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "ships/FleetSpawnManager.h"

namespace {
const int kPortInUse = 5;
const int kSlotOpen = 1;
const int kHumanPlayer = 0;
// A computer opponent of the first difficulty.
const int kComputerPlayer = 1;
} // namespace

E2eHost::E2eHost(E2eEnvironment& environment) : environment(environment)
{
    playerProfile = new PlayerProfile();
    loadUserProfile(*playerProfile);
    // The menus are not loaded: the match runs on the application's stand-ins.
    loadingDone = true;
    // The application's start installs this link with the menus; computer slots need it.
    AISystem::installServerLink();
    // And this directory: without it a destroyed ship's hull is unknown to the game data and leaves no wreck.
    installShipHullDirectory();
}

// The application's shutdown deletes the client, the server and the profile.
E2eHost::~E2eHost() { destroyServer(); }

int E2eHost::startServer(const std::string& password)
{
    lastStartResult = VardaneApp::startServer(password);
    return lastStartResult;
}

bool E2eHost::host(const std::string& password, int humanSlots)
{
    E2eLobbySetup setup;
    setup.humanSlots = humanSlots;
    return host(password, setup);
}

bool E2eHost::hostScenario(const std::string& campaign, const std::string& scenario, const std::string& password)
{
    // As the menus hand it: the scenario's folder as the savegame path, which names no file.
    MissionManager::getSingleton()->scanMissionFiles();
    const std::string owner = campaign.empty() ? std::string("single_missions") : campaign;
    scenarioStart = {"data\\missions\\" + owner + "\\" + scenario, campaign, scenario};
    E2eLobbySetup setup;
    setup.humanSlots = 0;
    const bool hosted = host(password, setup);
    scenarioStart = {};
    return hosted;
}

bool E2eHost::host(const std::string& password, const E2eLobbySetup& setup)
{
    bool created = false;
    for (int attempt = 0; attempt < START_ATTEMPTS && !created; ++attempt) {
        created = createServer(scenarioStart.savegame, true, playerProfile->serverPort, false, scenarioStart.campaign,
                               scenarioStart.scenario, password);
        if (created || lastStartResult != kPortInUse)
            break;
        // Another process took the port between the probe and the start: a new one, written to the profile.
        messages.clear();
        environment.writeProfileWithFreePort();
        loadUserProfile(*playerProfile);
    }
    if (!created) {
        failure = "the server did not start (result " + std::to_string(lastStartResult) + ")";
        return false;
    }
    setUpLobby(setup);
    auto* network = dynamic_cast<RakNetServer*>(server->getNetwork());
    GameStartParameters parameters;
    parameters.flags["multiplayer"] = true;
    parameters.host = "127.0.0.1";
    parameters.port = network ? network->getBoundPort() : playerProfile->serverPort;
    parameters.password = password;
    startGame(parameters);
    if (!client) {
        failure = "the host's client did not connect";
        return false;
    }
    notePhase();
    return true;
}

void E2eHost::setUpLobby(const E2eLobbySetup& setup)
{
    GameCreationParameters* parameters = server->getGameCreationParameters();
    // A scenario's galaxy brings its own factions.
    if (!parameters || !scenarioStart.scenario.empty())
        return;
    if (setup.galaxyType >= 0)
        parameters->galaxyCreationParameters.type = setup.galaxyType;
    if (setup.galaxySize >= 0)
        parameters->galaxyCreationParameters.size = setup.galaxySize;
    parameters->clearFactionDefinitions();
    const int slots = setup.humanSlots + setup.computerSlots;
    for (int slot = 0; slot < slots; ++slot) {
        const bool human = slot < setup.humanSlots;
        auto definition = parameters->addFactionDefinition(slot, slot + 1,
                                                           (human ? L"Player" : L"Computer") + std::to_wstring(slot),
                                                           0, slot, 13 - slot, -1, Ogre::Vector3::ZERO,
                                                           Ogre::Vector3::ZERO);
        definition->slotStatus = kSlotOpen;
        definition->playerType = human ? kHumanPlayer : kComputerPlayer;
    }
}

void E2eHost::createViewControllers()
{
    // The loader's own step, without the rest of its loading.
    struct ControllerStep : Loader {
        explicit ControllerStep(VardaneApp* application) : Loader(application) {}
        void run() { createSceneControllers(); }
    } step(this);
    step.run();
}

bool E2eHost::setRoundTime(int seconds)
{
    GameCreationParameters* copy = client ? client->getRemoteServer()->getGameCreationParameters() : nullptr;
    if (!copy || client->mPhase != PHASE_PREGAME_LOBBY)
        return false;
    copy->gameSettings.tacticalTurnLength = seconds;
    GameMessage changed(0);
    changed.secondId = 0;  // raised by the lobby screen
    MessageDispatcher screen;
    screen.addReceiver(static_cast<LobbyListener*>(client), false);
    screen.broadcast(changed, 0);
    return true;
}

void E2eHost::frame()
{
    // Inside the application's frame, as its update runs it: a return to the main menu that the client asks
    // for (phase 15) waits until the client's update is over instead of deleting the client inside it.
    inFrame = true;
    // The missions first, as the application's frame runs them once loading is done.
    MissionManager::getSingleton()->update(FRAME_SECONDS);
    if (client)
        client->update(FRAME_SECONDS);
    notePhase();
    runPendingMissionNow();
    if (server)
        server->update(FRAME_SECONDS);
    FleetSpawnManager::getSingleton()->update(FRAME_SECONDS);
    tickMissionSpeech();
    inFrame = false;
    notePhase();
    runPendingMissionNow();
}

bool E2eHost::runUntil(const std::function<bool()>& done, int budget)
{
    int unchanged = 0;
    size_t known = phases.size();
    while (!done()) {
        if (!client || unchanged >= budget)
            return false;
        frame();
        unchanged = phases.size() == known ? unchanged + 1 : 0;
        known = phases.size();
    }
    return true;
}

bool E2eHost::runUntilPhase(int phase, int budget)
{
    return runUntil([&] { return client && client->mPhase == phase; }, budget);
}

int E2eHost::timesSeen(int phase) const
{
    return static_cast<int>(std::count(phases.begin(), phases.end(), phase));
}

void E2eHost::pressReadyButton()
{
    if (!client)
        return;
    GameMessage button(0);
    MessageDispatcher screen;
    screen.addReceiver(&client->getGameFlowReceiver(), false);
    screen.broadcast(button, 0);
}

void E2eHost::notePhase()
{
    if (client && (phases.empty() || phases.back() != client->mPhase))
        phases.push_back(client->mPhase);
}

std::string E2eHost::describePhases() const
{
    std::string text;
    for (int phase : phases)
        text += (text.empty() ? "" : " ") + gamePhaseName(phase);
    return text.empty() ? "(none)" : text;
}
