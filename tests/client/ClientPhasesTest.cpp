// The client's phase handlers: the common entry (a repeated phase does nothing, battle_main runs again),
// who answers ready, the multi-step phases in their order, and the battle requests.
#include "ClientTestSupport.h"

#include <algorithm>
#include <memory>

#include "core/PhaseMessage.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gui/GuiResourceGroups.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/ServerBase.h"
#include "core/SceneType.h"
#include "ships/BattleRecord.h"

namespace {

// Registered by the fixture, and again by the test that replaces the screen manager.
const std::vector<std::string> kScreens = {
    "MainMenu", "Lobby", "LoadingScreen", "MainBarAndButtons", "MessageTicker", "PreBattle", "PlanetManagement",
    "Research", "Empire", "ShipDesigner", "FleetManager", "Diplomacy", "Battle", "StrategyStarsystem"};

// Puts a real client between recorders. A phase enters through the remote server's phase source,
// the client's handler runs, and the test reads the outcome from the ready counter, the recorded
// scene requests and battle events, the host trace and the active screens.
class ClientPhases : public ::testing::Test {
protected:
    ClientPhases()
    {
        screens.addAll(kScreens);
        host.profile = &profile;
        client = std::make_unique<Client>(L"Ada");
        // The id that the readies and the first id of the battle events are compared with.
        client->mClientId = 3;
        // The counter hears the ready before the proxy takes it.
        auto* proxyFlow = static_cast<ForwardingReceiver*>(client->getRemoteServer());
        client->gameFlowSource.removeReceiver(proxyFlow);
        client->gameFlowSource.addReceiver(&readies, false);
        client->gameFlowSource.addReceiver(proxyFlow, false);
        client->getSceneRequestSender().addReceiver(&sceneRequests, false);
        client->getBattleSender().addReceiver(&battleEvents, 99);
    }
    ~ClientPhases() override
    {
        // The recorders are declared after the client and would be destroyed before it, so the
        // client goes first, while the receivers registered with it still exist. The mission
        // manager is a singleton that outlives the test: its bare campaign pointer is cleared
        // before the campaign member is freed, and the next test starts without a mission.
        client.reset();
        MissionManager* missions = MissionManager::getSingleton();
        missions->setMission(nullptr);
        missions->currentCampaign = nullptr;
        missions->enabled = false;
    }

    // The phase number travels as the broadcast channel, as it does for the server's own phase
    // messages. Entering the phase the client is already in counts as a repeat, so a test that
    // wants a handler to run again first sets mPhase to another value.
    void enter(int phase)
    {
        PhaseMessage message(1);
        client->getRemoteServer()->phaseSource.broadcast(message, phase);
    }
    // A match with the local faction registered for the client.
    Faction* giveMatch(int home, int secondStart)
    {
        // The home system and the second start system are passed separately so that a test can
        // tell which of the two the client opens. Faction id 1 matches the registration below and
        // is the local faction that the battle events carry.
        auto* data = new GameData("Client");
        auto* faction = new Faction(data);
        faction->id = 1;
        faction->homeSystemID = home;
        faction->cameraStarsystemID = secondStart;
        data->addFaction(faction);
        client->getRemoteServer()->setGameData(data);
        client->getRemoteServer()->registerPlayer(client.get(), 1);
        host.faction = faction;
        return faction;
    }
    // The mission is set in both cases; the campaign pointer is what makes it a campaign scenario.
    // A null pointer therefore gives a single mission.
    void startMission(const char* race, bool inCampaign)
    {
        auto* mission = new Mission();
        mission->id = "m01";
        MissionManager::getSingleton()->setMission(mission);
        // A campaign is named after its race.
        campaign = std::make_unique<Campaign>(race);
        // The manager gets a bare pointer while the fixture keeps the ownership, so the campaign
        // must stay alive until the pointer is replaced or cleared.
        MissionManager::getSingleton()->currentCampaign = inCampaign ? campaign.get() : nullptr;
        // A fresh game: the manager is enabled again only by init_finish.
        MissionManager::getSingleton()->enabled = false;
    }
    // Turns each request into scene, argument and channel, for example "GALAXY_MAP 7 ch0", so that
    // one comparison covers the number of requests, their order and their contents.
    std::vector<std::string> sceneRequestList() const
    {
        std::vector<std::string> list;
        for (const ValueMessage& m : sceneRequests.messages)
            list.push_back(sceneTypeToString(m.value1) + " " + std::to_string(m.value2) + " ch" +
                           std::to_string(m.channel));
        return list;
    }
    // Looks for the exact text anywhere in the trace. A test that checks the same call twice has
    // to clear the trace in between.
    bool hostCalled(const std::string& call) const
    {
        return std::find(hostTrace().begin(), hostTrace().end(), call) != hostTrace().end();
    }

