// The client's reactions: connection states with the once rule, slider settings, construction results,
// battles (pre-battle screen and ready), leaving the game and the end of the match.
#include <cmath>
#include <limits>

#include "audio/SpeechMessage.h"
#include "clientevents/ClientEventsSupport.h"
#include "core/ResourceMananger.h"
#include "core/ValueMessage.h"
#include "statistics/LayoutStatistics.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/NetworkCommand.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/PlayerReadyMessage.h"
#include "gamedata/QuitRequestMessageBase.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/SpaceshipVisualView.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"
#include "gamedata/TechnologyMessage.h"
#include "gamedata/UnitPose.h"
#include "network/BattleRecord.h"
#include "core/IntMessage.h"
#include "core/ObjectEventMessage.h"
#include "ships/BattleProjectileRegistry.h"
#include "network/SessionObserver.h"
#include "core/SceneType.h"
#include "ships/MoveUnitsMessage.h"
#include "ships/Spaceship.h"

namespace {

// Feeds events by hand into the client's receivers and checks three kinds of result: the ordered
// trace of screen and host calls, the messages recorded on the client's outgoing sources, and the
// state left in the match data. ClientReactions sets up a rig with a recorder for ready messages,
// and ClientResearch one with two registered technologies. Scene doubles are lent to the host
// through a raw pointer, which a test resets before it ends. The trace is shared, so tests with
// several stages clear it between them.
struct EventScene : Scene {
    explicit EventScene(int view) : Scene(nullptr, nullptr, view) {}
    Ogre::Camera* createCamera() override { return nullptr; }
    void refreshStarsystemElements() override { traceCall("scene.refreshStarsystemElements"); }
    void refreshMovementLines() override { traceCall("scene.refreshMovementLines"); }
};

// A battle view whose two battle receivers keep what reaches them: 0 the clock, 1 the effect listener.
struct BattleScene : Scene {
    BattleScene() : Scene(nullptr, nullptr, BATTLE) {}
    Ogre::Camera* createCamera() override { return nullptr; }
    // Any index other than 0 yields the effect recorder, so a test can tell from clock and effects
    // which of the two a message was sent to.
    MessageReceiver* getBattleReceiver(int index) override { return index == 0 ? &clock : &effects; }
    KeepingReceiver clock, effects;
};

class ClientReactions : public ::testing::Test {
protected:
    // The single float has a meaning per channel: on 5 it is the reason for a refusal, on 7 the
    // progress from 0 to 1. Rows for the other channels leave it at 0.
    void connectionState(int channel, float value = 0.0f)
    {
        PlayerReadyMessage state = PlayerReadyMessage::withFloat(value);
        state.channel = channel;
        rig.client->getGameFlowReceiver().handleMessage(state);
    }
    // The defaults describe a confirmed event (origin 3) of faction 1. The faction travels in
    // value1 and the battle in value2, the same places the tests read in messages the client
    // sends.
    void battleEvent(int channel, int battleId, int secondId = 3, int factionId = 1)
    {
        ValueMessage event(MSG_BATTLE_VALUE, -1, secondId, factionId, battleId);
        event.channel = channel;
        rig.client->getBattleReceiver().handleMessage(event);
    }
    // Counts the channel 0 messages since the fixture was built. Nothing resets it, so a test with
    // several stages compares running totals.
    int readies() const
    {
        int count = 0;
        for (const auto& message : ready.kept)
            count += message->channel == 0 ? 1 : 0;
        return count;
    }

    // The proxy's ready receiver takes the message; the recorder goes before it.
    ClientReactions()
    {
        MessageDispatcher& flow = rig.client->gameFlowSource;
        auto* proxy = static_cast<ForwardingReceiver*>(rig.server());
        // Taking the proxy out and adding it again puts it behind the recorder. The flag keeps the
        // fixture from connecting a proxy that the rig had left unconnected.
        const bool wasThere = flow.hasReceiver(proxy);
        flow.removeReceiver(proxy);
        flow.addReceiver(&ready, false);
        if (wasThere)
            flow.addReceiver(proxy, false);
    }
    // Members are destroyed in reverse order, so the recorder dies before the rig. Without this
    // removal the client's source would still hold its address while the rig is torn down.
    ~ClientReactions() override { rig.client->gameFlowSource.removeReceiver(&ready); }

