/*
 * Starts the game's subsystems, advances them once per frame and takes them down again in a fixed
 * order. init chooses the settings file, then brings up the idle view, the profile and, outside
 * editor mode, missions, videos, speech and statistics. update first drives the loader until it
 * reports done; after that each frame passes from missions to client and server, then to queued
 * scene requests, controller, scene, screens and GUI. Other layers reach the application through
 * hooks and raw pointers installed here, so the shutdown functions withdraw these before the
 * objects behind them are deleted. Editor mode leaves several members null, which is why the frame
 * code tests them.
 */
#include "app/VardaneApp.h"

#include <algorithm>

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreViewport.h>

#include "ai/AISystem.h"
#include "audio/AudioManagers.h"
#include "audio/AudioSystem.h"
#include "audio/video/SubTitles.h"
#include "audio/video/VideoManager.h"
#include "audio/sound/SoundManager.h"
#include "ships/SoundRunningTime.h"
#include "core/AppFrameListener.h"
#include "core/Localization.h"
#include "core/Logging.h"
#include "core/PlayerProfile.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "core/UserFolder.h"
#include "core/ValueMessage.h"
#include "app/InputManager.h"
#include "app/Loader.h"
#include "app/ShipHullDirectory.h"
#include "gui/GuiTextReportService.h"
#include "editor/Editor.h"
#include "gui/GuiFont.h"
#include "gui/GuiFontBuilder.h"
#include "gamedata/ConsoleCommandListener.h"
#include "editor/CutSceneEditor.h"
#include "gamedata/DiplomacyManager.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/NameAlphabets.h"
#include "gamedata/PlanetAppearance.h"
#include "gamedata/RaceData.h"
#include "gamedata/SpeechCommandTable.h"
#include "gamedata/UnitAliasRegistry.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/GuiRenderHook.h"
#include "gui/ResourceGroupLoader.h"
#include "gui/ScreenManager.h"
#include "screens/MatchScreen.h"
#include "missions/MissionManager.h"
#include "missions/hud/TutorialHighlight.h"
#include "client/Client.h"
#include "network/Server.h"
#include "platform/FileSystem.h"
#include "scene/MainMenuScene.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "starsystem/CutSceneEditorFactory.h"
#include "core/SceneType.h"
#include "scene/ParticleLayerSystem.h"
#include "ships/BulletPool.h"
#include "ships/FleetSpawnManager.h"
#include "statistics/StatisticsManager.h"
#include "platform/SteamLayer.h"

bool steamRunning = false;

namespace {

// Returns a reference to the static pointer itself, so getSingleton can fill it and the destructor
// can empty it through the same function.
VardaneApp*& appSlot()
{
    static VardaneApp* app = nullptr;
    return app;
}

bool editorMode()
{
    return StartupOptions::getSingleton()->editor;
}

const char* const kBattleLogFiles[] = {
    "logBattle_weapons_all.csv", "logBattle_weapons_overview.csv", "logBattle_ships_kills.csv",
    "logBattle_ships_losses.csv", "logBattle_ships_losses_all.csv",
};

const char* const kRaceModelGroups[] = {
    "MODELS_HUMANS", "MODELS_XOR", "MODELS_ARTHROX", "PARTICLES", "MODELS_GENERAL_BATTLE",
};

// A technology is listed under its name and under its number id: only the first table deletes it.
struct ReleasedCategory {
    const char* name;
    bool deleteRecords;
};
// Walked from top to bottom by releaseGameData. A new table that lists records already owned by
// another table needs false here, or the same records would be deleted twice.
const ReleasedCategory kGameDataCategories[] = {
    {"ExplosionTemplates", true}, {"RocketTemplates", true},   {"WeaponTemplates", true},
    {"ShipHulls", true},          {"ShipModels", true},        {"StarsystemModels", true},
    {"ShipComponents", true},     {"PlanetComponents", true},  {"Technologies", true},
    {"TechnologiesNumberId", false}, {"UnitCommands", true},   {"PassiveBonuses", true},
    {"ShipComponentGroups", true}, {"ShipHullGroups", true},   {"PlanetComponentGroups", true},
    {"PassiveBonusGroups", true}, {"StarsystemColors", true},
    {"SpecialAbilities", true},   {"Ancestries", true},        {"Dialogs", true},
    {"NebularTemplates", true},   {"FormationTemplates", true}, {"MFDSchemes", true},
};

// The hook may never have been created, so a null instance is simply passed over.
void detachGuiHook()
{
    if (GuiRenderHook* hook = GuiRenderHook::getInstance())
        hook->detach();
}

} // namespace