    TempHome home;
    RecordingHost host;
    ScreenBench screens;
    PlayerProfile profile;
    std::unique_ptr<Campaign> campaign;
    std::unique_ptr<Client> client;
    ReadyCounter readies;
    ValueRecorder sceneRequests;
    ValueRecorder battleEvents;
};

// Each phase twice in a row: the readies after the first and after the second message.
TEST_F(ClientPhases, RepeatedPhasesDoNothingExceptBattleMain)
{
    // Both counts are totals since the row began, so 1, 1 means that the repeat was silent and 1,
    // 2 that it answered again. Each row differs from the phase before it, so its first message is
    // a real change. Battle_main answers here because no battle is pending.
    struct Case {
        int phase;
        size_t first;
        size_t second;
    } cases[] = {
        {PHASE_PREGAME_LOBBY, 0, 0},      {PHASE_PREGAME_TECHCHOOSER, 1, 1}, {PHASE_PREGAME_RESUME_GAME, 0, 0},
        {PHASE_INIT_SERVER, 1, 1},        {PHASE_INIT_GAMEDATA, 0, 0},       {PHASE_STRATEGY_PRE_UPDATE, 1, 1},
        {PHASE_STRATEGY_PRE_REFRESH, 1, 1}, {PHASE_STRATEGY_MAIN, 0, 0},     {PHASE_STRATEGY_POST, 1, 1},
        {PHASE_BATTLE_PRE, 0, 0},         {PHASE_BATTLE_MAIN, 1, 2},         {PHASE_BATTLE_POST, 1, 1},
        {PHASE_UPDATE, 1, 1},
    };
    for (const Case& c : cases) {
        readies.ids.clear();
        enter(c.phase);
        EXPECT_EQ(readies.count(), c.first) << gamePhaseName(c.phase);
        EXPECT_EQ(client->mPhase, c.phase);
        enter(c.phase);
        EXPECT_EQ(readies.count(), c.second) << gamePhaseName(c.phase) << " again";
    }
    EXPECT_EQ(readies.ids, std::vector<int32_t>(readies.ids.size(), 3)) << "the ready carries the client id";
    // The log shows the same rule: strategy_post was sent twice but logged as one change, while
    // battle_main was logged for both messages.
    EXPECT_EQ(TempHome::countNetworkLines("Client: phase changed to strategy_post"), 1);
    EXPECT_EQ(TempHome::countNetworkLines("Client: phase changed to battle_main"), 2);
}

TEST_F(ClientPhases, InitGamedataAnswersForTheHostOrWhenTheDataIsThere)
{
    struct Case {
        bool host;
        bool dataReceived;
        size_t readies;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}};
    for (const Case& c : cases) {
        readies.ids.clear();
        // Puts the client back one phase, since otherwise the second and third rows would count as
        // repeats of init_gamedata and do nothing.
        client->mPhase = PHASE_INIT_SERVER;
        client->mIsHost = c.host;
        client->mGameDataReceived = c.dataReceived;
        enter(PHASE_INIT_GAMEDATA);
        EXPECT_EQ(readies.count(), c.readies) << "host " << c.host << ", data " << c.dataReceived;
    }
}

TEST_F(ClientPhases, LobbyOpensTheMainMenusLobbyUnlessACampaignScenarioRuns)
{
    enter(PHASE_PREGAME_LOBBY);
    EXPECT_TRUE(hostCalled("MainMenu.openLobby Lobby"));
    EXPECT_EQ(readies.count(), 0u) << "the lobby's ready button answers";

    hostTrace().clear();
    // Leaves the lobby phase so that the next lobby message is no repeat. The trace was cleared as
    // well, so the call found below belongs to the second entry.
    client->mPhase = 0;
    startMission("human", false);
    enter(PHASE_PREGAME_LOBBY);
    EXPECT_TRUE(hostCalled("MainMenu.openLobby Lobby")) << "a single mission is no campaign scenario";

    hostTrace().clear();
    client->mPhase = 0;
    // With both a mission and a campaign there is no lobby to press ready in, so the client has to
    // answer by itself.
    startMission("human", true);
    enter(PHASE_PREGAME_LOBBY);
    EXPECT_FALSE(hostCalled("MainMenu.openLobby Lobby"));
    EXPECT_EQ(readies.count(), 1u);
}