    ClientRig rig;
    KeepingReceiver ready;
};

// ---- connection states ----

struct StateCase {
    int channel;
    float value;
    // The complete trace in order, so an extra or a missing call fails the row as well.
    std::vector<std::string> calls;
};

TEST_F(ClientReactions, ConnectionStatesByChannel)
{
    const std::string lost = "message [CONNECTION_TO_SERVER_LOST]";
    // On channel 5 the values 0 to 3 each select a text. 9 and NaN match none, so the message box
    // is left out while the status is still hidden and the connect screen still shown. For channel
    // 7, 0.42f lies slightly below 0.42, so cutting off the exact product 41.99999 would print 41%
    // instead of the expected 42%.
    const StateCase cases[] = {
        {1, 0, {}},
        {2, 0, {"MainMenu/ServerBrowser.hide"}},
        {3, 0, {lost, "MainMenu.hideNetworkStatus", "host.requestPendingMissionStart"}},
        {4, 0, {"message [SERVER_ENDED_CONNECTION]", "MainMenu.hideNetworkStatus", "host.requestPendingMissionStart"}},
        {5, 0, {"message [COULD_NOT_CONNECT_DUE_TO_BAN]", "MainMenu.hideNetworkStatus", "MainMenu.showDirectConnect"}},
        {5, 1, {"message [COULD_NOT_CONNECT_DUE_TO_WRONG_VERSION]", "MainMenu.hideNetworkStatus",
                "MainMenu.showDirectConnect"}},
        {5, 2, {"message [COULD_NOT_CONNECT_DUE_TO_TIMEOUT]", "MainMenu.hideNetworkStatus",
                "MainMenu.showDirectConnect"}},
        {5, 3, {"message [COULD_NOT_CONNECT_DUE_TO_SERVER_FULL]", "MainMenu.hideNetworkStatus",
                "MainMenu.showDirectConnect"}},
        {5, 9, {"MainMenu.hideNetworkStatus", "MainMenu.showDirectConnect"}},
        {5, std::numeric_limits<float>::quiet_NaN(), {"MainMenu.hideNetworkStatus", "MainMenu.showDirectConnect"}},
        {6, 0, {"message [YOU_HAVE_BEEN_KICKED]", "MainMenu.hideNetworkStatus", "host.requestPendingMissionStart"}},
        {7, 0.42f, {"MainMenu.showNetworkStatus [RECEIVING_GAMEDATA] 42%"}},
        {7, 1.0f, {"MainMenu.showNetworkStatus [RECEIVING_GAMEDATA] 100%"}},
        {8, 0, {"MainMenu.hideNetworkStatus"}},
        {9, 0, {"MainMenu/ServerBrowser.showPasswordRequest"}},
        {10, 0, {"MainMenu/ServerBrowser.showPasswordRequest"}},
        {11, 0, {}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel) + " value " + std::to_string(c.value));
        // Channels 3, 4 and 6 share this flag. Left set by the row for 3, it would silence the
        // later rows for 4 and 6.
        rig.client->mConnectionNoticeShown = false;
        // Gives each row the same current screen. It comes before the trace is cleared, so its own
        // calls do not count towards the row.
        ScreenManager::getSingleton()->showScreen("MainMenu/ServerBrowser");
        eventTrace().clear();
        connectionState(c.channel, c.value);
        EXPECT_EQ(eventTrace(), c.calls);
        EXPECT_EQ(readies(), 0);  // every channel but 0 is consumed
    }
}

// The first of the three notices sets the flag and the other two then do nothing at all: not even
// the status is hidden again, nor the mission start requested a second time.
TEST_F(ClientReactions, ALostConnectionThenItsEndShowOneBox)
{
    connectionState(3);
    connectionState(4);
    connectionState(6);
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"message [CONNECTION_TO_SERVER_LOST]", "MainMenu.hideNetworkStatus",
                                                      "host.requestPendingMissionStart"}));
}

// Channel 5 does not consult the notice flag, and it does not reset it either: the server's end on
// channel 4 stays silent afterwards.
TEST_F(ClientReactions, ARefusalIsShownEvenAfterANotice)
{
    connectionState(3);
    eventTrace().clear();
    connectionState(5, 3);
    EXPECT_EQ(traceCount("message [COULD_NOT_CONNECT_DUE_TO_SERVER_FULL]"), 1);
    connectionState(4);
    EXPECT_EQ(traceCount("message [SERVER_ENDED_CONNECTION]"), 0);
}

// ---- sliders ----

