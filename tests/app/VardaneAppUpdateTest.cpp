// The application's per-frame update: loading first, then every neighbour in a fixed order with the
// clamped frame time.
#include <gtest/gtest.h>

#include "RecordingStandIns.h"
#include <algorithm>

#include "core/ValueMessage.h"
#include "platform/SteamLayer.h"

namespace {

// Drives a TestApp frame by frame and checks the trace its recording neighbours write: which steps
// ran, in what order, with which frame time and game data. SetUp puts recorders in the singleton
// slots before an application exists, and installNeighbours then connects the rest, with a
// client's game data or with none. A default TestApp is loaded after two updates, which
// finishLoading runs and then wipes from the trace. The second of them is already a full frame, so
// tests that count frames or add up time must include it.
class VardaneAppUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace().clear();
        StartupOptions::getSingleton()->editor = false;
        MissionManager::replaceSingleton(new RecordingMissions());
        GuiAnimator::replaceSingleton(new RecordingAnimator());
        ScreenManager::replaceSingleton(new RecordingScreens());
        GuiManager::replaceSingleton(new RecordingGui());
        FleetSpawnManager::replaceSingleton(new RecordingSpawner());
        SteamLayer::resetForTest();
    }
    void TearDown() override
    {
        // Undoes the editor test's change here, so the flag is reset even when that test stops
        // early.
        StartupOptions::getSingleton()->editor = false;
        MissionManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ScreenManager::destroySingleton();
        GuiManager::destroySingleton();
        FleetSpawnManager::destroySingleton();
        SteamLayer::resetForTest();
    }

    // Runs the loading frames (first creates the loader, second ends it) and forgets their trace.
    void finishLoading(TestApp& app)
    {
        app.update(0.01f);
        app.update(0.01f);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(app.isLoadingDone());
        trace().clear();
    }

    // Matches the whole step name and counts since the trace was last cleared, so callers clear it
    // first when they want a single frame.
    int count(const std::string& step) const
    {
        int n = 0;
        for (const Call& call : trace())
            n += call.step == step;
        return n;
    }
};

TEST_F(VardaneAppUpdate, FirstCallOnlyCreatesTheLoader)
{
    // With three loading steps the second update still leaves loading unfinished, so that frame
    // must hold nothing but "loader.step".
    TestApp app(3);
    app.installNeighbours(nullptr);
    EXPECT_TRUE(app.update(0.01f));
    EXPECT_EQ(steps(), std::vector<std::string>{"loader.create"});
    EXPECT_NE(app.getLoader(), nullptr);
    EXPECT_FALSE(app.isLoadingDone());

    trace().clear();
    app.update(0.01f);
    EXPECT_EQ(steps(), std::vector<std::string>{"loader.step"}) << "loading frames skip the rest of the update";
}

TEST_F(VardaneAppUpdate, RunsEveryStepInOrderInTheFrameLoadingEnds)
{
    GameData* data = new GameData("Client");
    // A single loading step makes the second update both the last loading frame and the first full
    // one, which is why "loader.step" heads the expected list.
    TestApp app(1);
    app.installNeighbours(data);
    RecordingFrameListener listener("frameListener");
    app.addFrameListener(&listener);

    app.update(0.01f);
    trace().clear();
    app.update(0.01f);

    const std::vector<std::string> expected = {
        "loader.step", "missions", "client", "server", "audio", "input", "scene.removeDead", "controller",
        "scene", "screens", "gui", "video", "frameListener", "fleetSpawning",
    };
    EXPECT_EQ(steps(), expected);
    EXPECT_TRUE(app.isLoadingDone());
    EXPECT_EQ(app.getLoader(), nullptr);
}

TEST_F(VardaneAppUpdate, ClampsTheFrameTimeForEveryNeighbour)
{
    GameData* data = new GameData("Client");
    TestApp app;
    app.installNeighbours(data);
    RecordingFrameListener listener("frameListener");
    app.addFrameListener(&listener);
    finishLoading(app);

    // 0.5 s is over the limit and must reach the neighbours as 0.1 s, while the 0.04 s used
    // further down is below it and passes unchanged.
    app.update(0.5f);
    int timed = 0;
    for (const Call& call : trace()) {
        // Entries with a negative dt are left out; the rest carry a frame time to compare.
        if (call.dt >= 0.0f) {
            EXPECT_FLOAT_EQ(call.dt, 0.1f) << call.step;
            ++timed;
        }
    }
    // Keeps the loop from passing merely because hardly any step had a frame time to compare.
    EXPECT_GE(timed, 8);

    trace().clear();
    app.update(0.04f);
    for (const Call& call : trace()) {
        if (call.dt >= 0.0f) {
            EXPECT_FLOAT_EQ(call.dt, 0.04f) << call.step;
        }
    }
}

TEST_F(VardaneAppUpdate, SceneControllerAndListenersGetTheClientGameData)
{
    GameData* data = new GameData("Client");
    TestApp app;
    app.installNeighbours(data);
    RecordingFrameListener listener("frameListener");
    app.addFrameListener(&listener);
    finishLoading(app);

    app.update(0.02f);
    for (const Call& call : trace()) {
        if (call.step == "scene" || call.step == "controller" || call.step == "frameListener") {
            EXPECT_EQ(call.data, data) << call.step;
        }
    }

    // Once the client is removed, the three steps must be handed null and not the pointer they got
    // in the frame before.
    app.removeClient();
    trace().clear();
    app.update(0.02f);
    for (const Call& call : trace()) {
        if (call.step == "scene" || call.step == "controller" || call.step == "frameListener") {
            EXPECT_EQ(call.data, nullptr) << call.step << " without a client";
        }
    }
}