// The slot is filled only after the constructor has returned. Code run by the constructor must
// therefore not call getSingleton, or it would start building a second application.
VardaneApp* VardaneApp::getSingleton()
{
    if (!appSlot())
        appSlot() = new VardaneApp();
    return appSlot();
}

// Registers the object as the host of the client, screen and mission layers. The two faction
// sources capture this, so the destructor has to replace them with empty ones.
VardaneApp::VardaneApp()
{
    settingsFile = "Application.xml";
    ClientHost::set(this);
    ScreenHost::set(this);
    MissionHost::set(this);
    // What the local player's faction is, for the layers below that show things to that player.
    LocalFaction::setSource([this] {
        const Faction* local = getLocalFaction();
        // Minus one stands for no local faction, for instance before a client exists; 0 cannot be
        // used because it is a faction id, the first one getLocalFaction tries in the editor.
        return local ? local->id : -1;
    });
    LocalFaction::setDefinitionSource([this]() -> const FactionDefinition* { return getLocalFaction(); });
}

// The faction sources go first, so nobody can ask through them while shutdown deletes the client
// they read. The slot is emptied only when it holds this very object; an application built
// directly leaves the shared one in place.
VardaneApp::~VardaneApp()
{
    LocalFaction::setSource({});
    LocalFaction::setDefinitionSource({});
    shutdown();
    if (appSlot() == this)
        appSlot() = nullptr;
}

// The settings file is chosen and the old logs are cleared before the base class starts. A false
// return leaves the idle controller, the profile and all later members unmade.
bool VardaneApp::init()
{
    // 1. The profile's settings when it has them, else the shipped defaults.
    const std::string profileSettings = profileFilePath("Application.xml");
    // The test opens the POSIX form of the profile path, while the value kept is the other form of
    // the same path. Both must keep naming the same file.
    const std::string file = canOpenForReading(profileFilePosixPath("Application.xml"))
                                 ? profileSettings
                                 : std::string("data\\default\\DefaultApplication.xml");

    StartupOptions* options = StartupOptions::getSingleton();
    if (options->log) {
        setupLogFolder("Halcyrex Studios\\Vardane Reach");
        clearLogFiles();
        if (options->battlelog) {
            for (const char* name : kBattleLogFiles)
                clearLogFile(name);
        }
    }
    settingsFile = file;

    // The planet appearance is read only when the base class has started, because the second
    // operand is skipped after a failure.
    if (!Application::init() || !loadPlanetAppearance())
        return false;

    steamRunning = SteamLayer::init();

    // Particle effects learn after each rendered frame whether their systems have stopped.
    ParticleLayerSystem::installFrameCheck(root);

    SceneController* idle = new SceneController();
    // Stored under its view type so that destroyOwnedObjects deletes it with the other
    // controllers; currentController is only a second pointer to it.
    sceneControllers[IDLE] = idle;
    idle->getEventSender().addReceiver(static_cast<SceneRequestListener*>(this), true);
    currentController = idle;

    ValueMessage change = makeSceneChangeMessage(IDLE, -1);
    change.channel = 0;
    // Calls the handler directly instead of queueing the request, so it has run before the next
    // start step and does not wait for processMessages in the first full frame.
    onSceneChange(change);

    if (audioSystem && audioSystem->getCommandReceiver())
        audioDispatcher.addReceiver(audioSystem->getCommandReceiver(), true);

    playerProfile = new PlayerProfile();

    // The editor skips this whole block, so videoManager stays null there. The mission files must
    // be scanned first, since loadMissionTranslations walks the lists of missions and campaigns.
    if (!options->editor) {
        MissionManager::getSingleton()->scanMissionFiles();
        GuiAnimator::getSingleton()->loadAnimations();
        TutorialHighlight::getSingleton()->loadAnimations();
        speechDispatcher.addReceiver(getSpeechManagerReceiver(), true);
        videoManager = VideoManager::getSingleton();
        videoManager->setVideoFolder("media//videos//");
        videoManager->loadSubtitleOverview();
        installVideoViewportHook();
        loadAlphabetsAndRaceRelations("data//alphabets//Alphabets.xml");
        SpeechCommandTable::getSingleton()->load("media//audio//speech//commands.xml");
        StatisticsManager::getSingleton()->init(steamRunning, steamStatsDisabled);
        loadMissionTranslations();
    }

    // The server reaches the computer opponents through this link.
    AISystem::installServerLink();
    // The game data reads the hulls of the ship data through this directory.
    installShipHullDirectory();
    BulletPool::getSingleton();
    subtitles = new SubTitles();
    // Reads the profile at the time of each question, so a changed option counts at once. shutdown
    // deletes the subtitles before the profile, and the null test covers a missing one.
    subtitles->setShowOption([this] { return playerProfile && playerProfile->showSubtitles; });
    if (options->guitextreport) {
        textReport = std::make_unique<GuiTextReportService>();
        addFrameListener(textReport.get());
    }
    return true;
}

