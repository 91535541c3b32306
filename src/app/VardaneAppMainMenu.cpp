// The end of a match and the way back to the main menu, pause and resume, the GUI reload and the screens
// a match needs once it begins.
#include "app/VardaneApp.h"

#include "audio/AudioSystemMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SpeechMessage.h"
#include "audio/video/VideoManager.h"
#include "core/Globals.h"
#include "core/StartupOptions.h"
#include "core/ValueMessage.h"
#include "app/InputManager.h"
#include "frontend/MainMenuControl.h"
#include "gui/GuiControl.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/ScreenManager.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "client/Client.h"
#include "network/Server.h"
#include "network/ServerNetwork.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "core/SceneType.h"
#include "screens/MatchScreen.h"
#include "ships/FleetSpawnManager.h"
#include "ships/SpaceshipLayout.h"
#include "shipdesigner/ShipDesignerControl.h"

namespace {

const int kReturnToRaceTheme = 8;
const int kStopAllSpeech = 5;
const int kResumeAllSounds = 9;

// `reset` decides whether closeIngameScreens also resets the screen after hiding it; an entry with
// false is only hidden.
struct IngameScreen {
    const char* name;
    bool reset;
};
const IngameScreen kIngameScreens[] = {
    {"IngameMainMenu", false}, {"MainBarAndButtons", true}, {"StrategyStarsystem", false},
    {"PlanetManagement", true}, {"Empire", true},           {"Diplomacy", true},
    {"FleetManager", true},     {"Research", true},         {"ReportLog", true},
    // A lost connection in the battle phases must not leave the modal matte or the HUD over the main menu.
    {"PreBattle", true},        {"Battle", false},
};

const char* const kSharedRaceTextures[] = {
    "TEXTURES_SHARED_HUMANS", "TEXTURES_SHARED_XOR", "TEXTURES_SHARED_ARTHROX",
};

// Gives null both for a name without a screen and for a screen of another type, so callers need
// only one check.
MatchScreen* findMatchScreen(const char* name)
{
    return dynamic_cast<MatchScreen*>(ScreenManager::getSingleton()->getScreen(name));
}

} // namespace

// Tears a match down from the outside in: screens and textures first, then the galaxy map, then
// client, server and mission, and the menu's audio last. startPendingMission puts this call off
// while a frame is running, because it deletes the scene and the match objects.
void VardaneApp::returnToMainMenu()
{
    // startGame raises this flag when a match cannot start; clearing it here marks the request as
    // served.
    returnToMainMenuRequested = false;
    for (const char* name : {"Mission", "GlassPane/LetterBoxTop", "GlassPane/LetterBoxBottom"})
        hideGui(name);
    FleetSpawnManager::getSingleton()->clear();
    closeIngameScreens();
    restoreMainMenuScreen();
    for (const char* group : kSharedRaceTextures)
        unloadResourceGroup(group);
    if (GuiRenderHook* hook = GuiRenderHook::getInstance())
        hook->detach();
    releaseGalaxyMap();
    // Remote clients are dropped while the network object still exists; destroyServer deletes the
    // server a few steps below.
    if (server && server->getNetwork())
        server->getNetwork()->dropRemoteClients();
    // The message goes straight to the handler instead of through a dispatcher, so the handler has
    // run before the client and server are deleted.
    ValueMessage idle = makeSceneChangeMessage(IDLE, -1);
    idle.channel = 0;
    onSceneChange(idle);
    // Destroys the client first, then the server, so no separate client teardown is needed here.
    destroyServer();
    endMission();
    Globals::getSingleton()->reload();
    // A running video ends with its steps, or the sound stays faded out and the music in its cut scene.
    if (videoClip)
        endVideo(false);
    else if (videoManager)
        videoManager->destroyClip(nullptr);
    if (auto* menu = dynamic_cast<MainMenuControl*>(ScreenManager::getSingleton()->getScreen("MainMenu")))
        menu->selectedFactionId = -1;
    resetSpaceshipLayoutIds();
    resumeMenuAudio();
}

// A screen that was never created is skipped, so this also works when a match ended before all its
// screens existed.
void VardaneApp::closeIngameScreens()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    for (const IngameScreen& entry : kIngameScreens) {
        GuiControl* screen = screens->getScreen(entry.name);
        if (!screen)
            continue;
        screens->hideScreen(entry.name);
        if (entry.reset)
            screen->reset();
    }
}

// The menu is reset before it is shown, so it does not appear in the state it was left in.
void VardaneApp::restoreMainMenuScreen()
{
    ScreenManager* screens = ScreenManager::getSingleton();
    if (GuiControl* menu = screens->getScreen("MainMenu")) {
        menu->reset();
        screens->showScreen("MainMenu");
    }
    // Hiding is not enough here: prepareMatchScreens creates a designer only when none is
    // registered, so one left behind would keep the game data pointer of the match that is ending.
    if (screens->getScreen("ShipDesigner")) {
        screens->hideScreen("ShipDesigner");
        screens->removeScreen("ShipDesigner");
    }
}

