// The server browser against real servers over the loopback: a LAN game answering the browser's ping and an
// internet game listed by the stand-in master server are shown with their names and open slots, and the
// browser's join reaches the server's lobby.
#include <chrono>
#include <thread>

#include "MenuFixture.h"

#include "ai/AISystem.h"
#include "core/Globals.h"
#include "core/Utilities.h"
#include "frontend/BrowserGamePanel.h"
#include "frontend/ServerBrowserControl.h"
#include "gamedata/GameCreationParameters.h"
#include "gui/ActionEvent.h"
#include "gui/GuiManager.h"
#include "gui/ScrollPane.h"
#include "gui/TextArea.h"
#include "lan/support/StandinMasterServer.h"
#include "missions/MissionManager.h"
#include "network/ComputerOpponentLink.h"
#include "network/ConnectionPayloads.h"
#include "network/GameMessageIds.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "statistics/StatisticsManager.h"
#include "support/FreeUdpPort.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

const char* const kMasterPassword = "0123456789abcdef";

class TestServer : public Server {
public:
    using Server::Server;
    // Gives the tests the bound port and the tear-down the connection count. Null if the server
    // has no network of that type.
    RakNetServer* frontEnd() const { return dynamic_cast<RakNetServer*>(getNetwork()); }
};

class LoopbackBrowser : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        AISystem::installServerLink();
        AISystem::destroy();
        browser = new ServerBrowserControl(gui, gui->getOverlay("MainMenu/ServerBrowser"));
        // Set before init() and aimed at the loopback, so that the search finds the server on this
        // machine.
        browser->setLanPingTarget("127.0.0.1");
        browser->init();
    }
    void TearDown() override
    {
        if (player)
            player->shutdown(100);
        player.reset();
        // The server's shutdown waits for its connections: let it see the player go first.
        for (int i = 0; server && i < 100 && server->frontEnd() && server->frontEnd()->getPeer() &&
                        server->frontEnd()->getPeer()->connectionCount() > 0;
             ++i) {
            // The player is gone by now, but the server only notices when it reads its packets.
            // The loop ends once no connection is left, or after 100 rounds of 2 ms if one never
            // goes.
            server->frontEnd()->receivePackets();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        server.reset();
        AISystem::destroy();
        ComputerOpponentLink::install(nullptr);
        MissionManager::destroySingleton();
        StatisticsManager::destroySingleton();
        Globals::destroySingleton();
        MenuFixture::TearDown();
    }

    void setConnectionGlobals(uint16_t broadcastPort, uint16_t masterPort)
    {
        Globals* globals = Globals::getSingleton();
        globals->setNumberForTest("network", "connection", "broadcastport", broadcastPort);
        // A masterPort of 0 stands for a test without a master: no remote host is set.
        globals->setStringForTest("network", "connection", "remotehost", masterPort ? "127.0.0.1" : "");
        globals->setNumberForTest("network", "connection", "remoteport", masterPort);
        globals->setStringForTest("network", "connection", "remotepassword", kMasterPassword);
    }
    // A server with three open player slots and one closed, named as the create-game flow names it.
    void startServer(bool lan)
    {
        server = std::make_unique<TestServer>(true, lan);
        GameCreationParameters* parameters = server->getGameCreationParameters();
        parameters->clearFactionDefinitions();
        for (int id = 0; id < 4; ++id) {
            auto definition = parameters->addFactionDefinition(id, id, L"slot", 0, 0, 0, -1, Ogre::Vector3::ZERO,
                                                               Ogre::Vector3::ZERO);
            // Slots 0 to 2 get status 1 and slot 3 gets 0, which gives the 3 that the tests read
            // from OpenSlots. The definitions were cleared above so that earlier ones cannot add
            // to the count.
            definition->slotStatus = id < 3 ? 1 : 0;
            definition->playerType = 0;
        }
        parameters->gameSettings.gameName = utf8ToWide(ServerBrowserControl::DEFAULT_GAME_NAME);
        serverProfile.serverPort = freeUdpPort();
        // The server is handed a pointer, so the profile is a member of the fixture and not a
        // local of this function.
        server->setPlayerProfile(&serverProfile);
        ASSERT_EQ(server->start(nullptr), 0);
        // The first frame sets the record the server answers pings with.
        server->update(0.0f);
    }
    // Frames of the server, the master and the screen (a real-time bound: the peers are real sockets).
    bool runUntil(const std::function<bool()>& done)
    {
        // A condition that never comes true ends the wait with false after five seconds, on a
        // clock that changes of the system time do not move.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            if (server)
                server->update(0.0f);
            master.poll();
            browser->update(0.05f);
            if (player) {
                TransportPacket packet;
                while (player->receive(packet)) {
                    // The first byte is read as the message id, so a packet without data has to be
                    // skipped.
                    if (packet.data.empty())
                        continue;
                    // The ids are kept for the whole test, so a message that arrives during one
                    // wait is still found by a later one.
                    received.push_back(packet.data[0]);
                    if (packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
                        playerConnection = packet.connection;
                }
            }
            // Checked after the frames, so even a condition that already holds lets one round run.
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    BrowserGamePanel* firstLine() const
    {
        auto* pane = dynamic_cast<ScrollPane*>(gui->getElement("ServerBrowser/CenterPanel/ScrollPane"));
        Panel* list = pane ? pane->getInnerPanel() : nullptr;
        return list && list->getChildCount() > 0 ? dynamic_cast<BrowserGamePanel*>(list->getChildren()[0]) : nullptr;
    }
    std::wstring label(Panel* panel, const std::string& name) const
    {
        VardaneContainer* found = panel ? panel->findByName(name) : nullptr;
        auto* area = found ? dynamic_cast<TextArea*>(found) : nullptr;
        return area ? area->getDisplayText() : L"<missing>";
    }
    // The player's side of the start record the browser handed on: connect, introduce, be given a slot.
    void joinWith(const GameStartParameters& parameters)
    {
        player = std::make_unique<TransportPeer>();
        ASSERT_EQ(player->start(0, 1), TransportPeer::START_OK);
        ASSERT_TRUE(player->connect(parameters.host, parameters.port, parameters.password, 12, 200));
        // runUntil() fills playerConnection when the accept message arrives; the introduction
        // below needs it as its destination.
        ASSERT_TRUE(runUntil([&] { return playerConnection != UNASSIGNED_CONNECTION_ID; }))
            << parameters.host << "|" << parameters.port;
        BitStream init;
        ConnectionPayloads::writeClientInit(init, L"guest", 0);
        player->send(init, playerConnection);
        EXPECT_TRUE(runUntil([&] {
            return std::find(received.begin(), received.end(), ID_CLIENT_ID_MSG) != received.end();
        })) << "the server gives the player its slot in the lobby";
    }
    void open(bool lan)
    {
        command("blend_to_mainmenu");
        command("mainmenu_multiplayer");
        command(lan ? "multiplayer_lan" : "multiplayer_internet");
    }

    ServerBrowserControl* browser = nullptr;
    std::unique_ptr<TestServer> server;
    PlayerProfile serverProfile;
    StandinMasterServer master;
    std::unique_ptr<TransportPeer> player;
    std::vector<uint8_t> received;
    ConnectionId playerConnection = UNASSIGNED_CONNECTION_ID;
};

TEST_F(LoopbackBrowser, ALanGameAnswersThePingAndIsJoined)
{
    setConnectionGlobals(freeUdpPort(), 0);
    startServer(true);
    open(true);
    ASSERT_TRUE(runUntil([&] { return browser->getGameCount() == 1; }));
    BrowserGamePanel* line = firstLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(label(line, "GamePanel/GameName"), L"Rumble In QX HQ");
    EXPECT_EQ(label(line, "GamePanel/OpenSlots/Value"), L"3");
    ActionEvent doubleClick("cmd_game_doubleclicked", -1, line, std::string(), std::wstring());
    browser->handleAction(doubleClick);
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].host, "127.0.0.1") << "the address that answered";
    // The host only records the start, so no client runs yet. The port must be the one the game
    // itself is bound to, not the broadcast port from the globals.
    EXPECT_EQ(host.starts[0].port, server->frontEnd()->getBoundPort());
    joinWith(host.starts[0]);
}

TEST_F(LoopbackBrowser, AnInternetGameIsListedByTheMasterAndJoined)
{
    ASSERT_TRUE(master.start(kMasterPassword));
    // The master has to be started first, because its port goes into the globals that lead the
    // server and the browser to it.
    setConnectionGlobals(freeUdpPort(), master.port());
    startServer(false);
    // The game must be registered before the browser opens, or the master could answer the first
    // request with a list that lacks it.
    ASSERT_TRUE(runUntil([&] { return master.entries().size() == 1; }));
    open(false);
    ASSERT_TRUE(runUntil([&] { return browser->getGameCount() == 1; }));
    BrowserGamePanel* line = firstLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(label(line, "GamePanel/GameName"), L"Rumble In QX HQ");
    EXPECT_EQ(label(line, "GamePanel/OpenSlots/Value"), L"3");
    ActionEvent doubleClick("cmd_game_doubleclicked", -1, line, std::string(), std::wstring());
    browser->handleAction(doubleClick);
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].host, "127.0.0.1") << "the address the master saw";
    EXPECT_EQ(host.starts[0].port, server->frontEnd()->getBoundPort());
    joinWith(host.starts[0]);
}

} // namespace
