/*
 * Drives a MusicManager by broadcasting MusicMessages and checks two things: the calls that reach
 * a RecordingMusicCore and the manager's own record of race, themes, mode and intensity. The
 * channel number of a broadcast picks the request and the message carries its arguments. Time
 * passes only through the stepped clock, so the loss of intensity can be worked out exactly. The
 * list core.calls is shared by all steps of a test and keeps growing, so it is cleared before a
 * step whose calls are to be judged alone.
 */
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "audio/MusicMessage.h"
#include "audio/music/MusicManager.h"
#include "audio/music/RecordingMusicCore.h"
#include "core/MessageDispatcher.h"
#include "core/Utilities.h"

// The fixture's configuration: humans know MainMenu 9, Galaxy 1, Research 2, battleAction 3, shockEvent 4
// and highlightEvent 6; xor knows Galaxy 11 and shockEvent 14. Ranges 10 and 30, loss 0.5 a second,
// threshold 0.01, the curve (0, 1) (0.5, 0.5) (1.5, 0).
class MusicManagerTest : public ::testing::Test {
protected:
    MusicManagerTest()
    {
        // Maps a theme id to its type, which decides the mode a trigger leads to: 1 to 3, 9 and 11
        // are of type 1 and stay in base mode, while the types 3 (ids 4 and 14) and 4 (id 6)
        // switch to event mode.
        core.types = {{9, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 3}, {6, 4}, {11, 1}, {14, 3}};
        // The manager keeps looking at the fixture's listener, so a test moves the listener by
        // assigning the member. The 100 is the update interval in milliseconds.
        manager.reset(new MusicManager(&core, listener, 100.0f, musicConfigFixture()));
    }
    // The dispatcher lives for one broadcast only. Registering with false has the request handled
    // inside broadcast, so the result can be checked as soon as send returns.
    void send(int32_t channel, MusicMessage message)
    {
        MessageDispatcher dispatcher;
        dispatcher.addReceiver(&manager->getReceiver(), false);
        dispatcher.broadcast(message, channel);
    }
    // Time has to pass before the manager is updated, because an update short of the interval does
    // nothing. The default of 100 ms is just enough for one.
    void update(double afterMs = 100.0)
    {
        SteppedClock::advanceMs(afterMs);
        manager->update();
    }
    // A race and a base theme, the intensity at i, the calls forgotten.
    void start(float i = 0.5f)
    {
        // The race must come first: a theme name is looked up within the current race, and without
        // one the request on channel 4 is dropped.
        send(9, MusicMessage::event("humans", false));
        send(4, MusicMessage::named("Galaxy", i));
        core.calls.clear();
    }

    SteppedClock clock;
    AudioSandbox sandbox;
    RecordingMusicCore core;
    Ogre::Vector3 listener = Ogre::Vector3::ZERO;
    // Declared last and so destroyed first, while the core and the listener it refers to still
    // exist. The sandbox has to stand before the manager is built, since lines logged by the
    // constructor are counted.
    std::unique_ptr<MusicManager> manager;
};

TEST_F(MusicManagerTest, ReadsTheConfiguration)
{
    // Ranges are kept squared so that they compare directly with squared distances: 10 becomes 100
    // and 30 becomes 900.
    EXPECT_FLOAT_EQ(100.0f, manager->getSpatialMinRange()) << "squared";
    EXPECT_FLOAT_EQ(900.0f, manager->getSpatialMaxRange());
    // 0.5 a second divided by 1000 ms gives 0.0005.
    EXPECT_FLOAT_EQ(0.0005f, manager->getIntensityLossRate()) << "per millisecond";
    EXPECT_FLOAT_EQ(0.01f, manager->getThreshold());
    EXPECT_EQ(9, manager->getMainMenuTheme());
    const std::map<float, float> curve{{0.0f, 1.0f}, {0.5f, 0.5f}, {1.5f, 0.0f}};
    EXPECT_EQ(curve, manager->getCurve()) << "the two end points added";
    EXPECT_EQ(1, manager->themeOf("humans", "Galaxy")) << "the later race replaces the earlier";
    EXPECT_EQ(2, manager->themeOf("humans", "Research")) << "a name given twice keeps the later id";
    EXPECT_EQ(-1, manager->themeOf("arthrox", "Galaxy"));
    EXPECT_FLOAT_EQ(0.2f, manager->eventIntensity(4));
    EXPECT_FLOAT_EQ(0.0f, manager->eventIntensity(5)) << "missing";
    EXPECT_FLOAT_EQ(0.0f, manager->eventIntensity(6)) << "not finite: the default";
    EXPECT_EQ(1u, sandbox.count("gui_heavy is not a finite number"));
    EXPECT_EQ("audio/soundtrack.xml", MusicManager::readPsaiPath(musicConfigFixture()));
}

