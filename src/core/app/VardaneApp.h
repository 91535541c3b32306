#pragma once
// The one application object: owns the client and the server of a match, the audio system, the scene
// controllers and the current 3-D scene, the video manager and subtitles, the player profile and the
// loading machine, and runs the program's per-frame update. Created on first use; never destroyed at a
// normal quit (the engine host ends the process).
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/EventSource.h"
#include "core/GameStartParameters.h"
#include "core/KeyEventListener.h"
#include "core/MessageDispatcher.h"
#include "core/SceneRequestListener.h"
#include "core/app/Application.h"

class AppFrameListener;
class AudioSystem;
class Client;
class Faction;
class GameData;
class GuiManager;
class Loader;
class PlanetAppearance;
class PlayerProfile;
class RaceData;
class Scene;
class SceneController;
class Server;
class SubTitles;
class ValueMessage;
class VideoManager;

class VardaneApp : public Application, public SceneRequestListener, public EventSource, public KeyEventListener {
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

    // Unloads the race model groups (reloadable resources only) when a battle view is left.
    void unloadRaceModels();
    // Releases the registry's categories in dependency order, then the settings and the registry itself.
    void releaseGameData();

    GameData* getServerGameData() const;
    GameData* getClientGameData() const;
    Faction* getLocalFaction() const;

    void addFrameListener(AppFrameListener* listener);
    void removeFrameListener(AppFrameListener* listener);

    MessageDispatcher speechDispatcher;
    MessageDispatcher musicDispatcher;
    MessageDispatcher audioDispatcher;
    MessageDispatcher soundDispatcher;

    Client* getClient() const { return client; }
    Server* getServer() const { return server; }
    Scene* getCurrentScene() const { return currentScene; }
    SceneController* getCurrentController() const { return currentController; }
    AudioSystem* getAudioSystem() const { return audioSystem; }
    PlayerProfile* getPlayerProfile() const { return playerProfile; }
    Loader* getLoader() const { return loader; }
    bool isLoadingDone() const { return loadingDone; }
    const std::vector<RaceData*>& getRaceData() const { return raceData; }

protected:
    // Scene requests (the application's own queue and direct calls).
    void onSceneChange(const ValueMessage& message) override;
    void prepareMatchScreens(const GameMessage& message) override;

    // The release of ESC skips a playing video; nothing else is consumed.
    bool keyUp(GameMessage& message) override;

    // Match start and return to the main menu, carried out by the next update.
    virtual void returnToMainMenu();
    virtual void advanceMissionStart();

    // Factories the update and the scene change use; tests put recording objects in their place.
    virtual Loader* createLoader();
    virtual Scene* createMainMenuScene();
    // The engine's unload of one resource group; a group the engine does not know is logged and skipped.
    virtual void unloadResourceGroup(const std::string& group);

    void shutdownSteamAndLanguage() override;

    bool loadingStarted = false;
    GuiManager* guiManager = nullptr;
    Server* server = nullptr;
    Client* client = nullptr;
    GameStartParameters startParameters;
    AudioSystem* audioSystem = nullptr;
    PlayerProfile* playerProfile = nullptr;
    Scene* currentScene = nullptr;
    Scene* galaxyMapScene = nullptr;
    PlanetAppearance* planetAppearance = nullptr;
    Loader* loader = nullptr;
    bool loadingDone = false;
    std::vector<RaceData*> raceData;
    SceneController* currentController = nullptr;
    std::unordered_map<int, SceneController*> sceneControllers;
    VideoManager* videoManager = nullptr;
    void* videoClip = nullptr;
    SubTitles* subtitles = nullptr;
    std::list<AppFrameListener*> frameListeners;
    int videoFadeTime = -1;
    GameData* menuGameData = nullptr;
    bool returnToMainMenuRequested = false;
    int missionStartStep = -1;
    float steamCallbackTime = 0.0f;
    // Counts updates after loading; GUI animations start on the sixth.
    int guiAnimationFrames = 0;

private:
    void runLoadingStep();
    void runFrameListeners(float dt);
    void destroyOwnedObjects();
    void destroyManagers();
};

// True while Steam was started successfully by the application; read before any Steam statistics call.
extern bool steamRunning;