// The engine's resource groups as the client's loading steps see them.
struct RecordingGroups : GuiResourceGroups {
    // Each group counts as initialised and no file or texture is found, which lets the loading
    // steps run without an engine.
    bool isInitialised(const std::string&) override { return true; }
    bool fileExists(const std::string&, const std::string&) override { return false; }
    bool holdsTexture(const std::string&, const std::string&) override { return false; }
    void createTexture(const std::string&, const std::string&) override {}
    void declareTexture(const std::string&, const std::string&) override {}
    // Loads and unloads go into one list, so that the order between them can be checked too.
    void loadGroup(const std::string& group) override { calls.push_back("load " + group); }
    void unloadGroup(const std::string& group) override { calls.push_back("unload " + group); }
    std::vector<std::string> calls;
};

TEST_F(ClientPhases, InitFinishStartsOnTheGalaxyMapAtTheSecondStartSystem)
{
    RecordingGroups groups;
    // Keeps the groups that were installed before. They are put back before the local recorder
    // goes out of scope, or the installed pointer would outlive it.
    GuiResourceGroups* engine = GuiResourceGroups::install(&groups);
    // There is no home system (-1), so system 7, the second start, is the one the galaxy map is
    // asked to show.
    giveMatch(-1, 7);
    screens.show("Lobby");
    screens.show("MainMenu");
    profile.race = 2;
    enter(PHASE_INIT_FINISH);
    // The order matters: the idle request on channel 1 comes before the request for the new scene
    // on channel 0.
    EXPECT_EQ(sceneRequestList(), (std::vector<std::string>{"IDLE 0 ch1", "GALAXY_MAP 7 ch0"}));
    EXPECT_EQ(readies.count(), 1u);
    EXPECT_FALSE(screens.active("Lobby"));
    EXPECT_FALSE(screens.active("MainMenu"));
    EXPECT_FALSE(screens.active("LoadingScreen")) << "shown for the loading, hidden at the end";
    EXPECT_TRUE(hostCalled("changeGuiRace 2")) << "no campaign scenario: the race stays";
    EXPECT_TRUE(std::filesystem::exists(profileFilePosixPath("User.xml"))) << "the profile is saved";
    GuiResourceGroups::install(engine);
    // The main menu's textures are released before the shared textures of the three races are
    // loaded. The profile's race is 2, yet all three sets are loaded.
    EXPECT_EQ(groups.calls, (std::vector<std::string>{"unload TEXTURES_GUI_MAINMENU", "load TEXTURES_SHARED_XOR",
                                                      "load TEXTURES_SHARED_ARTHROX", "load TEXTURES_SHARED_HUMANS"}));
}

TEST_F(ClientPhases, InitFinishOfACampaignScenarioTakesItsRaceAndStartsTheMission)
{
    struct Case {
        const char* race;
        // The names "human" and "xor" move the race away from the 2 that each row starts with. The
        // comparison is case-sensitive, so "Xor" ends at 2 like "elves" and "arthrox".
        int expected;
    } cases[] = {{"human", 0}, {"xor", 1}, {"arthrox", 2}, {"elves", 2}, {"Xor", 2}};
    for (const Case& c : cases) {
        sceneRequests.messages.clear();
        client->mPhase = 0;
        profile.race = 2;
        // The two systems differ, so the expected "STARSYSTEM 4" shows that the scenario opens the
        // home system and not the second start.
        giveMatch(4, 9);
        startMission(c.race, true);
        enter(PHASE_INIT_FINISH);
        EXPECT_EQ(profile.race, c.expected) << c.race;
        // startMission switched the manager off, so it must have been enabled by init_finish.
        EXPECT_TRUE(MissionManager::getSingleton()->enabled);
        EXPECT_EQ(sceneRequestList(), (std::vector<std::string>{"IDLE 0 ch1", "STARSYSTEM 4 ch0"})) << c.race;
    }
}

// Stands in for the client's server to count how often the faction counters are advanced.
struct CountingServer : ServerBase {
    void update(float) override {}
    void advanceFactionCounters() override { ++advanced; }
    int advanced = 0;
};

