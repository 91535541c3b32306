// The multiplayer road on the real game window: main menu -> Multiplayer -> LAN shows the server browser; a
// game of this test process (a real server answering LAN pings, with a password) is listed, hovered,
// selected and joined through the password panel; then the game creates its own LAN game, which this process
// hears announced under its name, and a second creation after leaving the lobby succeeds on the same port.
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <chrono>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "GameWindowRig.h"
#include "ai/AISystem.h"
#include "core/Globals.h"
#include "core/PlayerProfile.h"
#include "gamedata/GameCreationParameters.h"
#include "missions/MissionManager.h"
#include "network/ComputerOpponentLink.h"
#include "network/GameInfoRecord.h"
#include "network/LanBroadcast.h"
#include "network/Server.h"
#include "network/ServerBrowserScreen.h"
#include "statistics/StatisticsManager.h"
#include "support/FreeUdpPort.h"

namespace {

// Element centres of the reference layout (1280 x 720).
const int kStartScreen[] = {640, 500};
const int kMultiplayerButton[] = {240, 290};
const int kLanButton[] = {240, 232};
const int kBrowserCreate[] = {516, 652};
const int kBrowserRefresh[] = {762, 652};
const int kBrowserJoin[] = {1008, 652};
const int kFirstLine[] = {630, 198};
const int kFirstLineShade[] = {700, 182};  // the first line's frame, clear of its labels
const int kPasswordBox[] = {640, 357};
const int kPasswordOk[] = {535, 418};
const int kCreatePasswordBox[] = {640, 390};
const int kCreateOk[] = {535, 453};
// A click beside a focused text box only takes its focus: the headlines of the two panels.
const int kPasswordHeadline[] = {640, 285};
const int kCreateHeadline[] = {640, 250};
const int kLobbyCancel[] = {140, 652};
const int kFirstSlotEdge[] = {41, 150};
const GameWindowRig::Colour kSlotFrameEdge{90, 120, 170};

void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }

int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The browser's LAN ping is a broadcast: on a machine that does not deliver its own broadcasts nothing can
// be listed.
bool localBroadcastArrives()
{
    const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    bool arrived = false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t length = sizeof(address);
    const int on = 1;
    timeval wait{1, 0};
    if (receiver >= 0 && sender >= 0 && bind(receiver, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        setsockopt(sender, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) == 0 &&
        setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait)) == 0) {
        address.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        char byte = 'x';
        if (sendto(sender, &byte, 1, 0, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 1)
            arrived = recv(receiver, &byte, 1, 0) == 1;
    }
    if (receiver >= 0)
        close(receiver);
    if (sender >= 0)
        close(sender);
    return arrived;
}

