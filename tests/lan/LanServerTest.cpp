// A running server's side of discovery: its answer to a LAN ping and its publication to the master server,
// which follows the open slots as players join.
#include <unistd.h>

#include "frontend/FrontendTestSupport.h"
#include "lan/support/BrowserTestSupport.h"

class LanServerTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        char buffer[4096];
        // If the folder cannot be determined, the name stays empty and TearDown does not try to go
        // back.
        oldFolder = getcwd(buffer, sizeof(buffer)) ? buffer : "";
        ASSERT_EQ(chdir(profile.path().c_str()), 0);
    }
    void TearDown() override
    {
        FrontendTest::TearDown();
        Globals::destroySingleton();
        if (!oldFolder.empty()) {
            EXPECT_EQ(chdir(oldFolder.c_str()), 0);
        }
    }
    void writeGlobals(const std::string& connection)
    {
        Globals::destroySingleton();
        const std::string xml = "<network><connection>" + connection + "<remotepassword string=\"" +
                                MASTER_PASSWORD + "\"/></connection></network>";
        ASSERT_TRUE(Globals::getSingleton()->load(profile.writeFile("globals.xml", xml)));
    }
    bool runUntil(const std::function<bool()>& done, LanBroadcast* browser = nullptr)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::chrono::steady_clock::now() < end) {
            server->update(0.0f);
            master.poll();
            if (browser)
                browser->update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    int publishedOpenSlots() const
    {
        // Gives -1 unless exactly one game is listed and has the value, so "nothing published yet"
        // cannot be mistaken for 0 open slots.
        return master.entries().size() == 1 ? master.entries().begin()->second.getInt("PCNT", -1) : -1;
    }

    std::string oldFolder;
    StandinMasterServer master;
};

TEST_F(LanServerTest, AServerAnswersALanPingWithItsRecord)
{
    const uint16_t broadcastPort = freeUdpPort();
    writeGlobals("<broadcastport value=\"" + std::to_string(broadcastPort) + "\"/>");
    // Three open slots and one closed one: the closed slot must not count, so PCNT is expected to
    // be 3.
    ASSERT_EQ(startServer(true, {{0, OPEN, HUMAN}, {1, OPEN, HUMAN}, {2, OPEN, HUMAN}, {3, CLOSED, HUMAN}}), 0);
    server->getGameCreationParameters()->gameSettings.gameName = L"Evening match";
    server->update(0.0f);

    RecordingScreen screen;
    LanBroadcast browser(&screen, true);
    browser.setParameters("", 0);
    ASSERT_TRUE(browser.StartUp());
    ASSERT_TRUE(browser.pingLan("127.0.0.1"));
    ASSERT_TRUE(runUntil([&] { return !screen.games.empty(); }, &browser));
    const GameInfoRecord& game = screen.games[0];
    EXPECT_TRUE(game.mFromLan);
    EXPECT_EQ(game.getInt("PCNT"), 3);
    EXPECT_EQ(game.getInt("VRSN"), 1);
    EXPECT_EQ(game.getText("GNME"), "Evening match");
    // The host part is the address the answer came from, while the port is the server's own.
    EXPECT_EQ(game.mBoundAddress.toString(), "127.0.0.1|" + std::to_string(port()));
    EXPECT_EQ(game.mHostAddress.toString(), "0.0.0.0|" + std::to_string(port()));
}

TEST_F(LanServerTest, AMultiplayerServerPublishesItsOpenSlotsToTheMaster)
{
    ASSERT_TRUE(master.start(MASTER_PASSWORD));
    writeGlobals("<remotehost string=\"127.0.0.1\"/><remoteport value=\"" + std::to_string(master.port()) + "\"/>");
    server = std::make_unique<RecordingServer>(true, false);
    setSlots({{0, OPEN, HUMAN}, {1, OPEN, HUMAN}});
    profileRecord.serverPort = freeUdpPort();
    server->setPlayerProfile(&profileRecord);
    ASSERT_EQ(server->start(nullptr), 0);
    ASSERT_TRUE(runUntil([&] { return publishedOpenSlots() == 2; }));
    EXPECT_EQ(master.entries().begin()->second.mHostAddress.toString(), "127.0.0.1|" + std::to_string(port()));

    // The guest takes one of the two open slots. No further call asks for a publication, so the
    // server has to send the new number by itself.
    join(L"guest");
    EXPECT_TRUE(runUntil([&] { return publishedOpenSlots() == 1; }));
}
