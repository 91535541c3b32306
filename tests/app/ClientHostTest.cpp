// The application as the client's host: the pending mission start asked from inside the client's own
// update runs once that update is over, the request form waits for the next frame, quitting ends the loop.
#include <gtest/gtest.h>

#include "RecordingStandIns.h"
#include <algorithm>

#include "core/PhaseMessage.h"
#include "network/GamePhase.h"
#include "platform/SteamLayer.h"

namespace {

// A client whose packet handler brings the phase "end" (the server's last phase message).
struct EndingClient : Client {
    EndingClient() : Client(L"Player") {}
    ~EndingClient() override { record("client.delete"); }
    void update(float) override
    {
        PhaseMessage end(1);
        // The broadcast calls the receivers before it returns, so whatever the phase handler asks
        // of the host is asked while this update is still on the stack.
        getRemoteServer()->phaseSource.broadcast(end, PHASE_END);
        // Reads a member after the handler has run, so the client must still exist here. The
        // recorded phase is the one the handler set, which the test finds as 15.
        record("client.update " + std::to_string(mPhase));
    }
};

class HostApp : public TestApp {
public:
    void useEndingClient()
    {
        // The application holds its client by a plain pointer, so the old one is deleted before
        // the new one takes its place.
        delete client;
        client = new EndingClient();
    }
};

class ClientHostApp : public ::testing::Test {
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
        MissionManager::destroySingleton();
        GuiAnimator::destroySingleton();
        ScreenManager::destroySingleton();
        GuiManager::destroySingleton();
        FleetSpawnManager::destroySingleton();
        SteamLayer::resetForTest();
    }
    // Loading is spread over several updates. The limit of three frames turns a load that never
    // ends into a failed check instead of an endless loop, and the trace is cleared so a test sees
    // only its own steps.
    void finishLoading(HostApp& app)
    {
        for (int frame = 0; frame < 3 && !app.isLoadingDone(); ++frame)
            app.update(0.01f);
        ASSERT_TRUE(app.isLoadingDone());
        trace().clear();
    }
    // A step that was not recorded gets the index one past the last, equal to steps().size();
    // tests compare with that size to show that a step is absent.
    size_t indexOf(const std::string& step) const
    {
        const std::vector<std::string> names = steps();
        return static_cast<size_t>(std::find(names.begin(), names.end(), step) - names.begin());
    }
};

TEST_F(ClientHostApp, TheAppIsTheInstalledHost)
{
    HostApp app;
    // The cast gives the address of the ClientHost base, which is what the installed host pointer
    // refers to.
    EXPECT_EQ(ClientHost::get(), static_cast<ClientHost*>(&app));
}

TEST_F(ClientHostApp, PhaseEndInTheClientsUpdateReturnsToTheMenuRightAfterIt)
{
    HostApp app;
    app.installNeighbours(nullptr);
    finishLoading(app);
    app.useEndingClient();
    // Drops anything the client swap recorded, the deletion of the old client included, so the
    // indexes below belong to the one update that follows.
    trace().clear();

    app.update(0.01f);

    EXPECT_EQ(app.getClient(), nullptr) << "the return to the menus ran in this frame";
    EXPECT_LT(indexOf("client.update 15"), indexOf("client.delete")) << "never under the client's own handler";
    EXPECT_EQ(indexOf("server"), steps().size()) << "the server went with the return";
    EXPECT_FALSE(app.isReturnToMainMenuRequested());
}

TEST_F(ClientHostApp, OutsideTheFrameThePendingMissionStartRunsAtOnce)
{
    HostApp app;
    app.installNeighbours(nullptr);
    ClientHost* host = &app;
    // Called directly and not from within update, so no client code is on the stack and nothing
    // has to be put off; the checks follow without a frame in between.
    host->startPendingMission();
    EXPECT_EQ(app.getClient(), nullptr);
    EXPECT_EQ(app.getServer(), nullptr);
}

TEST_F(ClientHostApp, RequestedMissionStartWaitsForTheNextFrameAndQuitEndsTheLoop)
{
    HostApp app;
    app.installNeighbours(nullptr);
    finishLoading(app);
    ClientHost* host = &app;
    // Only marks the return as wanted: the client is still there right after the call and is gone
    // once the next update has acted on the mark.
    host->requestPendingMissionStart();
    EXPECT_TRUE(app.isReturnToMainMenuRequested());
    EXPECT_NE(app.getClient(), nullptr);
    app.update(0.01f);
    EXPECT_EQ(app.getClient(), nullptr);

    host->quitApplication();
    EXPECT_FALSE(app.update(0.01f)) << "the main loop ends";
}

} // namespace
