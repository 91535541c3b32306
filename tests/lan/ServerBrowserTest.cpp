// The server-browser client against the stand-in master server: start-up, the connection results, the list
// and its time-out on a test clock, relayed entries, LAN answers and the screen's Refresh button.
#include <cctype>
#include <climits>
#include <functional>
#include <filesystem>

#include "lan/support/BrowserTestSupport.h"
#include "support/FreeUdpPort.h"
#include "transport/BitStream.h"
#include "transport/TransportPeer.h"

namespace {

// The bound address is left unset. Tests that send the record as a LAN answer have to fill it in,
// because an answer with join port 0 is dropped.
GameInfoRecord gameNamed(const std::string& name, int openSlots)
{
    GameInfoRecord record;
    record.setText("GNME", name);
    record.setInt("PCNT", openSlots);
    record.setInt("VRSN", 1);
    return record;
}

// "%d-%d-%d %d:%d:%d - ": six numbers without leading zeros, then the text.
bool hasTimeStamp(const std::string& line)
{
    // Each round reads one number and the separator after it. The numbers are checked for their
    // form only, not for their range, so an hour of 99 would pass.
    size_t at = 0;
    const char separators[] = {'-', '-', ' ', ':', ':', ' '};
    for (char separator : separators) {
        const size_t start = at;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])))
            ++at;
        const size_t digits = at - start;
        // A lone 0 is fine but 05 is not, since "%d" never pads. The length is tested before the
        // separator is read, so a line that ends early is refused without reading past its end.
        if (digits == 0 || (digits > 1 && line[start] == '0') || at >= line.size() || line[at] != separator)
            return false;
        ++at;
    }
    // The last separator was the space, so only "- " is left to match. The check in the loop
    // guarantees that the position is no more than the line's length, and compare() therefore
    // cannot throw.
    return line.compare(at, 2, "- ") == 0;
}

}  // namespace

TEST_F(BrowserTest, StartingWithoutParametersFailsAfterTheHeader)
{
    // Without setParameters there is nothing to connect to. The log is opened and gets its header
    // before that is noticed, which is why two lines are expected.
    ServerBrowserCLI client;
    EXPECT_FALSE(client.StartUp());
    EXPECT_EQ(client.getPeer(), nullptr);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"Vardane Reach - Server Browser Client LOG file.",
                                                    "ServerBrowserCLI.StartUp: Parameter not set"}));
    for (const std::string& line : logLines())
        EXPECT_TRUE(hasTimeStamp(line)) << line;
    // Beside the game's logs in the user folder; nothing in the working folder (the game's install root).
    EXPECT_EQ(ServerBrowserCLI::logPath(),
              profile.path() + "/Documents/My Games/Halcyrex Studios/Vardane Reach/logs/logbrowsercli.txt");
    // LOG_FILE is looked up relative to the working folder here, unlike the full path checked
    // above.
    EXPECT_FALSE(std::filesystem::exists(ServerBrowserCLI::LOG_FILE));
}

TEST_F(BrowserTest, APasswordNotOfSixteenBytesNeverConnects)
{
    writeGlobals("short", 0);
    // The master is up and reachable, so the only thing that can stop the start is the password of
    // five bytes.
    ASSERT_TRUE(master.start(MASTER_PASSWORD));
    RecordingScreen screen;
    LanBroadcast browser(&screen, false);
    browser.setParameters("127.0.0.1", master.port());
    EXPECT_FALSE(browser.StartUp());
    EXPECT_EQ(browser.getState(), ServerBrowserCLI::STATE_OFFLINE);
    EXPECT_TRUE(logged("ServerBrowserCLI.StartUp: master-server password not set"));
    // Refresh is switched off for the attempt and must be switched on again when it fails, or the
    // player could not try again.
    EXPECT_EQ(screen.events, (std::vector<std::string>{"off", "on"}));
    // Looks through the whole log, because the password must not turn up in it, not even in a
    // message about its being unusable.
    for (const std::string& line : logTexts())
        EXPECT_EQ(line.find("short"), std::string::npos) << line;
}

