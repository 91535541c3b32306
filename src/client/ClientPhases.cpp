// The client's answers to the game phases the server announces: the screens and views of each phase, the
// local preparation, and the ready answer where the phase needs no player.
#include "client/Client.h"

#include <vector>

#include "client/ClientHost.h"
#include "client/ClientScreens.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/ValueMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/MouseCursor.h"
#include "gui/ResourceGroupLoader.h"
#include "gui/ScreenManager.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "core/SceneType.h"
#include "screens/MatchScreen.h"
#include "ships/BattleRecord.h"

namespace {

// Orders sent on the client's battle source carry this origin: made by the client, for the proxy to send.
const int32_t kOriginForServer = 5;
const int32_t kReadyToRumbleChannel = 2;
const int32_t kPauseBattleChannel = 7;
const int32_t kResumeBattleChannel = 8;

MouseCursor* mouseCursor()
{
    GuiManager* gui = GuiManager::getSingletonPtr();
    return gui ? gui->getCursor() : nullptr;
}

bool holdsMission() { return MissionManager::getSingleton()->isMissionActive(); }

// A campaign scenario: a mission played within a campaign.
bool holdsCampaignScenario()
{
    const MissionManager* missions = MissionManager::getSingleton();
    return missions->currentCampaign && missions->isMissionActive();
}

// "human" 0, "xor" 1, "arthrox" 2; -1 for any other name.
int scenarioRace(const std::string& name)
{
    if (name == "human")
        return 0;
    if (name == "xor")
        return 1;
    if (name == "arthrox")
        return 2;
    return -1;
}

// The star system a match starts on for the faction: its home, else its second start system.
int startStarsystem(const Faction& faction)
{
    return faction.homeSystemID >= 0 ? faction.homeSystemID : faction.cameraStarsystemID;
}

// The view's controller brings its scene and panels up to the round the client now holds.
void refreshController(ClientHost* host, int view)
{
    if (SceneController* controller = host ? host->getSceneController(view) : nullptr)
        controller->refresh();
}

// The common entry of a phase: false when the client is in that phase already.
bool enterPhase(int& current, int phase)
{
    if (current == phase)
        return false;
    current = phase;
    logNetwork("Client: phase changed to " + gamePhaseName(phase));
    return true;
}

} // namespace

bool Client::phasePregameLobby(PhaseMessage&)
{
    if (!enterPhase(mPhase, PHASE_PREGAME_LOBBY))
        return false;
    if (holdsCampaignScenario())
        sendReady();
    else if (MatchScreen* menu = ClientScreens::find("MainMenu"))
        menu->openLobby("Lobby");  // the lobby's ready button answers
    return false;
}

bool Client::phasePregameTechchooser(PhaseMessage&)
{
    if (enterPhase(mPhase, PHASE_PREGAME_TECHCHOOSER))
        sendReady();
    return false;
}

bool Client::phasePregameResumeGame(PhaseMessage&)
{
    enterPhase(mPhase, PHASE_PREGAME_RESUME_GAME);
    return false;
}

bool Client::phaseInitServer(PhaseMessage&)
{
    if (enterPhase(mPhase, PHASE_INIT_SERVER))
        sendReady();
    return false;
}

bool Client::phaseInitGamedata(PhaseMessage&)
{
    // Without the match yet, the proxy answers once the game data arrives in this phase.
    if (enterPhase(mPhase, PHASE_INIT_GAMEDATA) && (mIsHost || mGameDataReceived))
        sendReady();
    return false;
}

bool Client::phaseInitFinish(PhaseMessage&)
{
    if (mPhase == PHASE_INIT_FINISH)
        return false;
    ClientScreens::hide("Lobby");
    ClientScreens::hide("MainMenu");
    ClientScreens::show("LoadingScreen");
    enterPhase(mPhase, PHASE_INIT_FINISH);

    ClientHost* host = ClientHost::get();
    MissionManager* missions = MissionManager::getSingleton();
    PlayerProfile* profile = host ? host->getPlayerProfile() : nullptr;
    if (profile && holdsCampaignScenario()) {
        // A campaign is named after the race it is played as ("human", "xor", "arthrox").
        const int race = scenarioRace(missions->currentCampaign->id);
        if (race >= 0)
            profile->race = race;
    }
    if (profile)
        saveUserProfile(*profile);
    if (host)
        host->changeGuiRace();

    unloadMainMenuTextures();
    loadSharedTexturesXor();
    loadSharedTexturesArthrox();
    loadSharedTexturesHumans();

    ValueMessage idle = makeSceneChangeMessage(IDLE, 0);
    sceneSource.broadcast(idle, 1);

    if (holdsMission()) {
        // The mission starts once per scenario: the manager stays enabled until the game is left.
        if (!missions->enabled) {
            missions->enabled = true;
            missions->getMission()->start();
        }
        missions->update(0.0f);
    }

    Faction* faction = host ? host->getLocalFaction() : nullptr;
    if (faction) {
        ValueMessage view = makeSceneChangeMessage(holdsMission() ? STARSYSTEM : GALAXY_MAP, startStarsystem(*faction));
        sceneSource.broadcast(view, 0);
        faction->copyEconomy();
    } else {
        logNetwork("Client: init_finish without a local faction, no start view");
    }
    sendReady();
    ClientScreens::hide("LoadingScreen");
    return false;
}

bool Client::phaseStrategyPreUpdate(PhaseMessage&)
{
    if (!enterPhase(mPhase, PHASE_STRATEGY_PRE_UPDATE))
        return false;
    ClientHost* host = ClientHost::get();
    // The ship visuals are collected for their jump to the current poses; the views do the jump.
    if (Scene* scene = host ? host->getCurrentScene() : nullptr)
        scene->collectSpaceships();
    if (MouseCursor* cursor = mouseCursor())
        cursor->setVisible(false, false);
    ClientScreens::show("LoadingScreen");
    if (Scene* galaxyMap = host ? host->getGalaxyMapScene() : nullptr)
        galaxyMap->updateStarlaneLines();
    if (mServer)
        mServer->advanceFactionCounters();
    sendReady();
    return false;
}