// Deletes the galaxy map scene after cutting the references to it: the controller is detached
// first, then currentScene is cleared if it points to this scene. Code that tests currentScene,
// such as setUnitSpeaking, would otherwise reach a deleted object.
void VardaneApp::releaseGalaxyMap()
{
    const bool editor = StartupOptions::getSingleton()->editor;
    if (SceneController* galaxy = findSceneController(editor ? GALAXY_MAP_EDITOR : GALAXY_MAP))
        galaxy->detachScene();
    // Another current scene keeps its listeners and stays current; only the galaxy map is released
    // here.
    if (currentScene && currentScene == galaxyMapScene) {
        removeControllerListeners();
        currentScene = nullptr;
    }
    delete galaxyMapScene;
    galaxyMapScene = nullptr;
}

// Leaves the mission manager without mission, campaign or script variables, so the next
// createServer does not pick up the old campaign's id.
void VardaneApp::endMission()
{
    MissionManager* missions = MissionManager::getSingleton();
    if (missions->getMission())
        missions->setMission(nullptr);
    missions->enabled = false;
    missions->currentCampaign = nullptr;
    // The variables live across scenarios of one game, not into the next game.
    missions->mBoolVars.clear();
    missions->mIntVars.clear();
}

// Speech is stopped before all sounds are resumed, so a sentence from the ended match is not
// carried into the menu.
void VardaneApp::resumeMenuAudio()
{
    MusicMessage raceTheme(1.0f);
    musicDispatcher.broadcast(raceTheme, kReturnToRaceTheme);
    SpeechMessage silence("", "", "humans");
    speechDispatcher.broadcast(silence, kStopAllSpeech);
    unloadRaceModels();
    AudioSystemMessage resume(1.0f, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Y);
    audioDispatcher.broadcast(resume, kResumeAllSounds);
}

// The controller is paused in every case, but the pause panel appears only without a mission or
// when the mission has pauseEnabled set. A mission with it off pauses without the panel.
void VardaneApp::pause()
{
    if (currentController)
        currentController->pause();
    Mission* mission = MissionManager::getSingleton()->getMission();
    if (!mission || mission->pauseEnabled) {
        if (MatchScreen* menu = findMatchScreen("MainMenu"))
            menu->showPausePanel();
    }
}

// Hides the panel without asking the mission, so a panel opened earlier goes away even if
// pauseEnabled has changed since.
void VardaneApp::resume()
{
    if (currentController)
        currentController->resume();
    if (MatchScreen* menu = findMatchScreen("MainMenu"))
        menu->hidePausePanel();
}

// The controller lets go of its GUI before the reload and takes it up again afterwards; in another
// order it could hold on to elements the reload has replaced.
void VardaneApp::reloadGui()
{
    if (currentController)
        currentController->releaseGui();
    unloadGui();
    if (currentController)
        currentController->restoreGui();
}

void VardaneApp::unloadGui()
{
    if (guiManager)
        guiManager->reloadAll();
}

void VardaneApp::prepareMatchScreens(const GameMessage&)
{
    // The ship designer works on the client's copy of the match; a screen left from before is kept.
    ScreenManager* screens = ScreenManager::getSingleton();
    // Without a GUI manager there is no overlay, and the designer is not created; without a client
    // it is created with null game data.
    ContentPane* designer = guiManager ? guiManager->getOverlay(ShipDesignerControl::SCREEN) : nullptr;
    if (designer && !screens->getScreen(ShipDesignerControl::SCREEN))
        new ShipDesignerControl(guiManager, designer, client ? client->getGameData() : nullptr);
    if (MatchScreen* mainBar = findMatchScreen("MainBarAndButtons"))
        mainBar->setPlayers();
}

void VardaneApp::hideGui(const std::string& name)
{
    if (guiManager)
        guiManager->hide(name);
}

void VardaneApp::showGui(const std::string& name)
{
    if (guiManager)
        guiManager->show(name);
}

// Has to run while currentController is still the one whose listeners were added, since the
// receivers are looked up through it.
void VardaneApp::removeControllerListeners()
{
    if (!currentController || !inputManager)
        return;
    inputManager->mouseDispatcher.removeReceiver(currentController->getMouseListener());
    inputManager->keyDispatcher.removeReceiver(currentController->getKeyListener());
}

// Each listener is added only if its dispatcher lacks it, so repeated calls do not deliver an
// event twice.
void VardaneApp::addControllerListeners()
{
    if (!currentController || !inputManager)
        return;
    if (!inputManager->mouseDispatcher.hasReceiver(currentController->getMouseListener()))
        inputManager->mouseDispatcher.addReceiver(currentController->getMouseListener(), false);
    if (!inputManager->keyDispatcher.hasReceiver(currentController->getKeyListener()))
        inputManager->keyDispatcher.addReceiver(currentController->getKeyListener(), false);
}

// Adds the key listener alone and leaves the mouse dispatcher untouched; removeControllerListeners
// takes it off again.
void VardaneApp::registerControllerKeyListener()
{
    if (!currentController || !inputManager)
        return;
    if (!inputManager->keyDispatcher.hasReceiver(currentController->getKeyListener()))
        inputManager->keyDispatcher.addReceiver(currentController->getKeyListener(), false);
}