TEST_F(BrowserTest, ConnectionFailuresGiveTheirReasons)
{
    struct Case {
        const char* name;
        const char* masterPassword;
        StandinMasterServer::Mode mode;
        bool deadPort;
        int reason;
        const char* line;
    };
    const Case cases[] = {
        {"wrong password", "fedcba9876543210", StandinMasterServer::NORMAL, false, 1,
         "Connecting: ID_INVALID_PASSWORD"},
        {"dead port", MASTER_PASSWORD, StandinMasterServer::NORMAL, true, 0, "Connecting: ID_CONNECTION_ATTEMPT_FAILED"},
        {"version rejected", MASTER_PASSWORD, StandinMasterServer::REJECT_VERSION, false, 8, "Online: Wrong Version"},
    };
    for (const Case& c : cases) {
        StandinMasterServer caseMaster;
        ASSERT_TRUE(caseMaster.start(c.masterPassword)) << c.name;
        caseMaster.setMode(c.mode);
        RecordingScreen screen;
        RecordingBrowser browser(&screen, false);
        // Shortened so that the attempt at the dead port gives up well within the three seconds
        // allowed below.
        browser.setConnectTiming(2, 50);
        browser.setParameters("127.0.0.1", c.deadPort ? freeUdpPort() : caseMaster.port());
        ASSERT_TRUE(browser.StartUp()) << c.name;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (browser.reasons.empty() && std::chrono::steady_clock::now() < end) {
            caseMaster.poll();
            browser.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Comparing the whole list also checks that a failure is reported once and not on each
        // following update.
        EXPECT_EQ(browser.reasons, std::vector<int>{c.reason}) << c.name;
        EXPECT_EQ(browser.getState(), ServerBrowserCLI::STATE_OFFLINE) << c.name;
        EXPECT_TRUE(logged(c.line)) << c.name;
        EXPECT_EQ(screen.events.back(), "on") << c.name;
    }
}

TEST_F(BrowserTest, AListAskedWhileConnectingGoesOutOnceAccepted)
{
    ASSERT_TRUE(master.start(MASTER_PASSWORD));
    ServerBrowserCLI client;
    client.setParameters("127.0.0.1", master.port());
    ASSERT_TRUE(client.StartUp());
    ASSERT_TRUE(client.connect(false, false));
    // The request is made before the connection stands, so the client has to remember it and send
    // it when the master accepts. The state right after shows that the call itself neither waits
    // nor fails.
    client.requestGameList(true);
    EXPECT_EQ(client.getState(), ServerBrowserCLI::STATE_CONNECTING);
    ASSERT_TRUE(pumpUntil([&] { return master.listRequests() == 1; }, {&client}));
    EXPECT_EQ(client.getState(), ServerBrowserCLI::STATE_ONLINE);
    EXPECT_EQ(master.versionMessages(), 1);
    EXPECT_TRUE(pumpUntil([&] { return !client.isListPending(); }, {&client}));
    EXPECT_TRUE(logged("Connect accepted"));
    EXPECT_TRUE(logged("Gamelist complete"));
}

TEST_F(BrowserTest, ASilentMasterEndsTheListAfterTenSecondsOfTheClock)
{
    ASSERT_TRUE(master.start(MASTER_PASSWORD));
    // In this mode the master takes the list request but never replies, so only the time-out can
    // end the list.
    master.setMode(StandinMasterServer::SILENT);
    RecordingScreen screen;
    RecordingBrowser browser(&screen, false);
    browser.setClock(&clock);
    browser.setParameters("127.0.0.1", master.port());
    ASSERT_TRUE(browser.StartUp());
    ASSERT_TRUE(pumpUntil([&] { return master.listRequests() == 1; }, {&browser}));
    clock.seconds += 9;
    // The condition never holds, so this just keeps pumping until the limit of 30 is used up. It
    // gives the browser the chance to end the list too early, at 9 seconds.
    pumpUntil([] { return false; }, {&browser}, 30);
    EXPECT_TRUE(browser.isListPending());
    EXPECT_EQ(browser.listsComplete, 0);
    // 9 + 1 reaches exactly ten seconds on the test clock, and a single update must be enough to
    // end the list.
    clock.seconds += 1;
    browser.update();
    EXPECT_FALSE(browser.isListPending());
    EXPECT_EQ(browser.listsComplete, 1);
    EXPECT_TRUE(logged("Gamelist complete"));
    // The time-out lets the player refresh again, as a complete list does.
    EXPECT_EQ(screen.events, (std::vector<std::string>{"off", "on", "off", "on"}));
}

TEST_F(BrowserTest, PublishedGamesAreRelayedWithTheAddressTheMasterSaw)
{
    ASSERT_TRUE(master.start(MASTER_PASSWORD));
    ServerBrowserCLI publisher;
    publisher.setParameters("127.0.0.1", master.port());
    ASSERT_TRUE(publisher.StartUp());
    SystemAddress bound;
    bound.fromString("192.168.1.20|4000");
    publisher.publishGame(bound, gameNamed("first", 2));
    ASSERT_TRUE(pumpUntil([&] { return master.entries().size() == 1; }, {&publisher}));
    // Every publication replaces the publisher's entry.
    publisher.publishGame(bound, gameNamed("second", 1));
    ASSERT_TRUE(pumpUntil([&] { return master.entries().begin()->second.getText("GNME") == "second"; }, {&publisher}));

    RecordingScreen screen;
    LanBroadcast browser(&screen, false);
    browser.setParameters("127.0.0.1", master.port());
    ASSERT_TRUE(browser.StartUp());
    ASSERT_TRUE(pumpUntil([&] { return !screen.events.empty() && screen.events.back() == "on" &&
                                       screen.games.size() == 1; },
                          {&publisher, &browser}));
    // The game arrives between the second "off" and the last "on", so it is shown before the list
    // is complete and Refresh comes back.
    EXPECT_EQ(screen.events, (std::vector<std::string>{"off", "on", "off", "game", "on"}));
    const GameInfoRecord& game = screen.games[0];
    EXPECT_EQ(game.mPacketId, GameInfoRecord::ID_RELAYED);
    EXPECT_FALSE(game.mFromLan);
    EXPECT_EQ(game.getText("GNME"), "second");
    EXPECT_EQ(game.getInt("PCNT"), 1);
    // The host is the address the master saw, joined with port 4000 from the publisher's bound
    // address and not with the port of its connection. The bound address itself is passed on
    // unchanged.
    EXPECT_EQ(game.mHostAddress.toString(), "127.0.0.1|4000");
    EXPECT_EQ(game.mBoundAddress.toString(), "192.168.1.20|4000");
    EXPECT_TRUE(logged("Name - second"));
    EXPECT_TRUE(logged("Version - 1"));
    EXPECT_TRUE(logged("Player count - 1"));

    // A publisher that leaves is no longer listed.
    publisher.ShutDown();
    // The publisher is left out of the pumping, as it has already shut down.
    EXPECT_TRUE(pumpUntil([&] { return master.entries().empty(); }, {&browser}));
}

TEST_F(BrowserTest, ALanAnswerIsListedWhileOfflineWithTheSendersHost)
{
    // Plays the part of a game server: a bare transport peer that does nothing but answer offline
    // pings with a fixed record.
    TransportPeer answerer;
    answerer.setLogSink([](const std::string&) {});
    ASSERT_EQ(answerer.start(0, 1, "127.0.0.1"), TransportPeer::START_OK);
    GameInfoRecord record = gameNamed("lan\x01game\x1b[2J", 3);
    record.mBoundAddress.fromString("10.1.2.3|5055");
    BitStream answer;
    record.write(answer);
    answerer.setOfflinePingResponse(answer.getData(), answer.getNumberOfBytesUsed());
    // The answerer's port is entered as the broadcast port, and that is how the ping finds it.
    writeGlobals(MASTER_PASSWORD, answerer.boundPort());

    RecordingScreen screen;
    LanBroadcast browser(&screen, true);
    // No master server is given. In LAN mode the start still succeeds, and the browser stays
    // offline while it lists answers.
    browser.setParameters("", 0);
    ASSERT_TRUE(browser.StartUp());
    EXPECT_EQ(browser.getState(), ServerBrowserCLI::STATE_OFFLINE);
    ASSERT_TRUE(browser.pingLan("127.0.0.1"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (screen.games.empty() && std::chrono::steady_clock::now() < end) {
        TransportPacket ignored;
        // Receiving is what makes the answerer handle the ping. The packet itself is of no
        // interest.
        answerer.receive(ignored);
        browser.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(screen.games.size(), 1u);
    EXPECT_TRUE(screen.games[0].mFromLan);
    EXPECT_EQ(screen.games[0].mBoundAddress.toString(), "127.0.0.1|5055");
    EXPECT_EQ(screen.games[0].getInt("PCNT"), 3);
    // Control characters of a stranger's game name never reach the log.
    EXPECT_TRUE(logged("Name - lan?game?[2J"));
}

// Answers to the browser's own pings that no game could send: each is dropped with a log line, and the
// honest answer to the next ping is listed.
TEST_F(BrowserTest, ALanAnswerWithJoinPortZeroOrValuesOutOfRangeIsNotListed)
{
    TransportPeer answerer;
    answerer.setLogSink([](const std::string&) {});
    ASSERT_EQ(answerer.start(0, 1, "127.0.0.1"), TransportPeer::START_OK);
    writeGlobals(MASTER_PASSWORD, answerer.boundPort());
    RecordingScreen screen;
    LanBroadcast browser(&screen, true);
    browser.setParameters("", 0);
    ASSERT_TRUE(browser.StartUp());
    auto answerWith = [&answerer](const GameInfoRecord& record) {
        BitStream answer;
        record.write(answer);
        answerer.setOfflinePingResponse(answer.getData(), answer.getNumberOfBytesUsed());
    };
    auto honest = [] {
        GameInfoRecord record = gameNamed("honest", 3);
        record.mBoundAddress.fromString("10.1.2.3|5055");
        return record;
    };
    struct Case {
        const char* what;
        std::function<void(GameInfoRecord&)> spoil;
        const char* logged;
    };
    // Each case spoils one value of an otherwise good record, so the reason in the log is
    // unambiguous. 65 is the first number of open slots above the limit of 64.
    const std::vector<Case> cases{
        {"join port 0", [](GameInfoRecord& r) { r.mBoundAddress.fromString("10.1.2.3|0"); }, "join port 0"},
        {"open slots -2^31", [](GameInfoRecord& r) { r.setInt("PCNT", INT32_MIN); }, "open slots -2147483648 outside 0-64"},
        {"open slots 65", [](GameInfoRecord& r) { r.setInt("PCNT", 65); }, "open slots 65 outside 0-64"},
        {"version 2^31-1", [](GameInfoRecord& r) { r.setInt("VRSN", INT32_MAX); }, "version 2147483647 outside 0-65535"},
    };
    for (const Case& c : cases) {
        // The honest game of the previous case is still in the list and would make the check for
        // an empty one fail.
        screen.games.clear();
        GameInfoRecord bad = honest();
        c.spoil(bad);
        answerWith(bad);
        ASSERT_TRUE(browser.pingLan("127.0.0.1")) << c.what;
        // The line contains the reason, which differs from case to case, so a line left by an
        // earlier case cannot end the wait.
        const std::string dropped = std::string("ServerBrowserCLI: dropped a game record from 127.0.0.1|") +
                                    std::to_string(answerer.boundPort()) + ": " + c.logged;
        // The bad answer is handled before the answerer is given the honest one for the next ping.
        const auto badBy = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // A game that does not appear is nothing to wait for, so the loop waits for the log line
        // that says the answer was handled.
        while (!logged(dropped) && std::chrono::steady_clock::now() < badBy) {
            TransportPacket ignored;
            answerer.receive(ignored);
            browser.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(logged(dropped)) << c.what;
        EXPECT_TRUE(screen.games.empty()) << c.what;
        answerWith(honest());
        // A second ping is needed, as the answerer only speaks when asked. It also shows that a
        // dropped answer does not shut out later ones from the same address.
        ASSERT_TRUE(browser.pingLan("127.0.0.1")) << c.what;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (screen.games.empty() && std::chrono::steady_clock::now() < end) {
            TransportPacket ignored;
            answerer.receive(ignored);
            browser.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(screen.games.size(), 1u) << c.what;
        EXPECT_EQ(screen.games[0].getText("GNME"), "honest") << c.what;
        EXPECT_EQ(screen.games[0].getInt("PCNT"), 3) << c.what;
    }
}

TEST_F(BrowserTest, TheBroadcastPortComesFromTheGlobalsOrIsZero)
{
    // No port has been written to the globals yet, and 0 stands for that.
    EXPECT_EQ(LanBroadcast::broadcastPort(), 0);
    writeGlobals(MASTER_PASSWORD, 43211);
    EXPECT_EQ(LanBroadcast::broadcastPort(), 43211);
}

TEST_F(BrowserTest, ShuttingDownForgetsTheMasterServer)
{
    ASSERT_TRUE(master.start(MASTER_PASSWORD));
    ServerBrowserCLI client;
    client.setParameters("127.0.0.1", master.port());
    ASSERT_TRUE(client.StartUp());
    ASSERT_TRUE(client.connect(false, false));
    ASSERT_TRUE(pumpUntil([&] { return client.getState() == ServerBrowserCLI::STATE_ONLINE; }, {&client}));
    client.ShutDown();
    EXPECT_EQ(client.getState(), ServerBrowserCLI::STATE_OFFLINE);
    EXPECT_TRUE(logged("ServerBrowserCLI.ShutDown: Normal shutdown."));
    EXPECT_EQ(client.getPeer(), nullptr);
    // Shutting down clears the parameters too, so a new start fails until setParameters has been
    // called again.
    EXPECT_FALSE(client.StartUp());
}