// A font that cannot be built is left out (logged); text in it then takes no room.
bool VardaneApp::initFonts()
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    // The group is initialised only when it is known and not yet initialised, so calling this
    // after another part has done it does no second pass.
    if (groups && groups->resourceGroupExists("FONTS") && !groups->isResourceGroupInitialised("FONTS"))
        groups->initialiseResourceGroup("FONTS");
    for (const char* name : {"Humans/Font1", "Humans/Font2"}) {
        GuiFont* font = GuiFontBuilder::build(name);
        if (!font) {
            writeLog("VardaneApp: font '" + std::string(name) + "' could not be loaded", "log.txt");
            continue;
        }
        // When the manager refuses the font it has not taken it over, so it is deleted here.
        // Accepted fonts are released by shutdownFonts through the same category name.
        if (!ResourceMananger::getSingleton()->addResource<GuiFont>("fonts", name, font))
            delete font;
    }
    return true;
}

bool VardaneApp::initOverlay()
{
    guiManager = GuiManager::getSingleton();
    // First among the input manager's listeners: the views and screens get what the GUI leaves.
    guiManager->attachInput(inputManager);
    guiManager->add(this);
    guiManager->initOverlay();
    guiManager->show("InitOverlay");
    ScreenManager::getSingleton()->setGuiManager(guiManager);
    missionHud = std::make_unique<MissionHud>(guiManager);
    // Looks the screen up on each call instead of keeping a pointer, because screens come and go.
    // The result is null while there is no screen manager or no such match screen.
    missionHud->setConstructionSenderLookup([]() -> MessageDispatcher* {
        ScreenManager* screens = ScreenManager::getSingletonPtr();
        auto* screen = screens ? dynamic_cast<MatchScreen*>(screens->getScreen("PlanetManagement")) : nullptr;
        return screen ? screen->getConstructionSender() : nullptr;
    });
    // The mission manager gets a raw pointer while missionHud keeps the ownership, so
    // shutdownOverlay must clear this access before it resets the object.
    MissionManager::setGuiAccess(missionHud.get());
    // The star-system view's console makes the cut-scene editor through this hook (it cannot see the editor).
    CutSceneEditorFactory::install([](CutSceneEditorFactory::Selection& selection, Scene* scene,
                                      CameraControl* camera) -> std::unique_ptr<ScenePanel> {
        return std::make_unique<CutSceneEditor>(&selection, scene, camera);
    });
    return true;
}

bool VardaneApp::initSound()
{
    // Without loaded settings the language is an empty string.
    audioSystem = new AudioSystem(settings ? settings->language : std::string());
    // The battle step resets the sound manager's interpolation clock.
    if (SoundManager* sounds = audioSystem->getSoundManager())
        SoundRunningTime::install(&sounds->getInterpolationClock());
    return true;
}

void VardaneApp::shutdownFonts() { ResourceMananger::getSingleton()->releaseCategory("fonts", true); }

// Takes initOverlay back from the outside in: first the factory and the mission access, then the
// objects behind them, and the GUI manager after the screens that were given it.
void VardaneApp::shutdownOverlay()
{
    CutSceneEditorFactory::install({});
    MissionManager::setGuiAccess(nullptr);
    missionHud.reset();
    ScreenManager::destroySingleton();
    // Destroys the GUI manager only if the live one is the one initOverlay took, so neither a
    // newer instance nor one already gone is touched.
    if (guiManager && GuiManager::getSingletonPtr() == guiManager)
        GuiManager::destroySingleton();
    guiManager = nullptr;
}

void VardaneApp::shutdownSound()
{
    SoundRunningTime::install(nullptr);
    delete audioSystem;
    audioSystem = nullptr;
}