bool Client::phaseStrategyPreRefresh(PhaseMessage&)
{
    if (!enterPhase(mPhase, PHASE_STRATEGY_PRE_REFRESH))
        return false;
    ClientHost* host = ClientHost::get();
    refreshController(host, STARSYSTEM);
    refreshController(host, GALAXY_MAP);
    if (ScreenManager* screens = ScreenManager::getSingletonPtr()) {
        for (const auto& entry : screens->getScreens())
            if (entry.second)
                entry.second->invalidate();
    }
    Scene* scene = host ? host->getCurrentScene() : nullptr;
    if (scene && scene->getViewType() == BATTLE) {
        ValueMessage view = makeSceneChangeMessage(STARSYSTEM, scene->getStarsystem());
        sceneSource.broadcast(view, 0);
    }
    ClientScreens::show("MainBarAndButtons");
    ClientScreens::show("MessageTicker");
    sendReady();
    return false;
}

bool Client::phaseStrategyMain(PhaseMessage&)
{
    if (!enterPhase(mPhase, PHASE_STRATEGY_MAIN))
        return false;
    ClientScreens::hide("LoadingScreen");
    if (MouseCursor* cursor = mouseCursor()) {
        cursor->setVisible(true, false);
        cursor->setCursor("Default");
    }
    ClientScreens::show("MainBarAndButtons");
    ClientScreens::show("MessageTicker");
    // The main bar's round button makes the client answer (onReady).
    return false;
}

bool Client::phaseStrategyPost(PhaseMessage&)
{
    if (!enterPhase(mPhase, PHASE_STRATEGY_POST))
        return false;
    // What the battles and the round's end report belongs to the next round's News.
    if (MatchScreen* log = ClientScreens::find("ReportLog"))
        log->closeRound();
    sendReady();
    return false;
}

bool Client::phaseBattlePre(PhaseMessage&)
{
    enterPhase(mPhase, PHASE_BATTLE_PRE);
    return false;
}

bool Client::phaseBattleMain(PhaseMessage&)
{
    // Runs again on a repeated message: each one may bring new battles.
    mPhase = PHASE_BATTLE_MAIN;
    logNetwork("Client: phase changed to " + gamePhaseName(PHASE_BATTLE_MAIN));
    if (mPendingBattles.empty()) {
        sendReady();
        return false;
    }
    hideStrategyScreens();
    // The screens that lie over the pre-battle screen or over the battle view would keep the player from
    // both: a menu left open when the round ended covered the battle, which then waited for a Ready.
    for (const char* name : {"IngameMainMenu", "ReportLog", "BattleLog"})
        ClientScreens::hide(name);
    for (int32_t battleId : std::vector<int32_t>(mPendingBattles)) {
        const BattleRecord* record = nullptr;
        if (mServer) {
            auto found = mServer->getBattles().find(battleId);
            record = found == mServer->getBattles().end() ? nullptr : found->second;
        }
        if (record && record->isMission) {
            const Faction* faction = getFaction();
            ValueMessage rumble(MSG_BATTLE_VALUE, mClientId, kOriginForServer, faction ? faction->id : -1, battleId);
            battleSource.broadcast(rumble, kReadyToRumbleChannel);
            return false;
        }
    }
    ClientScreens::show("PreBattle");  // the player picks the battles
    return false;
}

bool Client::phaseBattlePost(PhaseMessage&)
{
    if (!enterPhase(mPhase, PHASE_BATTLE_POST))
        return false;
    ClientScreens::hide("PreBattle");
    if (MatchScreen* preBattle = ClientScreens::find("PreBattle"))
        preBattle->resetScreen();
    sendReady();
    return false;
}

bool Client::phaseUpdate(PhaseMessage&)
{
    if (enterPhase(mPhase, PHASE_UPDATE))
        sendReady();
    return false;
}

bool Client::phaseEnd(PhaseMessage&)
{
    if (!enterPhase(mPhase, PHASE_END))
        return false;
    if (ClientHost* host = ClientHost::get())
        host->startPendingMission();
    return false;
}

void Client::sendReady()
{
    PlayerReadyMessage ready(mClientId);
    gameFlowSource.broadcast(ready, 0);
}

void Client::onReady(GameMessage&)
{
    logNetwork("Client: GameFlowClientReady. Current Phase: " + gamePhaseName(mPhase));
    sendReady();
}

void Client::pauseBattle(int32_t battleId)
{
    const int32_t battle = battleId == -1 ? mCurrentBattle : battleId;
    if (battle == -1)
        return;
    ValueMessage pause(MSG_BATTLE_VALUE, mClientId, kOriginForServer, mFactionId, battle);
    battleSource.broadcast(pause, kPauseBattleChannel);
}

void Client::resumeBattle(int32_t battleId)
{
    const int32_t battle = battleId == -1 ? mCurrentBattle : battleId;
    if (battle == -1)
        return;
    ValueMessage resume(MSG_BATTLE_VALUE, mClientId, kOriginForServer, mFactionId, battle);
    battleSource.broadcast(resume, kResumeBattleChannel);
}

void Client::hideStrategyScreens()
{
    for (const char* name : {"MainBarAndButtons", "PlanetManagement", "Research", "Empire", "ShipDesigner",
                             "FleetManager", "Diplomacy", "Battle", "StrategyStarsystem"})
        ClientScreens::hide(name);
}
