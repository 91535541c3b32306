// The end of a match: the 22 steps of the return to the main menu in their order, a load during a match,
// the two-frame campaign mission start, saving, pause and resume, the GUI reload and the match screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MatchScreenRig.h"
#include "audio/AudioSystemMessage.h"
#include "audio/MusicMessage.h"
#include "audio/SpeechMessage.h"
#include "core/Globals.h"
#include "core/KeyMessage.h"
#include "core/PlayerProfile.h"
#include "core/ValueMessage.h"
#include "frontend/CampaignControl.h"
#include "gui/ActionEvent.h"
#include "gui/ContentPane.h"
#include "missions/Campaign.h"
#include "missions/Mission.h"
#include "network/ServerNetwork.h"
#include "ships/SpaceshipLayout.h"

namespace {

// Pause, resume and the GUI hooks are recorded and go no further, but detaching also runs the real
// code, because the controller must really let go of a scene that is about to be deleted.
struct NamedController : SceneController {
    explicit NamedController(std::string name) : name(std::move(name)) {}
    void detachScene() override
    {
        record("detach " + name);
        SceneController::detachScene();
    }
    void pause() override { record("pause " + name); }
    void resume() override { record("resume " + name); }
    void releaseGui() override { record("releaseGui " + name); }
    void restoreGui() override { record("restoreGui " + name); }
    std::string name;
};

struct ClearingSpawner : FleetSpawnManager {
    void clear() override { record("fleetSpawn.clear"); }
};

// The sending methods do nothing and write nothing, so dropping the remote clients is the one
// network call that shows up in the trace.
struct DroppingNetwork : ServerNetwork {
    void receivePackets() override {}
    void sendSpaceUnit(int32_t, const SpaceUnit&) override {}
    void sendRemoveSpaceUnit(int32_t, bool) override {}
    void sendRoundTimer(int32_t) override {}
    void sendReadyState(int32_t, bool) override {}
    void sendFactionLost(int32_t) override {}
    void sendFactionWon(int32_t) override {}
    void dropRemoteClients() override { record("dropRemoteClients"); }
};

struct DyingServer : Server {
    // A derived destructor's body runs before the base class's, so "server.delete" stands in front
    // of whatever the server's own teardown records.
    ~DyingServer() override { record("server.delete"); }
};

struct DyingClient : Client {
    DyingClient() : Client(L"Player") {}
    ~DyingClient() override { record("client.delete"); }
};

struct DyingMission : Mission {
    ~DyingMission() override { record("mission.delete"); }
};

struct ClipVideo : VideoManager {
    void destroyClip(VideoClip* clip) override
    {
        record("video.destroyClip");
        // The real destruction has to follow, since a test checks afterwards that the application
        // holds no clip.
        VideoManager::destroyClip(clip);
    }
};

// Writes each message it gets with its kind and channel.
struct Listener : MessageReceiver {
    explicit Listener(std::string name) : name(std::move(name)) {}
    bool handleMessage(GameMessage& message) override
    {
        // Each entry starts with the listener's name and the channel; the casts then add the
        // fields of the kinds they recognise. A MusicMessage on channel 8 with intensity 1 becomes
        // "music 8 intensity 1.000000", and a message of another kind keeps just name and channel.
        std::string entry = name + " " + std::to_string(message.channel);
        if (auto* music = dynamic_cast<MusicMessage*>(&message))
            entry += " intensity " + std::to_string(music->intensity);
        if (auto* speech = dynamic_cast<SpeechMessage*>(&message))
            entry += " race " + speech->race;
        if (auto* audio = dynamic_cast<AudioSystemMessage*>(&message))
            entry += " value " + std::to_string(audio->value) + (audio->flag ? " set" : " clear") + " up " +
                     std::to_string(audio->up.y);
        record(entry);
        return false;
    }
    std::string name;
};

// The order counts: the ordered test expects the screens to be deactivated in exactly this
// sequence.
const char* const kIngame[] = {"IngameMainMenu", "MainBarAndButtons", "StrategyStarsystem", "PlanetManagement",
                               "Empire",         "Diplomacy",         "FleetManager",       "Research"};

class MenuApp : public GuiRecordingApp {
public:
    MenuApp()
    {
        playerProfile = new PlayerProfile();
        inputManager = new RecordingInput();
        videoManager = new ClipVideo();
        // The view constants serve as indices into an array of three, so these three must stay
        // within 0 to 2.
        for (int view : {IDLE, GALAXY_MAP, STARSYSTEM}) {
            controllers[view] = new NamedController(sceneTypeToString(view));
            sceneControllers[view] = controllers[view];
        }
        // A battle has no controller of its own, so its steps carry the name STARSYSTEM.
        sceneControllers[BATTLE] = controllers[STARSYSTEM];
        currentController = controllers[IDLE];
        musicDispatcher.addReceiver(&music, false);
        speechDispatcher.addReceiver(&speech, false);
        audioDispatcher.addReceiver(&audio, false);
    }
    // Sets both ends of the match directly, without the factory methods below, so a test starts
    // with a running match and no "startServer" or "client.create" in its trace.
    void startMatch()
    {
        auto* match = new DyingServer();
        match->setNetwork(new DroppingNetwork());
        server = match;
        client = new DyingClient();
    }
    // Calls the handler directly instead of sending the request through a dispatcher, so the
    // change is complete when this returns. A star system of -1 stands for a view that names none.
    void change(int view, int starsystem = -1)
    {
        ValueMessage message = makeSceneChangeMessage(view, starsystem);
        message.channel = 0;
        onSceneChange(message);
    }
    void runReturn() { returnToMainMenu(); }
    void videosFrom(const std::string& folder) { videoManager->setVideoFolder(folder); }
    void runMissionStep() { advanceMissionStart(); }
    Scene* keptGalaxyMap() const { return galaxyMapScene; }
    bool editorWrites = true;
    // Set to false, readSavegame answers null, which is how a broken savegame is played.
    bool savegameReads = true;
    // The same objects as in sceneControllers, kept with their own type so that tests can compare
    // the current controller with the expected one.
    NamedController* controllers[3] = {};
    Listener music{"music"}, speech{"speech"}, audio{"audio"};

protected:
    GameData* readSavegame(const std::string& name) override
    {
        record("readSavegame " + name);
        return savegameReads ? new GameData("Saved") : nullptr;
    }
    int startServer(const std::string&) override
    {
        record("startServer");
        // No server is started, yet 0 lets the load go on: the loading test finds both a server
        // and a client afterwards.
        return 0;
    }
    void showMessage(const std::string& text) override { record("message " + text); }
    Client* createClient() override
    {
        record("client.create");
        return new DyingClient();
    }
    bool connectClient(const std::string&, uint16_t, const std::string&) override { return true; }
    void unloadGui() override { record("gui.reload"); }
    bool writeEditorSavegame(const std::string& name) override
    {
        record("editorSave " + name);
        return editorWrites;
    }
};

// A test's application is a local of the test body, so it is destroyed before TearDown removes the
// two singletons and before the screen rig goes with the fixture.
class ReturnToMainMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace().clear();
        FleetSpawnManager::replaceSingleton(new ClearingSpawner());
        // A new manager for each test keeps missions, flags and variables of one test out of the
        // next.
        MissionManager::replaceSingleton(new MissionManager());
    }
    void TearDown() override
    {
        FleetSpawnManager::destroySingleton();
        MissionManager::destroySingleton();
        // The options are shared by the whole process; a flag left set by the saving test would
        // send the saves of later tests to the editor.
        StartupOptions::getSingleton()->editor = false;
    }
    ScreenRig screens;
};