// A LAN game of this process, updated by its own thread while the game window is driven.
class TestLanGame {
public:
    explicit TestLanGame(const std::string& password)
    {
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        AISystem::installServerLink();
        AISystem::destroy();
        server = std::make_unique<Server>(true, true);
        GameCreationParameters* parameters = server->getGameCreationParameters();
        parameters->clearFactionDefinitions();
        for (int id = 0; id < 4; ++id) {
            auto definition = parameters->addFactionDefinition(id, id % 3, L"slot", 0, 0, 0, -1, Ogre::Vector3::ZERO,
                                                               Ogre::Vector3::ZERO);
            definition->slotStatus = id < 3 ? 1 : 0;
            definition->playerType = 0;
        }
        parameters->gameSettings.gameName = L"Rumble In QX HQ";
        profile.serverPort = freeUdpPort();
        server->setPlayerProfile(&profile);
        started = server->start(&password) == 0;
        server->update(0.0f);
        pump = std::thread([this] {
            while (!stopping) {
                server->update(0.05f);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~TestLanGame()
    {
        stopping = true;
        pump.join();
        server.reset();
        AISystem::destroy();
        ComputerOpponentLink::install(nullptr);
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
    }

    bool started = false;

private:
    PlayerProfile profile;
    std::unique_ptr<Server> server;
    std::atomic<bool> stopping{false};
    std::thread pump;
};

// What this process hears when it pings the LAN port of this machine.
class Listener : public ServerBrowserScreen {
public:
    void addOpenGame(const GameInfoRecord& record) override { names.push_back(record.getText("GNME")); }
    void setRefreshEnabled(bool) override {}
    void showPasswordRequest() override {}
    std::vector<std::string> names;
};

bool heardGame(const std::string& name)
{
    Listener listener;
    LanBroadcast browser(&listener, true);
    browser.setParameters("", 0);
    if (!browser.StartUp() || !browser.pingLan("127.0.0.1"))
        return false;
    for (int i = 0; i < 200; ++i) {
        browser.update();
        for (const std::string& heard : listener.names)
            if (heard == name)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class ServerBrowserWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!rig.open(::testing::UnitTest::GetInstance()->current_test_info()->name()))
            GTEST_SKIP() << "no display: run under xvfb-run";
        // The game's own connection settings: this process answers and listens on the same LAN port.
        ASSERT_TRUE(Globals::getSingleton()->load(std::string(VR_CONTENT_DIR) + "/data/VardaneGlobals.xml"));
        ASSERT_TRUE(rig.startToMainMenu({"-log"}))
            << rig.log("log.txt");
        settle();
    }
    void TearDown() override
    {
        if (HasFailure() && !rig.home().empty())
            rig.keepLogs(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Globals::destroySingleton();
    }
    bool lobbies(int count, int seconds)
    {
        return rig.waitFor([&] { return occurrences(rig.log("logNetwork.txt"), "phase changed to pregame_lobby") >= count; },
                           seconds);
    }
    std::string state() { return rig.running() ? "the game still runs" : "the game ended"; }

    GameWindowRig rig;
};

// Over 30 s: a LAN search, a join through the password panel and the game's own LAN game heard by the test, each over the network.
TEST_F(ServerBrowserWindow, BrowseJoinWithAPasswordAndCreateOnTheLan)
{
    // Each screen is read once its words have come to rest (the menus slide in).
    ASSERT_TRUE(rig.click(kStartScreen[0], kStartScreen[1]));
    ASSERT_TRUE(rig.textStandsAt("Multiplayer", kMultiplayerButton[0], kMultiplayerButton[1], 30));
    ASSERT_TRUE(rig.click(kMultiplayerButton[0], kMultiplayerButton[1]));
    ASSERT_TRUE(rig.textStandsAt("Local network", kLanButton[0], kLanButton[1], 30)) << "the multiplayer menu";
    ASSERT_TRUE(rig.click(kLanButton[0], kLanButton[1]));
    ASSERT_TRUE(rig.textStandsAt("Join", kBrowserJoin[0], kBrowserJoin[1], 30));
    rig.screenshot("browser-1-lan");
    rig.auditGui("serverbrowser");
    const GameWindowRig::Colour emptyList = rig.pixel(kFirstLineShade[0], kFirstLineShade[1]);

    // Without local broadcasts the listing and the join cannot be walked here; creating still can.
    const bool broadcasts = localBroadcastArrives();
    if (!broadcasts)
        std::cout << "[ SKIPPED  ] listing and joining: this machine does not deliver its own LAN broadcasts\n";
    if (broadcasts) {
        TestLanGame lanGame("letmein");
        ASSERT_TRUE(lanGame.started);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the refresh time-out of the first search
        ASSERT_TRUE(rig.click(kBrowserRefresh[0], kBrowserRefresh[1]));
        const bool listed =
            rig.waitFor([&] { return !near(rig.pixel(kFirstLineShade[0], kFirstLineShade[1]), emptyList, 6); }, 10);
        rig.screenshot("browser-2-listed");
        ASSERT_TRUE(listed) << "the LAN game is listed";
        const GameWindowRig::Colour normal = rig.pixel(kFirstLineShade[0], kFirstLineShade[1]);
        ASSERT_TRUE(rig.moveTo(kFirstLine[0], kFirstLine[1]));
        rig.waitFor([&] { return !near(rig.pixel(kFirstLineShade[0], kFirstLineShade[1]), normal, 6); }, 5);
        rig.screenshot("browser-3-hovered");
        const GameWindowRig::Colour hovered = rig.pixel(kFirstLineShade[0], kFirstLineShade[1]);
        EXPECT_FALSE(near(hovered, normal, 6)) << "hovering gives the hovered look";
        ASSERT_TRUE(rig.click(kFirstLine[0], kFirstLine[1]));
        ASSERT_TRUE(rig.moveTo(640, 30));
        rig.waitFor([&] { return near(rig.pixel(kFirstLineShade[0], kFirstLineShade[1]), hovered, 6); }, 5);
        rig.screenshot("browser-4-selected");
        EXPECT_TRUE(near(rig.pixel(kFirstLineShade[0], kFirstLineShade[1]), hovered, 6)) << "the selected line keeps it";

        // The game asks for a password: a wrong one brings the panel back, the right one reaches the lobby.
        ASSERT_TRUE(rig.click(kBrowserJoin[0], kBrowserJoin[1]));
        rig.textsStandStill();
        rig.screenshot("browser-5-password");
        ASSERT_TRUE(rig.click(kPasswordBox[0], kPasswordBox[1]));
        ASSERT_TRUE(rig.type("nope"));
        ASSERT_TRUE(rig.click(kPasswordHeadline[0], kPasswordHeadline[1]));
        rig.textsStandStill();
        rig.screenshot("browser-6-password-stars");
        ASSERT_TRUE(rig.click(kPasswordOk[0], kPasswordOk[1]));
        settle();
        settle();
        rig.screenshot("browser-7-password-again");
        EXPECT_EQ(occurrences(rig.log("logNetwork.txt"), "phase changed to pregame_lobby"), 0);
        ASSERT_TRUE(rig.click(kPasswordBox[0], kPasswordBox[1]));
        ASSERT_TRUE(rig.type("letmein"));
        ASSERT_TRUE(rig.click(kPasswordHeadline[0], kPasswordHeadline[1]));
        ASSERT_TRUE(rig.click(kPasswordOk[0], kPasswordOk[1]));
        ASSERT_TRUE(lobbies(1, 30)) << state();
        rig.textsStandStill();
        rig.screenshot("browser-8-guest-lobby");
        ASSERT_TRUE(rig.click(kLobbyCancel[0], kLobbyCancel[1]));
        ASSERT_TRUE(rig.textStandsAt("Join", kBrowserJoin[0], kBrowserJoin[1], 30)) << "back in the browser";
    }

    // Back in the LAN browser: a game of the window's own, announced under the default name.
    rig.screenshot("browser-9-back");
    ASSERT_TRUE(rig.click(kBrowserCreate[0], kBrowserCreate[1]));
    ASSERT_TRUE(rig.textStandsAt("Password", 640, 369, 30)) << "the create panel";
    ASSERT_TRUE(rig.click(kCreatePasswordBox[0], kCreatePasswordBox[1]));
    ASSERT_TRUE(rig.type("abc"));
    ASSERT_TRUE(rig.click(kCreateHeadline[0], kCreateHeadline[1]));
    rig.textsStandStill();
    rig.screenshot("browser-10-create");
    rig.auditGui("serverbrowser-create");
    ASSERT_TRUE(rig.click(kCreateOk[0], kCreateOk[1]));
    ASSERT_TRUE(lobbies(2, 30)) << state();
    rig.waitFor([&] { return near(rig.pixel(kFirstSlotEdge[0], kFirstSlotEdge[1]), kSlotFrameEdge, 12); }, 10);
    rig.textsStandStill();
    rig.screenshot("browser-11-host-lobby");
    rig.auditGui("serverbrowser-host-lobby");
    EXPECT_TRUE(near(rig.pixel(kFirstSlotEdge[0], kFirstSlotEdge[1]), kSlotFrameEdge, 12)) << "the lobby's first slot";
    EXPECT_TRUE(heardGame("Rumble In QX HQ")) << "the created game answers the LAN under its name";

    // Leaving the lobby frees the port: the next game starts on it again.
    ASSERT_TRUE(rig.click(kLobbyCancel[0], kLobbyCancel[1]));
    ASSERT_TRUE(rig.textStandsAt("Join", kBrowserJoin[0], kBrowserJoin[1], 30)) << "back in the browser";
    ASSERT_TRUE(rig.click(kBrowserCreate[0], kBrowserCreate[1]));
    ASSERT_TRUE(rig.textStandsAt("Password", 640, 369, 30)) << "the create panel";
    ASSERT_TRUE(rig.click(kCreateOk[0], kCreateOk[1]));
    ASSERT_TRUE(lobbies(3, 30)) << state();
    rig.textsStandStill();
    rig.screenshot("browser-12-second-host-lobby");
    EXPECT_EQ(rig.closeAndWait(), 0);
}

} // namespace