TEST_F(VardaneAppUpdate, GuiAnimationsStartOnTheSixthFrameAfterLoading)
{
    TestApp app;
    app.installNeighbours(nullptr);
    finishLoading(app);
    // The frame in which loading ended was the first counted one.
    for (int frame = 2; frame <= 7; ++frame) {
        // Cleared in every pass, so the count is for one frame: 0 in frames 2 to 5, then 1 in
        // frame 6 and 1 in frame 7.
        trace().clear();
        app.update(0.01f);
        EXPECT_EQ(count("animations"), frame >= 6 ? 1 : 0) << "frame " << frame;
    }
}

// The editor's planet screen slides its panels: the animations run there from the same frame on.
TEST_F(VardaneAppUpdate, EditorModeRunsTheGuiAnimationsButNoMissions)
{
    StartupOptions::getSingleton()->editor = true;
    TestApp app;
    app.installNeighbours(nullptr);
    finishLoading(app);
    for (int frame = 0; frame < 10; ++frame)
        app.update(0.01f);
    // Frames 2 to 11 after the loading frame; the animator from the sixth on.
    EXPECT_EQ(count("animations"), 6);
    EXPECT_EQ(count("missions"), 0);
    // The trace runs on over all ten updates, so the client is counted once for each. The client
    // step runs in editor mode although the missions do not.
    EXPECT_EQ(count("client"), 10);
}

TEST_F(VardaneAppUpdate, SteamCallbacksRunOnlyAboveTwoSeconds)
{
    TestApp app;
    app.installNeighbours(nullptr);
    finishLoading(app);
    // The checks compare with this starting count, so they don't depend on what loading has added.
    // The 0.0625 s steps stay below the 0.1 s clamp and are added in full.
    const int before = SteamLayer::getCallbackRunCount();
    // The frame in which loading ended added 0.01 s; 1/16 s steps are exact in binary, so the sums are too.
    for (int frame = 0; frame < 31; ++frame)
        app.update(0.0625f);
    EXPECT_EQ(SteamLayer::getCallbackRunCount(), before) << "1.9475 s accumulated";
    app.update(0.0625f);
    EXPECT_EQ(SteamLayer::getCallbackRunCount(), before + 1) << "2.0095 s accumulated";
    for (int frame = 0; frame < 31; ++frame)
        app.update(0.0625f);
    // The time must restart from zero, not keep the 0.0095 s left over. With that remainder the
    // next update would reach 2.0095 s and run the callbacks one frame early.
    EXPECT_EQ(SteamLayer::getCallbackRunCount(), before + 1) << "the time restarts from zero";
    app.update(0.0625f);
    EXPECT_EQ(SteamLayer::getCallbackRunCount(), before + 1) << "exactly 2.0 does not run them";
    app.update(0.0625f);
    // The 33rd step since the restart brings the sum to 2.0625 s, the first value above the limit.
    EXPECT_EQ(SteamLayer::getCallbackRunCount(), before + 2);
}

TEST_F(VardaneAppUpdate, AFrameListenerAddedTwiceRunsTwice)
{
    TestApp app;
    app.installNeighbours(nullptr);
    finishLoading(app);
    RecordingFrameListener twice("twice");
    RecordingFrameListener once("once");
    app.addFrameListener(&twice);
    app.addFrameListener(&once);
    app.addFrameListener(&twice);

    app.update(0.01f);
    EXPECT_EQ(count("twice"), 2);
    EXPECT_EQ(count("once"), 1);

    // Takes away one of the two registrations, so the listener still runs once in the next frame.
    app.removeFrameListener(&twice);
    trace().clear();
    app.update(0.01f);
    EXPECT_EQ(count("twice"), 1);
}

TEST_F(VardaneAppUpdate, QueuedSceneRequestsAreHandledInTheUpdate)
{
    TestApp app;
    app.installNeighbours(nullptr);
    finishLoading(app);
    SceneController* controller = app.getCurrentController();
    // Registers the application's receiver with the controller's sender. The broadcast below is
    // then held back until an update handles it.
    controller->getEventSender().addReceiver(app.sceneRequests(), true);

    ValueMessage toMenu = makeSceneChangeMessage(0, -1);
    controller->getEventSender().broadcast(toMenu, 0);
    EXPECT_EQ(count("mainMenuScene.create"), 0) << "queued: nothing happens before the update";

    app.update(0.01f);
    EXPECT_EQ(count("mainMenuScene.create"), 1);
    // The controller and the application must agree on the new scene after the change.
    EXPECT_EQ(controller->getScene(), app.getCurrentScene());
    // The new scene is updated in the same frame, after the queue was drained.
    const std::vector<std::string> names = steps();
    // Gives the index of the step's first entry, or the length of the list when the step is not
    // there.
    auto position = [&names](const char* step) { return std::find(names.begin(), names.end(), step) - names.begin(); };
    const auto created = position("mainMenuScene.create");
    const auto audio = position("audio");
    const auto input = position("input");
    // Together the two comparisons place the handling of the queue between the audio and input
    // steps, ahead of the scene's own update.
    EXPECT_LT(audio, created);
    EXPECT_LT(created, input);
}

TEST_F(VardaneAppUpdate, QuitEndsTheLoopDuringLoadingAndAfter)
{
    // Five loading steps keep this application in its loading phase for both updates, so the false
    // result comes from quit and not from a finished load.
    TestApp loading(5);
    loading.installNeighbours(nullptr);
    EXPECT_TRUE(loading.update(0.01f));
    loading.quit();
    EXPECT_FALSE(loading.update(0.01f));

    // A second application takes the same path after loading, where update must return true until
    // quit is called.
    TestApp running;
    running.installNeighbours(nullptr);
    finishLoading(running);
    EXPECT_TRUE(running.update(0.01f));
    running.quit();
    EXPECT_FALSE(running.update(0.01f));
}

} // namespace