// Gives the position of the first entry with that name, or the length of the trace when there is
// none. Comparing with steps().size() therefore tests for absence or presence. A missing step
// counts as later than any recorded one, so "a before b" also holds when b did not happen; where
// that matters, b needs a check of its own.
size_t indexOf(const std::string& step)
{
    const std::vector<std::string> names = steps();
    return static_cast<size_t>(std::find(names.begin(), names.end(), step) - names.begin());
}

TEST_F(ReturnToMainMenu, RunsItsStepsInOrder)
{
    // Every in-game screen and the ship designer start active and the main menu inactive, so that
    // each hide, reset and activation has something to act on.
    for (const char* name : kIngame)
        screens.add(name)->setActive(true);
    screens.add("MainMenu");
    screens.add("ShipDesigner")->setActive(true);
    MenuApp app;
    app.startMatch();
    app.change(GALAXY_MAP);
    MissionManager* missions = MissionManager::getSingleton();
    // Mission, campaign, flag and variables are all given values other than the initial ones, so
    // the checks at the end can tell a reset from a state that was empty all along.
    missions->setMission(new DyingMission());
    missions->enabled = true;
    const Campaign campaign("human");
    missions->currentCampaign = &campaign;
    missions->mBoolVars.emplace_back("met", true);
    missions->mIntVars["kills"] = 3;
    // Moves the id counter away from its start; otherwise the later check for id 0 would hold
    // without any reset.
    raiseSpaceshipLayoutIds(41);
    app.requestReturnToMainMenu();
    // Cleared after the match, the scene change and the request, so the comparison below covers
    // the return alone.
    trace().clear();

    app.runReturn();

    std::vector<std::string> expected = {"hide Mission", "hide GlassPane/LetterBoxTop",
                                         "hide GlassPane/LetterBoxBottom", "fleetSpawn.clear"};
    for (const char* name : kIngame) {
        expected.push_back(std::string("deactivate ") + name);
        // Two of the eight screens are deactivated without being reset, so this loop adds 8
        // deactivations and 6 resets, 14 entries in all.
        if (std::string(name) != "IngameMainMenu" && std::string(name) != "StrategyStarsystem")
            expected.push_back(std::string("reset ") + name);
    }
    // The server's own teardown drops its remote clients once more.
    for (const char* step : {"reset MainMenu", "activate MainMenu", "deactivate ShipDesigner",
                             "unload TEXTURES_SHARED_HUMANS", "unload TEXTURES_SHARED_XOR",
                             "unload TEXTURES_SHARED_ARTHROX", "detach GALAXY_MAP", "scene.delete GALAXY_MAP",
                             "dropRemoteClients", "detach GALAXY_MAP", "mainMenuScene.create", "client.delete",
                             "server.delete", "dropRemoteClients", "mission.delete", "video.destroyClip", "music 8 intensity 1.000000",
                             "speech 5 race humans", "unload MODELS_HUMANS", "unload MODELS_XOR",
                             "unload MODELS_ARTHROX", "unload PARTICLES", "unload MODELS_GENERAL_BATTLE",
                             "audio 9 value 1.000000 clear up 1.000000"})
        expected.push_back(step);
    // The whole trace is compared: 4 opening steps, 14 for the in-game screens and 24 from the
    // list above, 42 together. A step that is added, lost or moved fails here, so a change to the
    // return has to change this list as well.
    EXPECT_EQ(steps(), expected);

    EXPECT_FALSE(app.isReturnToMainMenuRequested());
    EXPECT_EQ(nextSpaceshipLayoutId(), 0) << "layout ids start again";
    EXPECT_EQ(app.getServer(), nullptr);
    EXPECT_EQ(app.getClient(), nullptr);
    EXPECT_EQ(app.keptGalaxyMap(), nullptr);
    EXPECT_EQ(ScreenManager::getSingleton()->getScreen("ShipDesigner"), nullptr) << "removed";
    EXPECT_EQ(MissionManager::getSingleton()->getMission(), nullptr);
    EXPECT_FALSE(missions->enabled);
    EXPECT_EQ(missions->currentCampaign, nullptr);
    EXPECT_TRUE(missions->mBoolVars.empty()) << "the next game starts without this one's variables";
    EXPECT_TRUE(missions->mIntVars.empty());
    ASSERT_NE(app.getCurrentScene(), nullptr);
    EXPECT_EQ(app.getCurrentScene()->getViewType(), IDLE);
    EXPECT_EQ(app.getCurrentController(), app.controllers[IDLE]);
    // The match's controller must not hear the keyboard or mouse once the main menu is up,
    // although the controller object itself lives on.
    SceneController* galaxy = app.controllers[GALAXY_MAP];
    EXPECT_FALSE(app.getInputManager()->keyDispatcher.hasReceiver(galaxy->getKeyListener()));
    EXPECT_FALSE(app.getInputManager()->mouseDispatcher.hasReceiver(galaxy->getMouseListener()));
}