TEST_F(MusicManagerTest, AMissingConfigurationKeepsTheDefaults)
{
    MusicManager bare(&core, listener, 100.0f, "no/such/music_config.xml");
    EXPECT_EQ(1u, sandbox.count("MUSIC: Could not load file no/such/music_config.xml"));
    // Without a file the ranges are 20 and 150, again kept squared as 400 and 22500. The default
    // loss equals the fixture's 0.5 a second.
    EXPECT_FLOAT_EQ(400.0f, bare.getSpatialMinRange());
    EXPECT_FLOAT_EQ(22500.0f, bare.getSpatialMaxRange());
    EXPECT_FLOAT_EQ(0.0005f, bare.getIntensityLossRate());
    EXPECT_EQ("", MusicManager::readPsaiPath("no/such/music_config.xml"));
}

TEST_F(MusicManagerTest, ASoundTrackPathOutsideTheGameIsRefused)
{
    // The first path is absolute. The second starts inside the game but climbs out: one \"..\"
    // cancels media and the other leaves the game's folder.
    for (const char* path : {"/etc/passwd", "media/../../secret.xml"}) {
        const std::string config =
            sandbox.write("music_config.xml", std::string("<musicConfig><psaiPath>") + path + "</psaiPath></musicConfig>");
        EXPECT_EQ("", MusicManager::readPsaiPath(config)) << path;
        EXPECT_EQ(1u, sandbox.count(std::string("MUSIC: refused the sound-track path ") + path));
    }
}

TEST_F(MusicManagerTest, IntensityDecaysWithTimeDownToTheFloor)
{
    start(1.0f);
    update(300.0);
    // 300 ms at 0.0005 each take off 0.15, which leaves 0.85 of the 1.0 set by start.
    EXPECT_NEAR(0.85f, manager->getIntensity(), 1e-4) << "0.5 a second for 300 ms";
    EXPECT_EQ(std::vector<std::string>{"trigger 1 0.85"}, core.calls) << "re-triggered above the threshold";
    // Ten seconds would cost 5.0, far more than is left, so the intensity stops at its floor of
    // 0.01 instead of going negative.
    update(10000.0);
    EXPECT_FLOAT_EQ(0.01f, manager->getIntensity());
    // The long update may have left calls of its own; only the next one is judged.
    core.calls.clear();
    update();
    EXPECT_TRUE(core.calls.empty()) << "0.01 is not above a threshold of 0.01";
    core.calls.clear();
    update(50.0);
    EXPECT_TRUE(core.calls.empty()) << "before the interval nothing runs";
}

TEST_F(MusicManagerTest, TheModifierFollowsTheCurve)
{
    // The modifier is the curve's value squared, with straight lines between its points. At 0.25
    // the curve is halfway from 1 to 0.5, so 0.75 squared gives 0.5625. At 1.0 it is halfway from
    // 0.5 to 0, so 0.25 squared gives 0.0625.
    const struct {
        float intensity;
        float modifier;
    } cases[] = {{0.25f, 0.5625f}, {0.5f, 0.25f * 1.0f}, {1.0f, 0.0625f}, {0.0f, 1.0f}};
    for (const auto& c : cases) {
        // Theme -3 changes the intensity without choosing a theme, so this works with no race set
        // and nothing playing.
        send(10, MusicMessage(-3, c.intensity, 0));
        EXPECT_NEAR(c.modifier, manager->intensityModifier(), 1e-5) << c.intensity;
    }
}