TEST_F(ClientPhases, StrategyPreUpdateAdvancesTheCountersAndRedrawsTheStarLanes)
{
    RecordingScene galaxyMap(GALAXY_MAP);
    RecordingScene current(STARSYSTEM, 5);
    host.galaxyMap = &galaxyMap;
    host.scene = &current;
    CountingServer counting;
    ServerBase* proxy = client->mServer;
    // The handler is called directly while the counting server is in place. The proxy is put back
    // right after the call, because the counting server is a local object and the client outlives
    // it.
    client->mServer = &counting;
    PhaseMessage message(1);
    client->phaseStrategyPreUpdate(message);
    client->mServer = proxy;
    EXPECT_EQ(counting.advanced, 1);
    EXPECT_TRUE(hostCalled("scene.collectSpaceships"));
    EXPECT_TRUE(hostCalled("scene.updateStarlaneLines"));
    // The loading screen stays up after this phase; strategy_main is the phase that takes it down.
    EXPECT_TRUE(screens.active("LoadingScreen"));
    EXPECT_EQ(readies.count(), 1u);
}

TEST_F(ClientPhases, StrategyPreRefreshLeavesABattleViewForItsStarSystem)
{
    RecordingController starsystem("starsystem"), galaxyMap("galaxyMap");
    host.controllers[STARSYSTEM] = &starsystem;
    host.controllers[GALAXY_MAP] = &galaxyMap;
    // The battle scene carries 12, and the same number must come back as the star system to open.
    RecordingScene battle(BATTLE, 12);
    host.scene = &battle;
    enter(PHASE_STRATEGY_PRE_REFRESH);
    // Compares the complete trace, so the star system is refreshed before the galaxy map and no
    // other host call is recorded.
    EXPECT_EQ(hostTrace(), (std::vector<std::string>{"starsystem.refresh", "galaxyMap.refresh"}));
    EXPECT_EQ(screens.get("Research")->invalidations, 1) << "every registered screen is invalidated";
    EXPECT_EQ(sceneRequestList(), std::vector<std::string>{"STARSYSTEM 12 ch0"});
    EXPECT_TRUE(screens.active("MainBarAndButtons"));
    EXPECT_TRUE(screens.active("MessageTicker"));
    EXPECT_EQ(readies.count(), 1u);

    RecordingScene galaxy(GALAXY_MAP);
    host.scene = &galaxy;
    sceneRequests.messages.clear();
    // Makes the second pre_refresh a change of phase; without it an empty request list would prove
    // nothing, as the handler would not run.
    client->mPhase = 0;
    enter(PHASE_STRATEGY_PRE_REFRESH);
    EXPECT_TRUE(sceneRequests.messages.empty()) << "only a battle view is left";
}

TEST_F(ClientPhases, StrategyMainWaitsForTheRoundButton)
{
    screens.show("LoadingScreen");
    enter(PHASE_STRATEGY_MAIN);
    EXPECT_FALSE(screens.active("LoadingScreen"));
    EXPECT_TRUE(screens.active("MainBarAndButtons"));
    EXPECT_TRUE(screens.active("MessageTicker"));
    EXPECT_EQ(readies.count(), 0u);

    // The round button: any game-flow message on channel 0 at the client's game-flow listener.
    GameMessage button(0);
    // Takes the place of the main bar: the message reaches the client through its public game-flow
    // receiver, and the client then sends its own ready.
    MessageDispatcher mainBar;
    mainBar.addReceiver(&client->getGameFlowReceiver(), false);
    mainBar.broadcast(button, 0);
    EXPECT_EQ(readies.count(), 1u);
    EXPECT_EQ(TempHome::countNetworkLines("Client: GameFlowClientReady. Current Phase: strategy_main"), 1);
}

TEST_F(ClientPhases, BattleMainSendsReadyToRumbleForTheFirstMissionBattle)
{
    giveMatch(1, -1);
    RemoteServer* proxy = client->getRemoteServer();
    proxy->adoptBattle(new BattleRecord(20, 1, {1}, false, 0.0f, -1.0f, false));
    proxy->adoptBattle(new BattleRecord(21, 1, {1}, true, 0.0f, -1.0f, false));
    proxy->adoptBattle(new BattleRecord(22, 1, {1}, true, 0.0f, -1.0f, false));
    // Battle 20 is not a mission and is passed over, 21 is the first mission battle, and 22 shows
    // that the search ends there: one event is sent and it names 21.
    client->mPendingBattles = {20, 21, 22};
    screens.show("MainBarAndButtons");
    screens.show("Research");

    enter(PHASE_BATTLE_MAIN);
    ASSERT_EQ(battleEvents.messages.size(), 1u);
    const ValueMessage& rumble = battleEvents.messages[0];
    EXPECT_EQ(rumble.typeId, MSG_BATTLE_VALUE);
    EXPECT_EQ(rumble.channel, 2);
    // First id is the client's id, first value the local faction and second value the battle.
    EXPECT_EQ(rumble.firstId, 3);
    EXPECT_EQ(rumble.secondId, 5);
    EXPECT_EQ(rumble.value1, 1) << "the local faction";
    EXPECT_EQ(rumble.value2, 21);
    EXPECT_FALSE(screens.active("MainBarAndButtons"));
    EXPECT_FALSE(screens.active("Research"));
    EXPECT_FALSE(screens.active("PreBattle"));
    // The event to the battle side takes the place of the ready, so the phase is not answered
    // here.
    EXPECT_EQ(readies.count(), 0u);

    enter(PHASE_BATTLE_MAIN);
    EXPECT_EQ(battleEvents.messages.size(), 2u) << "battle_main runs again";
}