// With no client and no server the steps that take down a match must be left out, while the main
// menu's scene is still built anew.
TEST_F(ReturnToMainMenu, WithoutAMatchOnlyTheMenuComesBack)
{
    MenuApp app;
    app.change(IDLE);
    trace().clear();
    app.runReturn();
    EXPECT_EQ(indexOf("dropRemoteClients"), steps().size());
    EXPECT_EQ(indexOf("server.delete"), steps().size());
    EXPECT_LT(indexOf("mainMenuScene.create"), steps().size());
}

TEST_F(ReturnToMainMenu, LoadingDuringAMatchReturnsFirst)
{
    MenuApp app;
    app.startMatch();
    app.change(IDLE);
    trace().clear();
    // The running match has to be gone before the savegame is read, and the server of the loaded
    // game comes before the client that joins it.
    app.loadGame("autosave");
    EXPECT_LT(indexOf("server.delete"), indexOf("readSavegame autosave"));
    EXPECT_LT(indexOf("readSavegame autosave"), indexOf("startServer"));
    EXPECT_LT(indexOf("startServer"), indexOf("client.create"));
    EXPECT_NE(app.getServer(), nullptr);
    EXPECT_NE(app.getClient(), nullptr);

    trace().clear();
    MenuApp idle;
    idle.loadGame("first");
    // "hide Mission" is the first step of the return, so its absence shows that the return did not
    // run at all.
    EXPECT_EQ(indexOf("hide Mission"), steps().size()) << "no match: no return";
    EXPECT_NE(idle.getClient(), nullptr);
}