// The appearance is owned here and only lent to PlanetAppearance. The race list keeps the order
// 99, 0, 2, 1 and stays empty in the editor.
bool VardaneApp::loadPlanetAppearance()
{
    planetAppearance = readPlanetAppearanceFile("data//planet_appearance.xml");
    PlanetAppearance::setActive(planetAppearance);
    if (!editorMode()) {
        for (int race : {99, 0, 2, 1})
            raceData.push_back(new RaceData(race));
    }
    return true;
}

// folderOf keeps everything up to and including the last backslash: "maps\one\graph.xml" gives
// "maps\one\". Without a backslash the search returns npos, adding 1 wraps to 0, and the folder is
// empty, so the file is looked for in the working directory.
void VardaneApp::loadMissionTranslations()
{
    const std::string language = settings ? settings->language : std::string();
    MissionManager* missions = MissionManager::getSingleton();
    // Each scenario's texts lie beside its graph file.
    auto folderOf = [](const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); };
    for (const ScenarioInfo& mission : missions->getSingleMissions())
        loadTranslations(folderOf(mission.path) + "translations.xml", language);
    for (const std::unique_ptr<Campaign>& campaign : missions->getCampaigns()) {
        for (const ScenarioInfo& scenario : campaign->scenarios)
            loadTranslations(folderOf(scenario.path) + "translations.xml", language);
    }
}

// The first call only creates the loader; the second runs its first step. When step returns true
// the loader is deleted and the same update goes on into its first full frame. createLoader must
// return an object, since loadingDone is set only here after a finished step.
void VardaneApp::runLoadingStep()
{
    if (!loadingStarted) {
        loader = createLoader();
    } else if (loader && loader->step()) {
        delete loader;
        loader = nullptr;
        loadingDone = true;
        if (!editorMode() && subtitles)
            subtitles->createPanel();
    }
    loadingStarted = true;
}

// Returns false once a quit was requested, also while loading. Until loading is done nothing below
// the loading step runs.
bool VardaneApp::update(float dt)
{
    if (!loadingDone) {
        runLoadingStep();
        if (!loadingDone)
            return !quitRequested;
    }

    // Caps the step after a stall: a frame of 0.5 s counts as 0.1 s for everything below,
    // including the Steam timer.
    dt = std::min(dt, 0.1f);
    const bool editor = editorMode();

    if (!editor)
        MissionManager::getSingleton()->update(dt);
    // Both transitions run before inFrame is set and before the client's update, so they replace
    // client and scene while no frame step is using them. A start step of -1 means that no mission
    // start is under way.
    if (returnToMainMenuRequested)
        returnToMainMenu();
    if (missionStartStep >= 0)
        advanceMissionStart();
    inFrame = true;
    if (client)
        client->update(dt);
    // Runs directly after the client's update, when its handlers have returned. Requests from
    // later steps wait for the second call at the end of the frame.
    runPendingMissionNow();
    if (server) {
        server->update(dt);
        // The hosted match's diplomacy manager takes console commands; it leaves the list when it goes.
        ConsoleCommandListener::registerListener(server->getDiplomacyManager());
    }
    if (audioSystem)
        audioSystem->tick();
    tickMissionSpeech();
    // Queued scene requests are handled here, before the controller and the scene are updated, so
    // the rest of the frame works with the new scene.
    SceneRequestListener::processMessages();

    // Read only now because the pending mission and the scene requests above may have replaced or
    // removed the client; a pointer taken at the top of the frame could be stale.
    GameData* sceneGameData = client ? client->getGameData() : nullptr;

    // The editor animates too: the planet screen it opens slides its overview panels.
    ++guiAnimationFrames;
    if (guiAnimationFrames > 5) {
        GuiAnimator::getSingleton()->update(dt);
        if (!editor)
            TutorialHighlight::getSingleton()->update(dt);
    }
    if (inputManager)
        inputManager->update();
    // Dead objects leave the scene before the controller and the scene itself are updated in this
    // frame.
    if (currentScene)
        currentScene->removeDeadObjects();
    if (currentController)
        currentController->update(dt, sceneGameData);
    if (currentScene)
        currentScene->update(dt, sceneGameData);
    ScreenManager::getSingleton()->updateScreens(dt);
    if (GuiManager* gui = GuiManager::getSingletonPtr())
        gui->update(dt);
    if (videoManager)
        videoManager->update();
    updateVideo();

    runFrameListeners(dt);
    FleetSpawnManager::getSingleton()->update(dt);
    inFrame = false;
    runPendingMissionNow();

    // Adds up the capped step, so at 0.05 s per frame the callbacks run about every 41st update.
    // With frames of 0.5 s it takes roughly 20 updates, which is about ten seconds of real time.
    steamCallbackTime += dt;
    if (steamCallbackTime > 2.0f) {
        SteamLayer::runCallbacks();
        steamCallbackTime = 0.0f;
    }
    return !quitRequested;
}

