#pragma once
// The one application object: owns the client and the server of a match, the audio system, the scene
// controllers and the current 3-D scene, the video manager and subtitles, the player profile and the
// loading machine, and runs the program's per-frame update. Created on first use; never destroyed at a
// normal quit (the engine host ends the process).
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/EventSource.h"
#include "core/GameStartParameters.h"
#include "core/KeyEventListener.h"
#include "core/MessageDispatcher.h"
#include "core/SceneRequestListener.h"
#include "app/Application.h"
#include "client/ClientHost.h"
#include "frontend/GameStartReceiver.h"
#include "missions/MissionHost.h"
#include "app/MissionSpeechRelay.h"
#include "missions/hud/MissionHud.h"
#include "screens/ScreenHost.h"
#include "network/SessionObserver.h"

class AppFrameListener;
class AudioSystem;
class Client;
class Faction;
class GameData;
class GuiManager;
class GuiTextReportService;
class Loader;
class PlanetAppearance;
class PlayerProfile;
class RaceData;
class Scene;
class SceneController;
class Server;
class ServerBase;
class SubTitles;
class ValueMessage;
class VideoClip;
class VideoManager;

class VardaneApp : public Application,
                   public SceneRequestListener,
                   public EventSource,
                   public KeyEventListener,
                   public SessionObserver,
                   public ClientHost,
                   public ScreenHost,
                   public MissionHost,
                   public GameStartReceiver {
public:
    static VardaneApp* getSingleton();

    VardaneApp();
    ~VardaneApp() override;

    bool init() override;
    void shutdown() override;
    bool update(float dt) override;

    bool initFonts() override;
    bool initOverlay() override;
    bool initSound() override;
    void shutdownFonts() override;
    void shutdownOverlay() override;
    void shutdownSound() override;
    virtual bool loadPlanetAppearance();
    void loadMissionTranslations();

    // A full-screen video with voice-over; fade time in ms (-1: no fade), theme -1 for no cut-scene music.
    // False when the file cannot be opened (no clip is left and no message is sent).
    bool playVideo(const std::string& file, const std::string& voiceOverKey, int fadeTime, int theme);
    // Fades the video through its texture unit's alpha (0 to 1).
    virtual void setVideoAlpha(float alpha);
    VideoClip* getVideoClip() const { return videoClip; }

    // Creates and starts the server: from the savegame when it reads, else a new game. False when the
    // savegame cannot be read (without campaign and scenario) or the server does not start.
    bool createServer(const std::string& savegame, bool multiplayer, uint16_t port, bool lan,
                      const std::string& campaign, const std::string& scenario,
                      const std::string& password = std::string()) override;
    // Creates the client (replacing an earlier one), connects it and connects it with the screens.
    void startGame(const GameStartParameters& parameters) override;
    // A single-player start from a savegame; a running match first returns to the main menu.
    void loadGame(const std::string& savegame) override;
    // Editor: written at once; in a match the server is asked (message 183); without a client nothing.
    void saveGame(const std::string& name) override;
    void pause() override;
    void resume() override;
    void reloadGui() override;
    void requestMissionStart() override { missionStartStep = 0; }
    int getMissionStartStep() const { return missionStartStep; }
    void requestReturnToMainMenu() override { returnToMainMenuRequested = true; }
    void destroyClient();
    void destroyServer() override;
    // What the screens ask of the application besides the match start.
    void quit() override { Application::quit(); }
    void saveUserProfile() override;
    ApplicationSettings* getApplicationSettings() override { return settings; }
    void saveApplicationSettings() override;
    void changeScene(const ValueMessage& message) override { onSceneChange(message); }
    MessageReceiver* getSceneRequestReceiver() override { return static_cast<SceneRequestListener*>(this); }
    const GameStartParameters* getStartParameters() const override { return &startParameters; }
    GameCreationParameters* getServerGameCreationParameters() const override;
    void connectClientToScreens();
    void disconnectClientFromScreens();
    bool isReturnToMainMenuRequested() const { return returnToMainMenuRequested; }

    // What the client asks of the application. The pending mission start is the return to the menus:
    // at once, or, when asked from inside the frame (the client's own handlers), right after the step
    // that asked, so the client is never deleted under its own handler.
    void startPendingMission() override;
    void requestPendingMissionStart() override { returnToMainMenuRequested = true; }
    void quitApplication() override { quit(); }
    Scene* getGalaxyMapScene() const override { return galaxyMapScene; }

    // Brings the GUI look in line with the profile's race; the sound bank is selected on every call.
    void changeGuiRace() override;
    // Unloads the race model groups (reloadable resources only) when a battle view is left.
    void unloadRaceModels();
    // Releases the registry's categories in dependency order, then the settings and the registry itself.
    void releaseGameData();

    GameData* getServerGameData() const override;
    GameData* getClientGameData() const override;
    Faction* getLocalFaction() const override;
    // The mission host's view of the client and the video playback.
    int getClientId() const override;
    int getClientPhase() const override;
    bool playMissionVideo(const std::string& name, const std::string& audio, int fadeOut, int musicId) override;
    // The mission host's view side: the scene, the selection, the camera, the music and the profile.
    int getCurrentSceneType() const override;
    void showWaypoints() override;
    void removeUnitVisual(int32_t unitId) override;
    MessageReceiver* getUnitCommandReceiver() const override;
    void createUnitVisualIfSceneShown(SpaceUnit* unit) override;
    bool startUnitExplosion(const SpaceUnit& unit, const std::string& templateId, const Ogre::Vector3& offset) override;
    std::vector<int32_t> getSelectedUnitIds() const override;
    bool setCameraPositionAndLookAt(const Ogre::Vector3& position, const Ogre::Vector3& point) override;
    void triggerMusic(int32_t themeId, float intensity, bool holdIntensity) override;
    MessageReceiver* getTechnologyReceiver() const override;
    void writePlayerProfile() override;
    void speakStorylineSentence(const std::string& content, const std::string& signal, int32_t signalMode,
                                float pan) override;
    void stopAllSpeech() override;
    void addSpeechListener(MissionSpeechListener* listener) override { missionSpeech.add(listener); }
    void removeSpeechListener(MissionSpeechListener* listener) override { missionSpeech.remove(listener); }
    void addKeyListener(MessageReceiver* listener) override;
    MessageDispatcher* getCameraDispatcher() const override;
    void setUnitSpeaking(int32_t unitId, bool speaking) override;
    void removeKeyListener(MessageReceiver* listener) override;
    // The unspoken storyline sentences (no speech manager) whose reading time is over count as finished.
    void tickMissionSpeech() { missionSpeech.tick(); }
    // The client's proxy of the server, null without a client.
    ServerBase* getServerInterface() const override;
    int32_t getCurrentBattleId() const override;
    void resumeBattle(int32_t battleId) override;
    std::pair<int, int> getWindowSize() const override;
    void setControllerListeners(bool attached) override;
    void attachViewInput(MouseEventListener* mouse, KeyEventListener* keys, bool attached) override;
    // The planet screen's close-up of a star-system scene; none for other scenes.
    std::unique_ptr<PlanetManagementView> createPlanetManagementView(Scene* scene,
                                                                     PlanetManagementControl* screen) override;

    void addFrameListener(AppFrameListener* listener) override;
    void removeFrameListener(AppFrameListener* listener) override;

    MessageDispatcher speechDispatcher;
    MessageDispatcher musicDispatcher;
    MessageDispatcher audioDispatcher;
    MessageDispatcher soundDispatcher;

    Client* getClient() const { return client; }
    Server* getServer() const { return server; }
    // The token of the server this process hosts (0 without one): its own client proves it is the host.
    int64_t getHostToken() const override;
    Scene* getCurrentScene() const override { return currentScene; }
    // The client's battle pause and resume: the flag, and the battle scene's objects paused or running.
    void onBattlePaused(GameStartParameters& parameters) override;
    void onBattleResumed(GameStartParameters& parameters) override;
    bool isBattlePaused() const { return battlePaused; }
    SceneController* getCurrentController() const override { return currentController; }
    AudioSystem* getAudioSystem() const override { return audioSystem; }
    PlayerProfile* getPlayerProfile() const override { return playerProfile; }
    Loader* getLoader() const { return loader; }
    bool isLoadingDone() const { return loadingDone; }
    const std::vector<RaceData*>& getRaceData() const { return raceData; }
    const std::vector<RaceData*>* getRaceDataList() const override { return &raceData; }
    // The loader stores the controller of each view; one controller may serve two views.
    void setSceneController(int view, SceneController* controller) { sceneControllers[view] = controller; }
    // The current controller's key listener on the input manager, once.
    void registerControllerKeyListener();
    // The controller of a view type (the battle-view controller is that of BATTLE), or null.
    SceneController* getSceneController(int view) const override { return findSceneController(view); }

    // Set, the statistics manager keeps no Steam statistics even when Steam runs; clear from construction.
    bool steamStatsDisabled = false;

protected:
    // Scene requests (the application's own queue and direct calls).
    void onSceneChange(const ValueMessage& message) override;
    void prepareMatchScreens(const GameMessage& message) override;

    // The release of ESC skips a playing video; nothing else is consumed.
    bool keyUp(GameMessage& message) override;
    // The video part of the update: fade, end, subtitles.
    void updateVideo();
    // A running video moves onto the viewport of each new scene and off a viewport that goes.
    void installVideoViewportHook();

    // Match start and return to the main menu, carried out by the next update.
    virtual void returnToMainMenu();
    virtual void advanceMissionStart();
    void hideMainMenuForMission();
    void startCampaignMission();
    void closeIngameScreens();
    void restoreMainMenuScreen();
    void releaseGalaxyMap();
    void endMission();
    void resumeMenuAudio();

    // Factories the update and the scene change use; tests put recording objects in their place.
    virtual Loader* createLoader();
    virtual Scene* createMainMenuScene();
    // The outside work of a match start; tests replace it.
    virtual GameData* readSavegame(const std::string& savegame);
    virtual int startServer(const std::string& password);
    void showMessage(const std::string& text) override;
    virtual Client* createClient();
    virtual bool connectClient(const std::string& host, uint16_t port, const std::string& password);
    // The galaxy-map and star-system views.
    virtual Scene* createGalaxyMapScene(GameData* data);
    virtual Scene* createStarsystemScene(int starsystem, GameData* data, bool battle);
    // The engine's unload of one resource group; a group the engine does not know is logged and skipped.
    virtual void unloadResourceGroup(const std::string& group);
    // The engine's load of one resource group; a group the engine does not know is logged and skipped.
    virtual void loadResourceGroup(const std::string& group);
    // The GUI manager's file load and text-model refresh of a race look; tests record them.
    virtual bool loadGuiLookFile(const std::string& file);
    virtual void reapplyTextModels();
    // The GUI manager's show and hide of an overlay or element; tests record them.
    virtual void hideGui(const std::string& name);
    virtual void showGui(const std::string& name);
    // Unloads and rebuilds the whole GUI from its loaded files.
    virtual void unloadGui();
    // The editor's savegame writer.
    bool writeEditorSavegame(const std::string& name) override;

    void shutdownSteamAndLanguage() override;

    bool loadingStarted = false;
    GuiManager* guiManager = nullptr;
    // The mission code's access to the GUI, installed on the mission manager while the GUI lives.
    std::unique_ptr<MissionHud> missionHud;
    MissionSpeechRelay missionSpeech;
    Server* server = nullptr;
    Client* client = nullptr;
    GameStartParameters startParameters;
    AudioSystem* audioSystem = nullptr;
    PlayerProfile* playerProfile = nullptr;
    Scene* currentScene = nullptr;
    bool battlePaused = false;
    Scene* galaxyMapScene = nullptr;
    PlanetAppearance* planetAppearance = nullptr;
    Loader* loader = nullptr;
    bool loadingDone = false;
    std::vector<RaceData*> raceData;
    SceneController* currentController = nullptr;
    std::unordered_map<int, SceneController*> sceneControllers;
    VideoManager* videoManager = nullptr;
    VideoClip* videoClip = nullptr;
    SubTitles* subtitles = nullptr;
    std::list<AppFrameListener*> frameListeners;
    // The "guitextreport" switch's answerer, a frame listener while the game runs.
    std::unique_ptr<GuiTextReportService> textReport;
    int videoFadeTime = -1;
    GameData* menuGameData = nullptr;
    bool returnToMainMenuRequested = false;
    int missionStartStep = -1;
    // Inside the update's steps a pending mission start waits for the end of the step that asked.
    bool inFrame = false;
    bool pendingMissionNow = false;
    float steamCallbackTime = 0.0f;
    // Counts updates after loading; GUI animations start on the sixth.
    int guiAnimationFrames = 0;

    // A mission start or return to the main menu that waited for the end of the step that asked for it.
    void runPendingMissionNow();

private:
    void runLoadingStep();
    // The end steps of a video; leaving for the main menu skips finishing the video goal.
    void endVideo(bool finishGoal = true);
    void restoreAudioAfterVideo(bool leaveAtOnce);
    // A star-system or battle request needs that star system in the client's game data.
    bool acceptSceneRequest(int view, int starsystem) const;
    void takeDownScene(int old, int view);
    void buildScene(int view, int starsystem);
    void useController(int view);
    void runFrameListeners(float dt);
    SceneController* findSceneController(int view) const;
    // The port the server listens on (0 while it has no network front end).
    uint16_t serverPort() const;
    void linkControllers(bool connect);
    void addControllerListeners();
    void removeControllerListeners();
    void destroyOwnedObjects();
    void destroyManagers();
};

// True while Steam was started successfully by the application; read before any Steam statistics call.
extern bool steamRunning;