// After a failed read there is no server, but a client has already been made. The load reports the
// problem and asks for the return to the main menu, and that return is what deletes the client.
TEST_F(ReturnToMainMenu, BrokenSavegameStartsNoMatch)
{
    MenuApp app;
    app.savegameReads = false;
    app.loadGame("broken");
    EXPECT_EQ(app.getServer(), nullptr);
    EXPECT_LT(indexOf("message [SERVER_HAS_PROBLEMS_LOADING_THE_GAME]"), steps().size());
    EXPECT_EQ(indexOf("startServer"), steps().size()) << "refused, not replaced by a new game";
    ASSERT_TRUE(app.isReturnToMainMenuRequested());
    app.runReturn();
    EXPECT_EQ(app.getClient(), nullptr) << "the unconnected client goes with the return";
}

// The step counter goes from 0 after the request to 1 once the menu is closed and to -1 once
// server and client exist. At -1 a further call does nothing, so the step can be run each frame
// without starting a second match.
TEST_F(ReturnToMainMenu, CampaignMissionStartTakesTwoFrames)
{
    RecordingScreen* menu = screens.add("MainMenu");
    menu->setActive(true);
    screens.add("MainMenu/Campaign");
    MenuApp app;
    app.requestMissionStart();
    trace().clear();

    app.runMissionStep();
    EXPECT_EQ(steps(), (std::vector<std::string>{"reset MainMenu", "deactivate MainMenu",
                                                 "hide MainMenu/BackgroundPanel"}));
    EXPECT_EQ(app.getMissionStartStep(), 1);
    EXPECT_EQ(app.getServer(), nullptr);
    EXPECT_EQ(app.getClient(), nullptr);

    app.runMissionStep();
    EXPECT_EQ(app.getMissionStartStep(), -1);
    EXPECT_NE(app.getServer(), nullptr);
    ASSERT_NE(app.getClient(), nullptr);
    // The client reports ready before it is connected, so its server proxy has to hold the message
    // until then.
    EXPECT_TRUE(app.getClient()->getRemoteServer()->hasCachedReady()) << "the ready waits for the connection";

    trace().clear();
    app.runMissionStep();
    EXPECT_TRUE(steps().empty()) << "any other step does nothing";
}