TEST_F(ClientReactions, ConfirmedSlidersSetTheFactionsSettings)
{
    Economy& economy = *rig.faction(2)->resources;
    // Listed in channel order, so the index is the channel: 0 is the tax rate, 5 the industry
    // budget.
    float* settings[] = {&economy.globalTaxRate,  &economy.globalTradeDuty, &economy.militaryBudget,
                         &economy.researchBudget, &economy.cultureBudget,   &economy.industryBudget};
    // Runs past the six faction settings on purpose. Channels 6 to 11 come without a planet (-1)
    // and must leave the six values at 0.1.
    for (int channel = 0; channel <= 11; ++channel) {
        SCOPED_TRACE(channel);
        for (float* setting : settings)
            *setting = 0.1f;
        eventTrace().clear();
        PlanetSliderChangeMessage message(0, 0.75f, -1);
        // The message is built as a local one and turned into a confirmed one here; with origin 0
        // the hook would forward it instead of applying it.
        message.secondId = 3;
        message.firstId = 2;
        message.channel = channel;
        rig.client->getPlanetSliderReceiver().handleMessage(message);
        // For channel 2, for example, index 2 (military budget) must read 0.75 and the other five
        // 0.1, which also catches a value written to a neighbouring setting.
        for (int index = 0; index < 6; ++index)
            EXPECT_FLOAT_EQ(*settings[index], index == channel ? 0.75f : 0.1f) << index;
        // Every channel refreshes the screens, the ones that change nothing too.
        EXPECT_EQ(eventTrace(), (std::vector<std::string>{"PlanetManagement.onPlanetChanged", "Empire.refresh",
                                                          "MainBarAndButtons.updateResearchBar"}));
    }
}

// Three messages in turn, each with one fault: a NaN value, then faction 44, then a planet that
// cannot be found. The other fields are valid each time, so the tax rate of 0.3 can stay only if
// that one fault is caught.
TEST_F(ClientReactions, SliderValuesThatAreNoNumberAndUnknownFactionsChangeNothing)
{
    Economy& economy = *rig.faction(1)->resources;
    economy.globalTaxRate = 0.3f;
    PlanetSliderChangeMessage message(0, std::numeric_limits<float>::quiet_NaN(), -1);
    message.secondId = 3;
    message.firstId = 1;
    message.channel = 0;
    rig.client->getPlanetSliderReceiver().handleMessage(message);
    EXPECT_FLOAT_EQ(economy.globalTaxRate, 0.3f);
    // A proper value again, so that it is the unknown faction that stops this message.
    message.value = 0.5f;
    message.firstId = 44;
    rig.client->getPlanetSliderReceiver().handleMessage(message);
    message.firstId = 1;
    message.channel = 8;  // a planet the faction does not have
    message.planetId = 3;
    rig.client->getPlanetSliderReceiver().handleMessage(message);
    EXPECT_FLOAT_EQ(economy.globalTaxRate, 0.3f);
}

// ---- construction ----

struct ConstructionCase {
    int channel;
    int resultCode;
    int speeches;
    // Concerns the elements of the star system view. The planet screen is marked for refresh in
    // each row, whatever this says.
    bool refreshed;
};

TEST_F(ClientReactions, ConstructionResultsSpeakAndRefresh)
{
    EventScene scene(STARSYSTEM);
    rig.host.scene = &scene;
    KeepingReceiver speech;
    rig.client->speechSource.addReceiver(&speech, false);
    // The result code matters on channel 2: 2, 4, 8 and 9 speak, 3 and 7 are silent, and 9 alone
    // also refreshes the view. Channel 9 refreshes without speech, and channel 0 does neither.
    const ConstructionCase cases[] = {{2, 4, 1, false}, {2, 8, 1, false}, {2, 9, 1, true}, {2, 3, 0, false},
                                      {2, 7, 0, false}, {9, 0, 0, true},  {0, 6, 0, false}, {2, 2, 1, false}};
    for (const ConstructionCase& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel) + " code " + std::to_string(c.resultCode));
        speech.kept.clear();
        eventTrace().clear();
        NetworkCommand command(4, 10, 3, 1);
        command.channel = c.channel;
        command.mResultCode = c.resultCode;
        command.mShipId = 123;  // a unit the match lacks
        command.mLayoutName = "laser";
        rig.client->getConstructionReceiver().handleMessage(command);
        EXPECT_EQ(static_cast<int>(speech.kept.size()), c.speeches);
        for (const auto& said : speech.kept)
            EXPECT_EQ(said->channel, 2);
        EXPECT_EQ(traceCount("scene.refreshStarsystemElements"), c.refreshed ? 1 : 0);
        EXPECT_EQ(traceCount("PlanetManagement.markForRefresh"), 1);
    }
    // A new layout is announced only for a faction with a statistics record.
    Faction& faction = *rig.faction(ClientRig::LOCAL_FACTION);
    delete faction.statistics;
    // Cleared after the delete, so that the client finds no record and nothing later uses the old
    // address.
    faction.statistics = nullptr;
    speech.kept.clear();
    NetworkCommand built(4, 10, 3, 1);
    built.channel = 2;
    // The same code spoke in the last row of the table, so the silence below is due to the missing
    // record.
    built.mResultCode = 2;
    rig.client->getConstructionReceiver().handleMessage(built);
    EXPECT_TRUE(speech.kept.empty());
    rig.client->speechSource.removeReceiver(&speech);
    // The scene is a local of this test, so the host must let go of it before the fixture is torn
    // down.
    rig.host.scene = nullptr;
}