// Since the walk uses a copy, a listener removed by another one still gets this frame's call. Its
// object must therefore stay alive until the walk is over, and one added during the walk is first
// called in the next frame.
void VardaneApp::runFrameListeners(float dt)
{
    GameData* data = editorMode() ? getServerGameData() : (client ? client->getGameData() : nullptr);
    // A listener may add or remove listeners while it runs: walk a copy.
    const std::vector<AppFrameListener*> snapshot(frameListeners.begin(), frameListeners.end());
    for (AppFrameListener* listener : snapshot)
        listener->frameUpdate(dt, data);
}

void VardaneApp::addFrameListener(AppFrameListener* listener)
{
    if (listener)
        frameListeners.push_back(listener);
}

// Erases the first match only. Adding does not check for duplicates, so a listener added twice is
// called twice per frame and needs two removals.
void VardaneApp::removeFrameListener(AppFrameListener* listener)
{
    auto it = std::find(frameListeners.begin(), frameListeners.end(), listener);
    if (it != frameListeners.end())
        frameListeners.erase(it);
}

int64_t VardaneApp::getHostToken() const { return server ? server->getHostToken() : 0; }

// In the editor there is neither server nor client, so this and getClientGameData both return the
// data of the editor screen, or null while that screen does not exist.
GameData* VardaneApp::getServerGameData() const
{
    if (editorMode()) {
        Editor* editor = Editor::findScreen();
        return editor ? editor->getGameData() : nullptr;
    }
    return server ? server->getGameData() : nullptr;
}

GameData* VardaneApp::getClientGameData() const
{
    if (editorMode()) {
        Editor* editor = Editor::findScreen();
        return editor ? editor->getGameData() : nullptr;
    }
    return client ? client->getGameData() : nullptr;
}

// The editor has no client to name a faction, so the ids are tried from 0 up and the first with
// playerType 0 wins. The search ends at the first missing id: with ids 0, 1 and 3, faction 3 is
// never looked at.
Faction* VardaneApp::getLocalFaction() const
{
    if (editorMode()) {
        GameData* data = getClientGameData();
        if (!data)
            return nullptr;
        for (int id = 0;; ++id) {
            Faction* faction = data->getFaction(id);
            if (!faction)
                return nullptr;
            if (faction->playerType == 0)
                return faction;
        }
    }
    if (!client || !client->getGameData())
        return nullptr;
    return client->getGameData()->getFaction(client->getFactionId());
}

int VardaneApp::getClientId() const
{
    return client ? client->getClientId() : -1;
}

int VardaneApp::getClientPhase() const
{
    return client ? client->mPhase : -1;
}

bool VardaneApp::playMissionVideo(const std::string& name, const std::string& audio, int fadeOut, int musicId)
{
    return playVideo(name, audio, fadeOut, musicId);
}

Loader* VardaneApp::createLoader()
{
    return new Loader(this);
}

Scene* VardaneApp::createMainMenuScene()
{
    return new MainMenuScene(root);
}

// The destructor calls this as well, so pointers deleted here are set to null for a second pass to
// skip. Listeners and receivers are unhooked first, then the objects they point to are deleted.
void VardaneApp::shutdown()
{
    if (textReport) {
        removeFrameListener(textReport.get());
        textReport.reset();
    }
    if (subtitles) {
        subtitles->destroyPanel();
        delete subtitles;
        subtitles = nullptr;
    }
    destroyManagers();
    // The dispatcher is a member and outlives the audio system, so the receiver has to be taken
    // out while the audio system can still name it.
    if (audioSystem && audioSystem->getCommandReceiver())
        audioDispatcher.removeReceiver(audioSystem->getCommandReceiver());
    musicDispatcher.removeReceiver(getMusicManagerReceiver());
    speechDispatcher.removeReceiver(getSpeechManagerReceiver());
    if (currentController) {
        // Neither the input dispatchers nor the client may keep pointing at a controller about to go.
        removeControllerListeners();
        currentController->setActive(false);
        currentController->detachScene();
        // Only a battle view has this link between controller and client. It must be cut before
        // destroyOwnedObjects deletes both ends.
        if (client && currentScene && currentScene->getViewType() == BATTLE)
            currentController->getBattleSender().removeReceiver(&client->getBattleReceiver());
    }
    // The hook must not outlive the scene manager it listens on.
    detachGuiHook();
    destroyOwnedObjects();
    ParticleLayerSystem::installFrameCheck(nullptr);
    if (steamRunning) {
        SteamLayer::shutdown();
        steamRunning = false;
    }
    delete playerProfile;
    playerProfile = nullptr;
    // The base class goes last, because scenes such as the main menu are built on the engine root
    // and must be deleted while it still exists.
    Application::shutdown();
}