TEST_F(ClientPhases, BattleMainShowsPreBattleForPlayerBattlesAndLeavesScreensWithoutBattles)
{
    client->getRemoteServer()->adoptBattle(new BattleRecord(20, 1, {1}, false, 0.0f, -1.0f, false));
    // Battle 20 is no mission, so the player gets the PreBattle screen, and the pending id without
    // a record must not stop that.
    client->mPendingBattles = {20, 404};  // 404: no record
    screens.show("MainBarAndButtons");
    enter(PHASE_BATTLE_MAIN);
    EXPECT_TRUE(screens.active("PreBattle"));
    EXPECT_FALSE(screens.active("MainBarAndButtons"));
    EXPECT_TRUE(battleEvents.messages.empty());
    EXPECT_EQ(readies.count(), 0u);

    // With nothing pending the client answers ready at once. The second message is handled
    // although the phase is the same, because battle_main is exempt from the repeat rule.
    client->mPendingBattles.clear();
    screens.show("MainBarAndButtons");
    enter(PHASE_BATTLE_MAIN);
    EXPECT_EQ(readies.count(), 1u);
    EXPECT_TRUE(screens.active("MainBarAndButtons")) << "no battle: the screens stay";
}

TEST_F(ClientPhases, BattlePostResetsPreBattleAndEndRunsThePendingMissionStart)
{
    screens.show("PreBattle");
    enter(PHASE_BATTLE_POST);
    EXPECT_FALSE(screens.active("PreBattle"));
    EXPECT_TRUE(hostCalled("PreBattle.resetScreen"));
    EXPECT_EQ(readies.count(), 1u);

    // The end phase is sent twice, but the pending mission is started once. It sends no ready of
    // its own, so the count stays at the one from battle_post.
    enter(PHASE_END);
    enter(PHASE_END);
    EXPECT_EQ(std::count(hostTrace().begin(), hostTrace().end(), "startPendingMission"), 1);
    EXPECT_EQ(readies.count(), 1u);
}

TEST_F(ClientPhases, PhasesWithoutHostScreensOrMatchDoNotFail)
{
    // Takes away the host and the screen manager, and no match was given either, so each handler
    // has to cope with null for all three. The loop walks the phase numbers from the lobby to the
    // end in ascending order.
    ClientHost::set(nullptr);
    ScreenManager::destroySingleton();
    for (int phase = PHASE_PREGAME_LOBBY; phase <= PHASE_END; ++phase)
        enter(phase);
    EXPECT_EQ(client->mPhase, PHASE_END);
    // The fixture is put back in working order before its destructor runs. The new screen manager
    // starts without screens, so they are registered again.
    ClientHost::set(&host);
    ScreenManager::replaceSingleton(new ScreenManager());
    screens.addAll(kScreens);
}

TEST_F(ClientPhases, PauseAndResumeUseTheCurrentBattleForMinusOne)
{
    client->mFactionId = 2;
    // -1 stands for the current battle. As long as there is none, neither call may send an event.
    client->pauseBattle(-1);
    client->resumeBattle(-1);
    EXPECT_TRUE(battleEvents.messages.empty()) << "no current battle";

    client->mCurrentBattle = 8;
    client->pauseBattle(-1);
    client->resumeBattle(-1);
    client->pauseBattle(6);
    ASSERT_EQ(battleEvents.messages.size(), 3u);
    // Pause goes out on channel 7 and resume on channel 8. The first two calls take the current
    // battle 8, while the third names battle 6 and overrides it.
    const int channels[] = {7, 8, 7};
    const int battles[] = {8, 8, 6};
    for (size_t i = 0; i < 3; ++i) {
        const ValueMessage& m = battleEvents.messages[i];
        EXPECT_EQ(m.channel, channels[i]);
        EXPECT_EQ(m.value2, battles[i]);
        EXPECT_EQ(m.firstId, 3);
        EXPECT_EQ(m.secondId, 5);
        EXPECT_EQ(m.value1, 2);
    }
}

} // namespace