// Channel 9 refreshed the elements in the table above. The one relevant change here is the view,
// which is now the galaxy map.
TEST_F(ClientReactions, StarsystemRefreshOnlyOnTheStarsystemView)
{
    EventScene scene(GALAXY_MAP);
    rig.host.scene = &scene;
    NetworkCommand command(-1, 10, 3, -1);
    command.channel = 9;
    rig.client->getConstructionReceiver().handleMessage(command);
    EXPECT_EQ(traceCount("scene.refreshStarsystemElements"), 0);
    rig.host.scene = nullptr;
}

// ---- battles ----

TEST_F(ClientReactions, TwoNewBattlesAndOneEndShowThePreBattleScreenTheSecondEndSendsReady)
{
    battleEvent(0, 11);
    battleEvent(0, 12);
    // The battles are kept in the order in which they were announced.
    EXPECT_EQ(rig.client->mPendingBattles, (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(traceCount("PreBattle.buildBattlePanels none"), 2);
    eventTrace().clear();
    // Ending 11 leaves 12 pending, so the player returns to the pre-battle screen and no ready
    // message may go out yet.
    battleEvent(6, 11);
    EXPECT_EQ(rig.client->mPendingBattles, (std::vector<int32_t>{12}));
    EXPECT_EQ(traceCount("PreBattle.show"), 1);
    EXPECT_EQ(traceCount("Battle.resetScreen"), 1);
    EXPECT_EQ(traceCount("StrategyStarsystem.resetScreen"), 1);
    EXPECT_EQ(readies(), 0);
    eventTrace().clear();
    // With the last pending battle gone, the client reports ready instead of showing the
    // pre-battle screen again.
    battleEvent(6, 12);
    EXPECT_TRUE(rig.client->mPendingBattles.empty());
    EXPECT_EQ(traceCount("PreBattle.show"), 0);
    EXPECT_EQ(traceCount("BattleLog.showBattleLogButton"), 1);
    EXPECT_EQ(readies(), 1);
    // The network log is separate from the event trace, so both announcements still count although
    // the trace was cleared in between.
    EXPECT_EQ(rig.networkLogCount("Client: got new battle"), 2);
    EXPECT_EQ(rig.networkLogCount("Client: END_BATTLE event received for battle 12"), 1);
}

// Ready is also sent when no battle was ever pending; the event carries -1 because it refers to
// none.
TEST_F(ClientReactions, NoMoreBattlesSendsReady)
{
    battleEvent(1, -1);
    EXPECT_EQ(readies(), 1);
    EXPECT_EQ(rig.networkLogCount("Client: no more battles"), 1);
}

TEST_F(ClientReactions, InitBattleRequestsTheBattleSceneAndJoinsTheController)
{
    // The record must exist before the event arrives, since the event carries just the battle id.
    // The 4 given here comes back as value2 of the scene request.
    rig.server()->adoptBattle(new BattleRecord(21, 4, {1, 2}, false, 0.0f, -1.0f, false));
    SceneController controller;
    rig.host.controller = &controller;
    KeepingReceiver scenes, battles, sounds, music;
    rig.client->sceneSource.addReceiver(&scenes, false);
    rig.client->battleSource.addReceiver(&battles, false);
    rig.client->soundSource.addReceiver(&sounds, false);
    rig.client->musicSource.addReceiver(&music, false);
    // One event sets off the whole chain checked below: the current battle, the scene request, the
    // controller, the announcement to the server, sound and music.
    battleEvent(4, 21);
    EXPECT_EQ(rig.client->mCurrentBattle, 21);
    ASSERT_EQ(scenes.kept.size(), 1u);
    auto* request = scenes.at<ValueMessage>(0);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->channel, 0);
    EXPECT_EQ(request->value2, 4);
    EXPECT_EQ(traceCount("PreBattle.hide"), 0);  // it was not shown
    EXPECT_TRUE(controller.isActive());
    EXPECT_TRUE(controller.isBattleMode());
    EXPECT_EQ(controller.getBattleId(), 21);
    // Events the controller sends for the battle reach the client's battle hook through this link,
    // which the end of the battle must cut again.
    EXPECT_TRUE(controller.getBattleSender().hasReceiver(&rig.client->getBattleReceiver()));
    // The client announces its faction as a participant of battle 21. Like its other outgoing
    // events, this one carries the client id and origin 5.
    ASSERT_EQ(battles.kept.size(), 1u);
    auto* participant = battles.at<ValueMessage>(0);
    EXPECT_EQ(participant->channel, 3);
    EXPECT_EQ(participant->firstId, ClientRig::CLIENT_ID);
    EXPECT_EQ(participant->secondId, 5);
    EXPECT_EQ(participant->value1, ClientRig::LOCAL_FACTION);
    EXPECT_EQ(participant->value2, 21);
    EXPECT_EQ(sounds.kept.size(), 1u);
    EXPECT_EQ(music.kept.size(), 1u);

    // The end undoes what the start connected. The controller is a local here, so no link to it
    // may be left behind.
    battleEvent(6, 21);
    EXPECT_FALSE(controller.isActive());
    EXPECT_FALSE(controller.getBattleSender().hasReceiver(&rig.client->getBattleReceiver()));
    rig.client->sceneSource.removeReceiver(&scenes);
    rig.client->battleSource.removeReceiver(&battles);
    rig.client->soundSource.removeReceiver(&sounds);
    rig.client->musicSource.removeReceiver(&music);
    rig.host.controller = nullptr;
}

TEST_F(ClientReactions, TheBattleViewHearsTheClientsProjectilesFromInitialisationToTheEnd)
{
    rig.server()->adoptBattle(new BattleRecord(21, 4, {1, 2}, false, 0.0f, -1.0f, false));
    BattleProjectileRegistry* projectiles = rig.server()->findBattle(21)->projectiles.get();
    ASSERT_NE(projectiles, nullptr);
    // Held by pointer because the test deletes the view halfway, while the battle is still
    // running.
    auto scene = std::make_unique<BattleScene>();
    rig.host.scene = scene.get();
    battleEvent(4, 21);
    ObjectEventMessage bullet(nullptr);
    // Bullets and clock steps come from two separate dispatchers of the registry, so both
    // connections need a message of their own.
    projectiles->dispatcher.broadcast(bullet, BattleProjectileRegistry::BULLET_CHANNEL);
    IntMessage step(MSG_DATA);
    projectiles->eventSource.broadcast(step, BattleProjectileRegistry::POSE_CHANNEL);
    ASSERT_EQ(scene->effects.kept.size(), 1u) << "the client's bullet reaches the view";
    EXPECT_EQ(scene->effects.kept[0]->channel, BattleProjectileRegistry::BULLET_CHANNEL);
    EXPECT_EQ(scene->clock.kept.size(), 1u);
    battleEvent(6, 21);
    projectiles->dispatcher.broadcast(bullet, BattleProjectileRegistry::BULLET_CHANNEL);
    // Still the one bullet from before the end; a second would mean that the view stayed
    // registered.
    EXPECT_EQ(scene->effects.kept.size(), 1u) << "none after the battle's end";
    // A view deleted before the end leaves both sources.
    battleEvent(4, 21);
    EXPECT_TRUE(projectiles->dispatcher.hasReceiver(&scene->effects));
    // Deleting the view must take both of its receivers off the registry. The broadcast below
    // would otherwise call into a destroyed object.
    scene.reset();
    rig.host.scene = nullptr;
    // Zero shows that nothing else listens on these dispatchers, so the view's receivers were the
    // ones that left.
    EXPECT_EQ(projectiles->dispatcher.getReceiverCount(), 0u);
    EXPECT_EQ(projectiles->eventSource.getReceiverCount(), 0u);
    projectiles->dispatcher.broadcast(bullet, BattleProjectileRegistry::BULLET_CHANNEL);
    // The end must also work when the view that was connected at the start no longer exists.
    battleEvent(6, 21);
}

TEST_F(ClientReactions, ReadyToRumbleAndRetreatFromTheLocalViewGoToTheServer)
{
    KeepingReceiver server;
    rig.client->battleSource.addReceiver(&server, -1);
    KeepingReceiver scenes;
    rig.client->sceneSource.addReceiver(&scenes, false);
    // Origin 0 with faction 9: the checks below expect the client to replace that faction with the
    // local one before sending.
    battleEvent(2, 5, 0, 9);
    battleEvent(2, 5, 3, 9);  // confirmed: not sent again
    // A retreat reported with origin 2 goes to the server, unlike in the table hooks of the
    // forwarding test, which pass over that origin.
    battleEvent(9, 5, 2, 9);
    // A confirmed retreat of faction 2 is logged but not sent, so the server recorder stays at two
    // messages.
    battleEvent(9, 5, 3, 2);
    ASSERT_EQ(server.kept.size(), 2u);
    for (const auto& sent : server.kept) {
        auto* value = dynamic_cast<ValueMessage*>(sent.get());
        EXPECT_EQ(value->firstId, ClientRig::CLIENT_ID);
        EXPECT_EQ(value->secondId, 5);
        EXPECT_EQ(value->value1, ClientRig::LOCAL_FACTION);
    }
    EXPECT_EQ(server.kept[0]->channel, 2);
    EXPECT_EQ(server.kept[1]->channel, 9);
    // Both retreat events together lead to a single scene request, back to the galaxy map.
    ASSERT_EQ(scenes.kept.size(), 1u);
    EXPECT_EQ(scenes.at<ValueMessage>(0)->value1, GALAXY_MAP);
    EXPECT_EQ(rig.networkLogCount("Client: fire FactionRetreated Event for battle 5"), 1);
    EXPECT_EQ(rig.networkLogCount("Client: Faction 2 retreated in battle 5"), 1);
    rig.client->battleSource.removeReceiver(&server);
    rig.client->sceneSource.removeReceiver(&scenes);
}

// ---- leave game and the end of the match ----

struct ModeRequest : QuitRequestMessageBase {
    // Mode 0 makes the client quit the game and mode 1 start the pending mission, as the trace in
    // the leaving test shows.
    explicit ModeRequest(int32_t mode) : mode(mode) {}
    int32_t getMode() const override { return mode; }
    int32_t mode;
};

struct LeaveListener : SubscriptionListener {
    void onNotification3(GameMessage& message) override { seen.push_back(message.firstId); }
    std::vector<int> seen;
};

// Both modes notify the second list with the client's id before the test looks at the host calls.
// The first list is filled as well, to show that the client leaves it alone.
TEST_F(ClientReactions, LeavingTellsTheSecondListThenQuitsOrStartsTheMission)
{
    LeaveListener second, first;
    rig.client->leaveGameSource.secondList.push_back(&second);
    rig.client->leaveGameSource.firstList.push_back(&first);
    ModeRequest quit(0);
    rig.client->getIngameMenuReceiver().onNotification3(quit);
    ModeRequest mission(1);
    rig.client->getIngameMenuReceiver().onNotification3(mission);
    EXPECT_EQ(second.seen, (std::vector<int>{ClientRig::CLIENT_ID, ClientRig::CLIENT_ID}));
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"host.quit", "host.startPendingMission"}));
    // The lists hold plain pointers to listeners that are locals of this test, so they are emptied
    // before the listeners go.
    rig.client->leaveGameSource.secondList.clear();
    rig.client->leaveGameSource.firstList.clear();
}