TEST_F(MusicManagerTest, PositionalEventsFallOffBetweenTheRanges)
{
    // The event's 0.4 counts in full up to the inner range and falls off linearly in the squared
    // distance up to the outer one. At x 20 the squared distance is 400, so 1 - 300/800 = 0.625 of
    // it is left, which is 0.25. The cases at 10 and 30 sit exactly on the two edges.
    const struct {
        float x;  // the event's x; the listener stands at the origin, so d = x squared
        float added;
    } cases[] = {{-10.0f, 0.4f}, {9.0f, 0.4f}, {20.0f, 0.4f * (1.0f - (400.0f - 100.0f) / 800.0f)}, {30.0f, 0.0f},
                 {31.0f, 0.0f}};
    for (const auto& c : cases) {
        // Each case starts again from 0.25. Otherwise the gains would add up, and the modifier,
        // which depends on the intensity, would differ from case to case.
        send(10, MusicMessage(-3, 0.25f, 0));
        // Has to be read before the event is sent, because the event raises the intensity and so
        // changes the modifier.
        const float modifier = manager->intensityModifier();
        send(0, MusicMessage(1, Ogre::Vector3(c.x, 0, 0)));
        EXPECT_NEAR(0.25f + modifier * c.added, manager->getIntensity(), 1e-5) << c.x;
    }
    listener = Ogre::Vector3(-20, 0, 0);  // the listener is kept mirrored: an event at x 20 is beside it
    send(10, MusicMessage(-3, 0.25f, 0));
    send(0, MusicMessage(1, Ogre::Vector3(20, 0, 0)));
    // The mirrored listener is at distance zero, so the event counts in full: 0.25 + 0.225 =
    // 0.475.
    EXPECT_NEAR(0.25f + 0.5625f * 0.4f, manager->getIntensity(), 1e-5);
}

TEST_F(MusicManagerTest, GuiKindsCountOnlyInBaseMode)
{
    start(0.25f);
    send(0, MusicMessage(4));
    // 0.5625 times 0.2 adds 0.1125, which makes 0.3625.
    EXPECT_NEAR(0.25f + 0.5625f * 0.2f, manager->getIntensity(), 1e-5) << "gui_light times the modifier";
    // The trigger also puts the intensity back to 0.25, so the checks that follow start from a
    // known value.
    send(4, MusicMessage::named("shockEvent", 0.25f));
    ASSERT_EQ(MusicManager::EVENT_MODE, manager->getMode());
    send(0, MusicMessage(4));
    EXPECT_FLOAT_EQ(0.25f, manager->getIntensity()) << "a GUI click in event mode";
    send(0, MusicMessage(1, Ogre::Vector3::ZERO));
    EXPECT_NEAR(0.25f + 0.5625f * 0.4f, manager->getIntensity(), 1e-5) << "a positional event counts";
    send(0, MusicMessage(11));
    EXPECT_NEAR(0.25f + 0.5625f * 0.4f, manager->getIntensity(), 1e-5) << "kind 11 is none";
}

TEST_F(MusicManagerTest, ShockDramaticAndHighlightTriggerByProbability)
{
    start();
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Drawing once and then seeding again with the same value lets the test foresee the number
        // the manager will draw. The event must be triggered exactly when that number is at most
        // the message's probability.
        seedRandom(seed);
        const float r = randomFloat(0.0f, 1.0f);
        seedRandom(seed);
        core.calls.clear();
        send(5, MusicMessage(0.5f));
        EXPECT_EQ(r <= 0.5f ? 1u : 0u, core.calls.size()) << seed;
    }
    core.calls.clear();
    // With a probability of 1 no draw can fail, so a missing call can only mean that the race
    // lacks the theme.
    send(5, MusicMessage(1.0f));
    send(7, MusicMessage(1.0f));
    send(6, MusicMessage(1.0f));
    // The message's number is a probability, not an intensity: the 0.5 in both calls is the
    // intensity left by start.
    EXPECT_EQ((std::vector<std::string>{"trigger 4 0.5", "trigger 6 0.5"}), core.calls)
        << "the race has no dramaticEvent";
    EXPECT_EQ(MusicManager::BASE_MODE, manager->getMode()) << "mode and themes stay";
    EXPECT_EQ(1, manager->getBaseThemeId());
}

TEST_F(MusicManagerTest, TriggerEventByNameSetsTheModeAndRemembersTheThemes)
{
    send(4, MusicMessage::named("Galaxy", 0.5f));
    EXPECT_TRUE(core.calls.empty()) << "no race yet";
    send(9, MusicMessage::event("arthrox", false));
    EXPECT_EQ("", manager->getRace()) << "an unknown race is ignored";
    start(0.5f);
    EXPECT_EQ(1, manager->getBaseThemeId());
    EXPECT_EQ("Galaxy", manager->getRaceThemeName());
    send(4, MusicMessage::named("shockEvent", -1.0f));
    EXPECT_EQ(std::vector<std::string>{"trigger 4 0.5"}, core.calls) << "intensity -1 keeps the intensity";
    EXPECT_EQ(MusicManager::EVENT_MODE, manager->getMode());
    EXPECT_EQ("shockEvent", manager->getEventThemeName());
    // The base theme's id is kept while the event plays, and the mode returns to base on the
    // request below.
    EXPECT_EQ(1, manager->getBaseThemeId());
    send(8, MusicMessage::flagged(true));
    EXPECT_EQ(MusicManager::BASE_MODE, manager->getMode());
    EXPECT_EQ("returnToBase 0", core.calls.back());
}

