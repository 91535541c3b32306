/*
 * Subclasses of the application's collaborators override the calls an update makes and append a
 * step name to one static list, so the order of calls across unrelated objects can be compared as
 * plain strings. TestApp puts them in place through the protected members and factory methods it
 * inherits, so the control flow under test stays that of VardaneApp while scenes and loader are
 * fakes. The list lives as long as the process, so a test clears it before the part it wants to
 * compare. Viewport calls go to a second list with its own clearing, which keeps them out of exact
 * comparisons of the trace.
 */
#pragma once
// Recording neighbours of the application's update: each writes what it was called with into one trace,
// so a test can read the order and the time each step received.
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/video/VideoManager.h"
#include "core/AppFrameListener.h"
#include "core/StartupOptions.h"
#include "app/InputManager.h"
#include "app/Loader.h"
#include "app/VardaneApp.h"
#include "gamedata/GameData.h"
#include "gui/GuiAnimator.h"
#include "gui/GuiManager.h"
#include "gui/ScreenManager.h"
#include "missions/MissionManager.h"
#include "client/Client.h"
#include "network/Server.h"
#include "scene/Scene.h"
#include "scene/SceneController.h"
#include "core/SceneType.h"
#include "ships/FleetSpawnManager.h"

struct Call {
    std::string step;
    float dt;
    // Kept for comparing identity. The call owns nothing, so the pointer may dangle once the
    // client that held the data is deleted.
    const GameData* data;
};

// A static inside an inline function is one object for the whole program, so every test file that
// includes this header shares the same list.
inline std::vector<Call>& trace()
{
    static std::vector<Call> calls;
    return calls;
}

// A step that was handed no time is stored with -1 and a step without data with null, so "no time
// received" can be told from a time of 0.
inline void record(const std::string& step, float dt = -1.0f, const GameData* data = nullptr)
{
    trace().push_back({step, dt, data});
}

// Returns a copy of the names without time and data, so a result in hand does not change when more
// steps are recorded.
inline std::vector<std::string> steps()
{
    std::vector<std::string> names;
    for (const Call& call : trace())
        names.push_back(call.step);
    return names;
}

struct RecordingLoader : Loader {
    RecordingLoader(VardaneApp* app, int stepsToEnd) : Loader(app), stepsToEnd(stepsToEnd) {}
    bool step() override
    {
        record("loader.step");
        // Counting from zero, a limit of 3 answers false, false, true, and a limit of 1 ends at
        // the first call. The comparison is >= so that further calls go on reporting the end.
        return ++stepIndex >= stepsToEnd;
    }
    int stepsToEnd;
};

// Takes the match it is given: the client's proxy owns its match as in a game, and deletes it with the client.
struct RecordingClient : Client {
    explicit RecordingClient(GameData* data) : Client(L"Player") { getRemoteServer()->setGameData(data); }
    void update(float dt) override { record("client", dt); }
};

struct RecordingServer : Server {
    void update(float dt) override { record("server", dt); }
};

struct RecordingAudio : AudioSystem {
    RecordingAudio() : AudioSystem("en_US", AudioSystemSetup::silent()) {}
    void tick() override { record("audio"); }
};

struct RecordingMissions : MissionManager {
    void update(float dt) override { record("missions", dt); }
};

struct RecordingAnimator : GuiAnimator {
    void update(float dt) override { record("animations", dt); }
};

struct RecordingInput : InputManager {
    void update() override { record("input"); }
};

// The viewport calls of the recording scenes, kept apart from the trace.
inline std::vector<std::string>& viewportCalls()
{
    // Clearing the trace leaves this list alone; a test that compares it has to clear it as well.
    static std::vector<std::string> calls;
    return calls;
}