TEST_F(ClientReactions, TheMatchEndsForTheLocalFaction)
{
    // Another faction's defeat does not end the match for this player, so no screen may react.
    rig.client->onFactionLost(ClientRig::OTHER_FACTION);
    EXPECT_TRUE(eventTrace().empty());
    rig.client->onFactionWon(ClientRig::OTHER_FACTION);
    // Another faction's victory does end it: the statistics open, but without a result for the
    // local player.
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"MatchStatistics.show"}));
    eventTrace().clear();
    rig.client->onFactionWon(ClientRig::LOCAL_FACTION);
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"MatchStatistics.showResult won", "MatchStatistics.show"}));
    eventTrace().clear();
    rig.client->onFactionLost(ClientRig::LOCAL_FACTION);
    EXPECT_EQ(traceCount("MatchStatistics.showResult lost"), 1);
    // The defeat is checked by count and by last call instead of by the full trace, so other calls
    // may come in between, but the statistics must open last.
    EXPECT_EQ(eventTrace().back(), "MatchStatistics.show");
}

// Registers two technologies under their number ids, so that the client can look up the id carried
// by a message. They differ in the diamond field, which decides whether a finished research is
// spoken.
class ClientResearch : public ::testing::Test {
protected:
    ClientResearch()
    {
        plain.diamond = 0;
        junction.diamond = 1;
        ResourceMananger::getSingleton()->addResource<Technology>("TechnologiesNumberId", "501", &plain);
        ResourceMananger::getSingleton()->addResource<Technology>("TechnologiesNumberId", "502", &junction);
        rig.client->speechSource.addReceiver(&speech, false);
    }
    ~ClientResearch() override
    {
        rig.client->speechSource.removeReceiver(&speech);
        // The technologies are members of this fixture, while the manager is a singleton that
        // outlives it. Their entries have to go without the objects being deleted.
        ResourceMananger::getSingleton()->releaseCategory("TechnologiesNumberId", false);
    }
    // Sends a confirmed event. Channel 0 sets the faction's current research, 1 reports a finished
    // one and 3 clears the current one.
    void research(int channel, int numberId, int factionId)
    {
        TechnologyMessage message(3, numberId);
        message.channel = channel;
        message.firstId = factionId;
        rig.client->getTechnologyReceiver().handleMessage(message);
    }