// What the server is made from: the campaign screen's choice, read at the second frame.
class CampaignStartApp : public MenuApp {
public:
    bool createServer(const std::string& savegame, bool multiplayer, uint16_t port, bool lan,
                      const std::string& campaign, const std::string& scenario, const std::string& password) override
    {
        // Writes down the arguments and then runs the real method, so the start goes on as usual.
        // The campaign's path arrives in the savegame argument, as the test below shows.
        record("createServer " + savegame + " | " + campaign + " | " + scenario + (multiplayer ? " | multiplayer" : ""));
        return MenuApp::createServer(savegame, multiplayer, port, lan, campaign, scenario, password);
    }
};

TEST_F(ReturnToMainMenu, TheCampaignScreensChoiceReachesTheServer)
{
    screens.add("MainMenu")->setActive(true);
    ContentPane pane("MainMenu/Campaign");
    auto* campaign = new CampaignControl(nullptr, &pane); // the screen manager owns it
    Globals* globals = Globals::getSingleton();
    // The settings are looked up under the key of the selected episode, so path and name must be
    // stored under the same "xorEp3" that the select command leads to.
    globals->setStringForTest("missionManager", "campaignPath", "xorEp3", "data\\missions\\xor\\episode-03");
    globals->setStringForTest("missionManager", "episodeName", "xorEp3", "episode-03");
    CampaignStartApp app;
    // The choice has to be made before the start command; the start then only leaves a request
    // behind, seen as step 0.
    for (const char* command : {"cmd_select_episode_xor_3", "cmd_campaign_start"}) {
        ActionEvent event(command, -1, nullptr, std::string(), std::wstring());
        campaign->handleAction(event);
    }
    EXPECT_EQ(app.getMissionStartStep(), 0);
    trace().clear();
    // Two steps are needed because the first closes the menu and the server is created in the
    // second.
    app.runMissionStep();
    app.runMissionStep();
    EXPECT_LT(indexOf("createServer data\\missions\\xor\\episode-03 | xor | episode-03"), steps().size());
    // The strings set above live in a shared singleton, so it is dropped here to keep them from
    // later tests.
    Globals::destroySingleton();
}

// The editor goes first: with its flag set, "map" is written by the editor although a match is
// running, and the name pending at the server stays "quick". Without the flag the name waits in
// the client's server proxy and no step is recorded.
TEST_F(ReturnToMainMenu, SavingGoesToTheEditorOrTheServerOrNowhere)
{
    MenuApp app;
    app.saveGame("quick");
    EXPECT_TRUE(steps().empty()) << "no client, no editor: nothing";

    app.startMatch();
    app.saveGame("quick");
    EXPECT_EQ(app.getClient()->getRemoteServer()->getPendingSaveGame(), "quick");

    StartupOptions::getSingleton()->editor = true;
    app.saveGame("map");
    EXPECT_EQ(steps(), std::vector<std::string>{"editorSave map"});
    EXPECT_EQ(app.getClient()->getRemoteServer()->getPendingSaveGame(), "quick");
}

TEST_F(ReturnToMainMenu, PauseShowsThePanelUnlessTheMissionForbidsIt)
{
    screens.add("MainMenu");
    MenuApp app;
    app.pause();
    app.resume();
    EXPECT_EQ(steps(), (std::vector<std::string>{"pause IDLE", "pausePanel.show MainMenu", "resume IDLE",
                                                 "pausePanel.hide MainMenu"}));

    // The manager takes the mission over and deletes it. With its pause disabled the controller is
    // still paused; just the panel stays away.
    auto* mission = new Mission();
    mission->pauseEnabled = false;
    MissionManager::getSingleton()->setMission(mission);
    trace().clear();
    app.pause();
    EXPECT_EQ(steps(), std::vector<std::string>{"pause IDLE"});
}