TEST_F(MusicManagerTest, ARefusedTriggerLeavesModeAndThemes)
{
    start();
    // The core answers triggers of the themes 3 and 4 with code 5 instead of OK. The manager may
    // record a theme only after the core has accepted it, or its record would name music that does
    // not play.
    core.refusals[3] = 5;
    core.refusals[4] = 5;
    send(4, MusicMessage::named("battleAction", 0.7f));
    send(4, MusicMessage::named("shockEvent", 0.7f));
    // The same refusal by id. The last argument asks for a hold, which would otherwise freeze the
    // intensity of whatever theme is still playing.
    send(10, MusicMessage(4, 0.7f, 1));
    EXPECT_EQ(MusicManager::BASE_MODE, manager->getMode());
    EXPECT_EQ(1, manager->getBaseThemeId());
    EXPECT_EQ("Galaxy", manager->getBaseThemeName());
    EXPECT_EQ(-1, manager->getEventThemeId());
    EXPECT_EQ(core.calls.end(), std::find(core.calls.begin(), core.calls.end(), "hold 1"))
        << "no hold after a failed trigger";
}

TEST_F(MusicManagerTest, TriggerByIdHoldsAndMinusThreeKeepsTheTheme)
{
    start();
    // The arguments are the theme id, the intensity and the hold flag. The trigger goes to the
    // core before the hold.
    send(10, MusicMessage(3, 0.8f, 1));
    EXPECT_EQ((std::vector<std::string>{"trigger 3 0.8", "hold 1"}), core.calls);
    EXPECT_EQ(3, manager->getBaseThemeId());
    // A trigger by id does not look the name up, although the race knows theme 3 as battleAction.
    EXPECT_EQ("unknown", manager->getBaseThemeName());
    EXPECT_EQ(3, manager->getRaceThemeId());
    core.calls.clear();
    send(10, MusicMessage(-3, 0.3f, 0));
    EXPECT_EQ((std::vector<std::string>{"trigger 3 0.3", "hold 0"}), core.calls) << "the current snippet";
    core.calls.clear();
    // With -3 for the theme and -1 for the intensity there is nothing to trigger, but the hold
    // flag is still passed on.
    send(10, MusicMessage(-3, -1.0f, 0));
    EXPECT_EQ(std::vector<std::string>{"hold 0"}, core.calls);
    EXPECT_FLOAT_EQ(0.3f, manager->getIntensity()) << "-1 keeps the intensity";
    send(10, MusicMessage(6, 0.3f, 0));
    EXPECT_EQ(MusicManager::EVENT_MODE, manager->getMode()) << "type 4";
}

TEST_F(MusicManagerTest, TheCutSceneHaltsTheIntensityAndAppliesTheTimeAfterwards)
{
    start(1.0f);
    update(100.0);  // the loss clock restarts here
    // 0.95, since the update above took 0.05 off the 1.0.
    const float before = manager->getIntensity();
    core.calls.clear();
    send(2, MusicMessage(7, 0.6f, 0));
    EXPECT_EQ(std::vector<std::string>{"cutSceneEnter 7 0.6"}, core.calls);
    EXPECT_TRUE(manager->isInCutScene());
    core.calls.clear();
    // In ordinary play this second would cost 0.5 and trigger the theme again. The event sent
    // after it must have no effect either.
    update(1000.0);
    send(0, MusicMessage(0));
    EXPECT_TRUE(core.calls.empty()) << "nothing re-triggered";
    EXPECT_FLOAT_EQ(before, manager->getIntensity()) << "neither decays nor rises";
    send(3, MusicMessage::flagged(true));
    EXPECT_EQ((std::vector<std::string>{"cutSceneLeave 1 0", "hold 0"}), core.calls);
    EXPECT_FALSE(manager->isInCutScene());
    update(100.0);
    // The first update after the cut scene takes nothing off, though 100 ms cost 0.05 in ordinary
    // play.
    EXPECT_NEAR(before, manager->getIntensity(), 1e-5) << "the loss clock stood still during the cut scene";
    core.calls.clear();
    send(2, MusicMessage(-1, 0.6f, 1));
    send(2, MusicMessage(-2, 0.6f, 1));
    EXPECT_EQ(std::vector<std::string>{"stop 1"}, core.calls) << "-1 stops, -2 does nothing more";
}