    ClientRig rig;
    Technology plain{"plain", 501};
    Technology junction{"junction", 502};
    KeepingReceiver speech;
};

TEST_F(ClientResearch, FinishedResearchIsSpokenUnlessItIsAJunction)
{
    research(1, 501, ClientRig::LOCAL_FACTION);
    EXPECT_EQ(rig.faction(1)->actualResearch, &plain);
    ASSERT_EQ(speech.kept.size(), 1u);
    EXPECT_EQ(speech.kept[0]->channel, 2);
    research(1, 502, ClientRig::LOCAL_FACTION);
    EXPECT_EQ(rig.faction(1)->actualResearch, &junction);
    // Still the one from 501: the junction was stored as the faction's research like any other
    // technology, but nothing was said.
    EXPECT_EQ(speech.kept.size(), 1u);
}

TEST_F(ClientResearch, TheCurrentResearchIsTheFoundTechnologyOrNone)
{
    research(0, 501, ClientRig::OTHER_FACTION);
    EXPECT_EQ(rig.faction(2)->actualResearch, &plain);
    // Channel 0 of another faction gives no speech, in contrast to the finished research of the
    // local faction above.
    EXPECT_TRUE(speech.kept.empty());
    // Another faction's research leaves the local screens alone, but the report log hears of it.
    EXPECT_EQ(eventTrace(), std::vector<std::string>{"ReportLog.onResearchFinished"});
    // An id without a technology empties the field instead of leaving the earlier one in place.
    research(0, 999, ClientRig::OTHER_FACTION);
    EXPECT_EQ(rig.faction(2)->actualResearch, nullptr);
    // Sets the field again, so that the null after channel 3 is the work of that channel and not
    // left over from id 999.
    research(0, 501, ClientRig::OTHER_FACTION);
    research(3, 501, ClientRig::OTHER_FACTION);
    EXPECT_EQ(rig.faction(2)->actualResearch, nullptr);
    // There is nothing to compare here; the step passes if the client returns without using a
    // faction it did not find.
    research(0, 501, 77);  // a faction the match lacks
}