void VardaneApp::destroyOwnedObjects()
{
    // A controller whose scene is kept off screen (the galaxy map) still holds its queries: they go first.
    for (auto& entry : sceneControllers)
        if (entry.second)
            entry.second->detachScene();
    // The kept galaxy map may be the scene on screen: delete it once.
    if (galaxyMapScene != currentScene)
        delete galaxyMapScene;
    galaxyMapScene = nullptr;
    delete currentScene;
    currentScene = nullptr;
    // Each key other than BATTLE is taken as the owner of its controller. Storing one controller
    // under two such keys would delete it twice.
    for (auto& entry : sceneControllers) {
        // The battle view is driven by the star-system controller, which is deleted under its own key.
        if (entry.first != BATTLE)
            delete entry.second;
    }
    sceneControllers.clear();
    currentController = nullptr;
    delete menuGameData;
    menuGameData = nullptr;
    for (RaceData* race : raceData)
        delete race;
    raceData.clear();
    // Clears the lent pointer only while it is still this object's; an appearance made active by
    // someone else stays.
    if (PlanetAppearance::getActive() == planetAppearance)
        PlanetAppearance::setActive(nullptr);
    delete planetAppearance;
    planetAppearance = nullptr;
    // Still set only when the program ends during loading, since runLoadingStep deletes a finished
    // loader and clears the pointer.
    delete loader;
    loader = nullptr;
    delete client;
    client = nullptr;
    delete server;
    server = nullptr;
}

// shutdown calls this before destroyOwnedObjects, so the viewport hook and the video clip are gone
// by the time the scenes are deleted.
void VardaneApp::destroyManagers()
{
    FleetSpawnManager::destroySingleton();
    ResourceGroupLoader::destroyInstance();
    destroyUnitAliasRegistry();
    SpeechCommandTable::destroySingleton();
    // The unit alias assigner comes with the call signs; its routine joins here.
    BulletPool::destroySingleton();
    StatisticsManager::destroySingleton();
    // The clip plays through the manager: it goes first.
    Scene::setViewportHook(nullptr);
    if (videoManager) {
        videoManager->destroyClip(videoClip);
        videoClip = nullptr;
        videoManager = nullptr;
    }
    VideoManager::destroySingleton();
    MissionManager::destroySingleton();
    TutorialHighlight::destroySingleton();
}

void VardaneApp::unloadRaceModels()
{
    for (const char* group : kRaceModelGroups)
        unloadResourceGroup(group);
}

// Does nothing without a resource manager. The true argument limits the unload to reloadable
// resources, so manually created ones without a loader keep their data. Only OGRE's own exceptions
// are caught; others pass on to the caller.
void VardaneApp::unloadResourceGroup(const std::string& group)
{
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!groups)
        return;
    try {
        groups->unloadResourceGroup(group, true);
    } catch (const Ogre::Exception& error) {
        // A group missing from resources.cfg must not end a running match.
        writeLog("VardaneApp - could not unload resource group " + group + ": " + error.getDescription(),
                 "logGui.txt");
    }
}

void VardaneApp::releaseGameData()
{
    if (registry) {
        for (const ReleasedCategory& category : kGameDataCategories)
            registry->releaseCategory(category.name, category.deleteRecords);
    }
    // The class name in front is essential: a plain call would dispatch to the override below,
    // which calls releaseGameData again, and the two would recurse without end.
    Application::shutdownSteamAndLanguage();
}

// Puts the release of the game data in front of the base class's own step, which releaseGameData
// then calls. Without a registry only the base step is left.
void VardaneApp::shutdownSteamAndLanguage()
{
    releaseGameData();
}