TEST_F(MusicManagerTest, MenuModeEntersWithTheRacesThemeAndLeavesToSilence)
{
    start();
    send(11, MusicMessage::event("NoSuchTheme", true));
    EXPECT_TRUE(core.calls.empty());
    // Makes the core report a running cut scene, so entering the menu has to end it as well.
    core.cutScene = true;
    send(11, MusicMessage::event("MainMenu", true));
    // The order matters: the hold is released, the cut scene left and the music stopped before the
    // menu theme starts. A stop placed after menuEnter would silence the menu.
    EXPECT_EQ((std::vector<std::string>{"hold 0", "cutSceneLeave 0 1", "stop 1", "menuEnter 9 1"}), core.calls);
    // Entering the menu drops the base theme, so leaving it ends in a stop and resumes nothing.
    EXPECT_EQ(-1, manager->getBaseThemeId());
    EXPECT_EQ("", manager->getRaceThemeName());
    core.calls.clear();
    send(11, MusicMessage::event("", false));
    EXPECT_EQ((std::vector<std::string>{"menuLeave", "stop 0"}), core.calls);
}

TEST_F(MusicManagerTest, ARaceChangeCarriesTheThemeOver)
{
    start();
    send(9, MusicMessage::event("xor", false));
    // The new race is asked for the theme of the same name, and Galaxy is 1 for humans but 11 for
    // xor. It starts at the current intensity.
    EXPECT_EQ(std::vector<std::string>{"trigger 11 0.5"}, core.calls);
    EXPECT_EQ(11, manager->getBaseThemeId());
    // For xor this is theme 14, so the change back to humans has to turn it into 4.
    send(4, MusicMessage::named("shockEvent", 0.5f));
    core.calls.clear();
    send(9, MusicMessage::event("humans", false));
    EXPECT_EQ(std::vector<std::string>{"trigger 4 0.5"}, core.calls) << "in event mode the event theme";
    EXPECT_EQ(4, manager->getEventThemeId());
    EXPECT_EQ(-1, manager->getBaseThemeId());
}

TEST_F(MusicManagerTest, TheReceiverNeverConsumesAndChannelsPastElevenDoNothing)
{
    start();
    struct Counter : MessageReceiver {
        // Counts the message and returns false, so it passes on as well. Being registered after
        // the manager, it sees only what the manager did not consume.
        bool handleMessage(GameMessage&) override { return ++count, false; }
        int count = 0;
    } after;
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&manager->getReceiver(), false);
    dispatcher.addReceiver(&after, false);
    // 0, 1 and 4 are real channels, but a named theme means something only to 4; 12 and 40 lie
    // past the last channel.
    for (int32_t channel : {0, 1, 4, 12, 40}) {
        MusicMessage message = MusicMessage::named("Galaxy", 0.5f);
        EXPECT_FALSE(dispatcher.broadcast(message, channel)) << channel;
    }
    EXPECT_EQ(5, after.count);
    EXPECT_EQ(std::vector<std::string>{"trigger 1 0.5"}, core.calls) << "only channel 4 did anything";
}

TEST_F(MusicManagerTest, QueuedRequestsWaitForTheUpdate)
{
    MessageDispatcher dispatcher;
    // With true the request is queued instead of handled at once, so the race stays unset until
    // the manager's update works through the queue.
    dispatcher.addReceiver(&manager->getReceiver(), true);
    MusicMessage race = MusicMessage::event("humans", false);
    dispatcher.broadcast(race, 9);
    EXPECT_EQ("", manager->getRace());
    update();
    EXPECT_EQ("humans", manager->getRace());
}

TEST_F(MusicManagerTest, WithoutACoreTheBookkeepingGoesOn)
{
    // A null core is allowed: requests still change race and intensity, and there is just nothing
    // to call.
    MusicManager bare(nullptr, listener, 100.0f, musicConfigFixture());
    MessageDispatcher dispatcher;
    dispatcher.addReceiver(&bare.getReceiver(), false);
    MusicMessage race = MusicMessage::event("humans", false);
    dispatcher.broadcast(race, 9);
    MusicMessage theme = MusicMessage::named("Galaxy", 0.4f);
    dispatcher.broadcast(theme, 4);
    MusicMessage menu = MusicMessage::event("MainMenu", true);
    dispatcher.broadcast(menu, 11);
    EXPECT_EQ("humans", bare.getRace());
    EXPECT_FLOAT_EQ(0.4f, bare.getIntensity());
    SteppedClock::advanceMs(200.0);
    bare.update();
    // 200 ms cost 0.1 of the 0.4, which also shows that entering the menu left the intensity
    // alone.
    EXPECT_NEAR(0.3f, bare.getIntensity(), 1e-5);
}