struct CountingObserver : SessionObserver {
    void onBattlePaused(GameStartParameters&) override { ++paused; }
    void onBattleResumed(GameStartParameters&) override { ++resumed; }
    int paused = 0;
    int resumed = 0;
};

// The second resume comes without a pause before it and is still reported: the client keeps no
// pause state that would filter repeats. Each of the three events also sends one sound message on
// channel 10.
TEST_F(ClientReactions, PauseAndResumeTellTheObserversAndTheSound)
{
    CountingObserver observer;
    rig.client->addObserver(&observer);
    KeepingReceiver sounds;
    rig.client->soundSource.addReceiver(&sounds, false);
    battleEvent(7, 3);
    battleEvent(8, 3);
    battleEvent(8, 3);
    EXPECT_EQ(observer.paused, 1);
    EXPECT_EQ(observer.resumed, 2);
    ASSERT_EQ(sounds.kept.size(), 3u);
    for (const auto& sound : sounds.kept)
        EXPECT_EQ(sound->channel, 10);
    rig.client->soundSource.removeReceiver(&sounds);
    rig.client->removeObserver(&observer);
}

TEST_F(ClientReactions, StartBattleShowsTheBattleScreensAndClearsTheStatisticsEntries)
{
    KeepingReceiver music, audio;
    rig.client->musicSource.addReceiver(&music, false);
    rig.client->audioSystemSource.addReceiver(&audio, false);
    battleEvent(5, 3);
    // The whole trace is compared, so the battle screen has to be shown before the star system
    // screen and no other screen may react.
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"Battle.show", "StrategyStarsystem.show"}));
    ASSERT_EQ(audio.kept.size(), 1u);
    EXPECT_EQ(audio.kept[0]->channel, 9);
    ASSERT_EQ(music.kept.size(), 1u);
    EXPECT_EQ(music.kept[0]->channel, 4);
    EXPECT_EQ(rig.networkLogCount("Client: START_BATTLE event received for battle 3"), 1);
    rig.client->musicSource.removeReceiver(&music);
    rig.client->audioSystemSource.removeReceiver(&audio);
}