struct RecordingScene : Scene {
    // The default view matters: createMainMenuScene relies on it, and the tests expect such a
    // scene to report IDLE.
    explicit RecordingScene(int view = 0) : Scene(nullptr, nullptr, view) {}
    Ogre::Camera* createCamera() override { return nullptr; }
    // The view can still be asked for here because the Scene part is destroyed after this body has
    // run.
    ~RecordingScene() override { record("scene.delete " + sceneTypeToString(getViewType())); }
    void removeDeadObjects() override { record("scene.removeDead"); }
    void update(float dt, GameData* data) override { record("scene", dt, data); }
    void createViewport(int z, float left, float top, float width, float height) override
    {
        // std::to_string writes floats with six decimals, so a full-screen viewport at depth 0
        // reads "create GALAXY_MAP 0 0.000000 0.000000 1.000000 1.000000". Expected strings have
        // to be spelled that way.
        viewportCalls().push_back("create " + sceneTypeToString(getViewType()) + " " + std::to_string(z) + " " +
                                  std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(width) +
                                  " " + std::to_string(height));
    }
    void removeViewport() override { viewportCalls().push_back("remove " + sceneTypeToString(getViewType())); }
};

struct RecordingController : SceneController {
    void update(float dt, GameData* data) override { record("controller", dt, data); }
};

struct RecordingScreens : ScreenManager {
    void updateScreens(float dt) override { record("screens", dt); }
};

struct RecordingGui : GuiManager {
    void update(float dt) override { record("gui", dt); }
};

struct RecordingVideo : VideoManager {
    void update() override { record("video"); }
};

struct RecordingSpawner : FleetSpawnManager {
    void update(float dt) override { record("fleetSpawning", dt); }
};

struct RecordingFrameListener : AppFrameListener {
    explicit RecordingFrameListener(std::string name) : name(std::move(name)) {}
    void frameUpdate(float dt, GameData* data) override { record(name, dt, data); }
    std::string name;
};

// The application with its neighbours replaced by recording ones; loading ends after `loaderSteps` steps.
class TestApp : public VardaneApp {
public:
    explicit TestApp(int loaderSteps = 1) : loaderSteps(loaderSteps) {}

    // Assigns the pointers without deleting earlier values, so call it once, on an application
    // that has none of these set.
    void installNeighbours(GameData* clientData)
    {
        client = new RecordingClient(clientData);
        server = new RecordingServer();
        audioSystem = new RecordingAudio();
        inputManager = new RecordingInput();
        currentScene = new RecordingScene();
        controller = new RecordingController();
        // The same controller is both the entry for view 0 and the current one, so an update
        // reaches it without a scene change first.
        sceneControllers[0] = controller;
        currentController = controller;
        videoManager = new RecordingVideo();
    }
    // This body runs before the base class's destructor, which then finds both pointers null. An
    // input manager that a test lends from its stack must be taken back before this point, or it
    // would be deleted here.
    ~TestApp() override
    {
        delete inputManager;
        inputManager = nullptr;
        delete videoManager;
        videoManager = nullptr;
    }
    // The queued receiver through which scene requests reach the application.
    SceneRequestListener* sceneRequests() { return this; }
    void removeClient()
    {
        delete client;
        client = nullptr;
    }
    int loaderSteps;
    RecordingController* controller = nullptr;

protected:
    Scene* createMainMenuScene() override
    {
        record("mainMenuScene.create");
        return new RecordingScene();
    }
    Scene* createGalaxyMapScene(GameData*) override
    {
        record("galaxyMapScene.create");
        return new RecordingScene(GALAXY_MAP);
    }
    Scene* createStarsystemScene(int, GameData* data, bool battle) override
    {
        // The time is passed as -1 just to reach the data argument; tests read that pointer to see
        // which game data the scene was built from.
        record(battle ? "battleScene.create" : "starsystemScene.create", -1.0f, data);
        return new RecordingScene(battle ? BATTLE : STARSYSTEM);
    }
    // Records the group without touching any resources, so the tests need no resource groups to
    // exist.
    void unloadResourceGroup(const std::string& group) override { record("unload " + group); }
    Loader* createLoader() override
    {
        record("loader.create");
        // The step count is read when the loader is made, so a change to loaderSteps takes effect
        // with the next loader.
        return new RecordingLoader(this, loaderSteps);
    }
};