// The order protects the controller: it lets go of the GUI before the reload and takes it up again
// when the reload is done.
TEST_F(ReturnToMainMenu, GuiReloadIsWrappedByTheControllerHooks)
{
    MenuApp app;
    app.reloadGui();
    EXPECT_EQ(steps(), (std::vector<std::string>{"releaseGui IDLE", "gui.reload", "restoreGui IDLE"}));
}

TEST_F(ReturnToMainMenu, MatchScreensRequestRebuildsThePlayerList)
{
    screens.add("MainBarAndButtons");
    MenuApp app;
    GameMessage request(0);
    request.channel = 1;
    // Called through the scene request base, the same way in which TestApp::sceneRequests hands
    // the application out. Channel 1 asks for the match screens, not for a scene change.
    static_cast<SceneRequestListener&>(app).handleMessage(request);
    EXPECT_EQ(steps(), std::vector<std::string>{"setPlayers MainBarAndButtons"});
}


TEST_F(ReturnToMainMenu, ALostConnectionInTheBattlePhasesClosesThePreBattleScreenAndTheHud)
{
    // The pre-battle screen's matte is modal: left up, it would take every click of the main menu.
    screens.add("PreBattle")->setActive(true);
    screens.add("Battle")->setActive(true);
    screens.add("MainMenu");
    MenuApp app;
    app.startMatch();
    app.change(GALAXY_MAP);
    trace().clear();
    app.runReturn();
    EXPECT_LT(indexOf("deactivate PreBattle"), indexOf("reset PreBattle"));
    EXPECT_LT(indexOf("reset PreBattle"), steps().size());
    EXPECT_LT(indexOf("deactivate Battle"), steps().size());
    // The battle HUD is closed without being reset, unlike the pre-battle screen.
    EXPECT_EQ(indexOf("reset Battle"), steps().size());
    EXPECT_FALSE(screens.get("PreBattle")->isActive());
    EXPECT_FALSE(screens.get("Battle")->isActive());
}

// Leaving while a video plays must not leave the menu silent: the sounds come back, the music leaves its cut
// scene at once and ESC goes back to the menu.
TEST_F(ReturnToMainMenu, AVideoPlayingOnTheWayOutEndsWithItsSoundSteps)
{
    screens.add("MainMenu");
    MenuApp app;
    app.videosFrom(std::string(VR_FIXTURES_DIR) + "/video/");
    // A real clip has to be playing, since all that follows checks how it is ended; hence the
    // assertion instead of an expectation.
    ASSERT_TRUE(app.playVideo("tiny.ogv", "intro_vo", 2000, 5));
    // Playing the video makes the application a priority listener for keys. The cast picks the
    // base part of the application that is registered, because the dispatcher compares addresses
    // of that type.
    ASSERT_TRUE(app.getInputManager()->keyDispatcher.isPriorityListener(static_cast<KeyEventListener*>(&app)));
    trace().clear();
    app.runReturn();
    EXPECT_EQ(app.getVideoClip(), nullptr);
    // The expected order after the clip is destroyed is audio channel 6, audio channel 8, then
    // music channel 3. The menu's own music on channel 8 has to come last, or the end of the cut
    // scene would follow it.
    const size_t effects = indexOf("audio 6 value 0.000000 clear up 0.000000");
    const size_t speechBack = indexOf("audio 8 value 1.000000 clear up 0.000000");
    const size_t music = indexOf("music 3 intensity -1.000000");
    EXPECT_LT(effects, speechBack);
    EXPECT_LT(speechBack, music);
    EXPECT_LT(music, steps().size());
    EXPECT_LT(indexOf("video.destroyClip"), effects);
    EXPECT_LT(music, indexOf("music 8 intensity 1.000000")) << "the menu's music comes after the cut scene ends";
    KeyboardState keys{};
    KeyMessage next(&keys, 50, 2);  // the queued removal applies at the next key
    // Removal is queued, so the application would still be found as a listener before this
    // dispatch; one key event is enough to carry it out.
    app.getInputManager()->keyDispatcher.dispatch(next);
    EXPECT_FALSE(app.getInputManager()->keyDispatcher.isPriorityListener(static_cast<KeyEventListener*>(&app)));
}

} // namespace