// Records just the command feedback. The other overrides are there so that the class can be
// instantiated, and do nothing.
struct FeedbackVisual : SpaceshipVisualView {
    void setTargetPose(const UnitPose&) override {}
    void showLevelUp() override {}
    void applyWarpTemplate() override {}
    void removeWarpEffect() override {}
    void notifyInOptimalAttackRange() override {}
    bool isVisualDead() const override { return false; }
    // The position is left out of the trace; target, type and the own flag are what the test
    // compares.
    void showCommandFeedback(int32_t targetId, const Ogre::Vector3&, int32_t type, bool own) override
    {
        traceCall("feedback " + std::to_string(targetId) + " " + std::to_string(type) + (own ? " own" : " other"));
    }
};

TEST_F(ClientReactions, OwnOrdersShowTheirFeedbackOnTheShipsVisual)
{
    auto* ship = new Spaceship();
    ship->id = 300;
    // The ship belongs to the local faction in both orders, so the flag in the feedback cannot be
    // derived from the ship.
    ship->factionID = ClientRig::LOCAL_FACTION;
    ship->setVisual(new FeedbackVisual());
    rig.match()->addSpaceUnit(ship, false);
    // 300 is the ship, 28 shows up as the feedback type and 55 as its target.
    MoveUnitsMessage mine(false, ClientRig::CLIENT_ID, 300, 28, 55);
    mine.unitIds.push_back(301);  // a unit the match lacks
    rig.client->onOwnUnitsCommanded(mine);
    // Same ship and type, but sent by client 3. The feedback changes to "other", so it is the
    // sender's id that makes an order the player's own.
    MoveUnitsMessage theirs(false, 3, 300, 28, 56);
    rig.client->onOwnUnitsCommanded(theirs);
    // Two entries for two orders: unit 301 is skipped and does not keep the feedback for 300 from
    // being shown.
    EXPECT_EQ(eventTrace(), (std::vector<std::string>{"feedback 55 28 own", "feedback 56 28 other"}));
}

// The counterpart to the faction settings above: channels 6 to 10 write to one planet, which
// therefore has to be registered in the match and in its star system.
TEST_F(ClientReactions, ConfirmedSlidersSetThePlanetsShifts)
{
    GameData& data = *rig.match();
    auto* system = new Starsystem(&data, 5, L"System 5");
    data.getGalaxy()->addStarsystem(system);
    auto* planet = new Planet();
    planet->id = 60;
    planet->factionID = ClientRig::OTHER_FACTION;
    // Matches the number of the system created above, whose planet list receives the planet next.
    planet->locationID = 5;
    system->planets.push_back(planet);
    data.addSpaceUnit(planet, false);
    BitStream form;
    planet->writeToBitStream(form);
    ASSERT_TRUE(planet->readFromBitStream(&data, form));  // gives the planet its dynamics
    // Valid only after the read above, which is what creates the object behind this reference.
    PlanetDynamics& dynamics = *planet->getDynamics();
    // In channel order starting at 6: research, industry, culture, military, tax. This is not the
    // order of the faction settings, so the two tables must not be merged.
    float* shifts[] = {&dynamics.researchBudgetShift, &dynamics.industryBudgetShift, &dynamics.cultureBudgetShift,
                       &dynamics.militaryBudgetShift, &dynamics.taxrateShift};
    for (int channel = 6; channel <= 10; ++channel) {
        SCOPED_TRACE(channel);
        for (float* shift : shifts)
            *shift = 0.0f;
        // Shifts may be negative; -0.25 must arrive unchanged on planet 60.
        PlanetSliderChangeMessage message(0, -0.25f, 60);
        message.secondId = 3;
        message.firstId = ClientRig::OTHER_FACTION;
        message.channel = channel;
        rig.client->getPlanetSliderReceiver().handleMessage(message);
        // Channel 8, for instance, gives index 2, so the culture shift must read -0.25 and the
        // other four 0.
        for (int index = 0; index < 5; ++index)
            EXPECT_FLOAT_EQ(*shifts[index], index == channel - 6 ? -0.25f : 0.0f) << index;
    }
}

}  // namespace
