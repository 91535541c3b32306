// Two humans in one match: the host's application with two human slots, and a second client in a child
// process (e2e_headless_player) that joins with the password, plays three rounds and leaves. Both clients
// follow the start's phases; the child's view of each round equals what the server's match shows its
// faction at that round's strategy_main. A child with a wrong password is refused and says so. In the first
// round each player's chat line reaches the other, and each sees its own tax rate confirmed before the round
// ends.
//
// The host's frames are counted, never timed; while it waits for the child, the child's own frame budget
// (it exits non-zero naming the phase) and its exit end the wait, and a cap on the host's frames backs both.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <algorithm>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/MessageDispatcher.h"
#include "core/MessageReceiver.h"
#include "core/TextMessage.h"
#include "core/Utilities.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/HeadlessPlayerProcess.h"
#include "e2e/support/PlayerScript.h"
#include "e2e/support/ViewDigest.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/PlanetSliderChangeMessage.h"
#include "gamedata/TechSelectionMessage.h"
#include "missions/MissionManager.h"
#include "network/GamePhase.h"
#include "network/LobbyListener.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "network/SessionPlayer.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"

namespace {

const char* const PASSWORD = "two-player-secret";
constexpr int32_t ALL_PLAYERS = 2;  // the chat channel to every player
constexpr int32_t TAX_SLIDER = 0;
constexpr float HOST_TAX_RATE = 0.65f;
constexpr int PHASE_BUDGET = 400;           // host frames a phase may stay unchanged when it waits for nobody
constexpr long WAIT_FOR_CHILD_FRAMES = 8000000;  // backstop of a wait on the child; its own budget ends first
constexpr int ROUNDS = 3;
constexpr int ROUND_SECONDS = 3600;

// The phases of the start up to the first round's strategy_main, as both clients must see them.
const std::vector<int> START_PHASES = {PHASE_PREGAME_LOBBY, PHASE_PREGAME_TECHCHOOSER, PHASE_INIT_SERVER,
                                       PHASE_INIT_GAMEDATA, PHASE_INIT_FINISH,       PHASE_STRATEGY_PRE_REFRESH,
                                       PHASE_STRATEGY_MAIN};

std::string describe(const std::vector<int>& phases)
{
    std::string text;
    for (int phase : phases)
        text += (text.empty() ? "" : " ") + gamePhaseName(phase);
    return text.empty() ? "(none)" : text;
}

// The phases from the lobby on, as many as the start has.
std::vector<int> startOf(const std::vector<int>& phases)
{
    const auto lobby = std::find(phases.begin(), phases.end(), PHASE_PREGAME_LOBBY);
    const auto end = lobby + std::min<std::ptrdiff_t>(phases.end() - lobby, START_PHASES.size());
    return std::vector<int>(lobby, end);
}

// The line the server gives everyone when the child's client has joined.
std::wstring childJoined() { return std::wstring(HeadlessPlayerProcess::PLAYER_NAME) + L" [JOINED_THE_GAME]"; }

std::wstring childLeft() { return std::wstring(HeadlessPlayerProcess::PLAYER_NAME) + L" [LEFT_THE_GAME]"; }

// The chat lines the host's client is given to show (confirmed ones; its own outgoing lines pass there too).
struct ChatLog : MessageReceiver {
    bool handleMessage(GameMessage& message) override
    {
        auto* line = dynamic_cast<TextMessage*>(&message);
        if (line && line->secondId == 3)
            lines.push_back(line->text);
        return false;
    }
    bool contains(const std::wstring& part) const
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::wstring& line) { return line.find(part) != std::wstring::npos; });
    }
    std::vector<std::wstring> lines;
};


std::vector<std::string> linesOf(const std::string& file)
{
    std::istringstream in(readTextFile(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class TwoPlayerMatch : public E2eMatchTest {
protected:
    void describeFailure() override
    {
        for (const auto& child : children) {
            printTail("child log", linesOf(child->profileFolder() + "/logs/logNetwork.txt"));
            std::cout << "  child stderr: " << child->errorOutput() << "\n";
        }
    }
    void releaseMatch() override
    {
        children.clear();
        script.reset();
        if (host)
            host->getClient()->getChatSender().removeReceiver(&chat);
    }

    // The host with two open human slots in its lobby, its script acting for its client.
    void hostInLobby()
    {
        host = std::make_unique<E2eHost>(environment);
        ASSERT_TRUE(host->host(PASSWORD, 2)) << host->error();
        // Lines from the server (179) reach the client, which hands them on its chat source to the lobby's chat.
        host->getClient()->getChatSender().addReceiver(&chat, false);
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << "phases: " << host->describePhases();
        script = std::make_unique<PlayerScript>(*host->getClient());
    }
    uint16_t port() const
    {
        auto* network = dynamic_cast<RakNetServer*>(host->getServer()->getNetwork());
        return network ? network->getBoundPort() : 0;
    }
    HeadlessPlayerProcess& startChild(const std::string& password, bool talk = false)
    {
        children.push_back(std::make_unique<HeadlessPlayerProcess>());
        EXPECT_TRUE(children.back()->start("127.0.0.1", port(), password, ROUNDS, talk)) << "the child did not start";
        return *children.back();
    }
    void frame()
    {
        host->frame();
        if (host->getClient())
            script->act(E2eHost::FRAME_SECONDS);
    }
    // Host frames until the condition holds; false once the child has stopped without it, or at the cap.
    bool runWhileChildPlays(HeadlessPlayerProcess& child, const std::function<bool()>& done)
    {
        for (long frames = 0; frames < WAIT_FOR_CHILD_FRAMES; ++frames) {
            if (done())
                return true;
            if (!child.running())
                return done();
            frame();
            // The child runs in real time beside the host: give it the processor.
            std::this_thread::yield();
        }
        return false;
    }
    std::string where() const
    {
        return "host phases: " + host->describePhases() + "; host round " + std::to_string(script->round());
    }
    // The host's lobby screen: the round length in the host's copy of the settings, then its change event
    // to the client's lobby listener, which sends the settings (136).
    void setRoundLength(int seconds)
    {
        Client* client = host->getClient();
        GameCreationParameters* parameters = client->getRemoteServer()->getGameCreationParameters();
        ASSERT_NE(parameters, nullptr) << "the host's client holds no lobby settings";
        parameters->gameSettings.tacticalTurnLength = seconds;
        TechSelectionMessage change(0, -1);
        MessageDispatcher lobbyScreen;
        lobbyScreen.addReceiver(static_cast<LobbyListener*>(client), false);
        lobbyScreen.broadcast(change, 0);
    }
    // The chat box's line to everyone and the empire screen's tax slider, as the host's screens send them.
    void say(const std::wstring& text)
    {
        MessageDispatcher chatBox;
        chatBox.addReceiver(&host->getClient()->getChatReceiver(), false);
        TextMessage line(0, ALL_PLAYERS, -1, -1, text);
        chatBox.broadcast(line, ALL_PLAYERS);
    }
    void setTaxRate(float rate)
    {
        MessageDispatcher empireScreen;
        empireScreen.addReceiver(&host->getClient()->getPlanetSliderReceiver(), false);
        PlanetSliderChangeMessage tax(0, rate, -1);
        empireScreen.broadcast(tax, TAX_SLIDER);
    }
    static float taxRateOf(const GameData* match, int32_t faction)
    {
        const Faction* own = match ? match->getFaction(faction) : nullptr;
        return own && own->resources ? own->resources->globalTaxRate : -1.0f;
    }
    // The faction of the one human player that is not the host.
    int childFaction() const
    {
        for (SessionPlayer* player : host->getServer()->getPlayers())
            if (player && player->mIsAI == 0 && player->mClientId != host->getClient()->mClientId)
                return player->mFactionId;
        return -1;
    }

    std::unique_ptr<PlayerScript> script;
    std::vector<std::unique_ptr<HeadlessPlayerProcess>> children;
    ChatLog chat;
};

TEST_F(TwoPlayerMatch, TheRemotePlayerJoinsAndSeesItsFactionAsTheServerDoesEachRound)
{
    ASSERT_NO_FATAL_FAILURE(hostInLobby());
    bool roundLengthSet = false;
    script->lobbyReady = [&] { return roundLengthSet; };
    std::map<int, std::string> serverViews;  // round -> the server's view of the child's faction
    int remoteFaction = -1;
    script->strategyMain = [&](int round) {
        if (remoteFaction == -1)
            remoteFaction = childFaction();
        if (!serverViews.count(round) && host->getServer()->getGameData())
            serverViews[round] = viewDigest(*host->getServer()->getGameData(), remoteFaction);
        return true;
    };

    HeadlessPlayerProcess& child = startChild(PASSWORD);
    ASSERT_TRUE(runWhileChildPlays(child, [&] { return chat.contains(childJoined()); }))
        << "the remote never joined; " << where();
    ASSERT_NO_FATAL_FAILURE(setRoundLength(ROUND_SECONDS));
    ASSERT_TRUE(runWhileChildPlays(child, [&] {
        return host->getServer()->getGameCreationParameters()->gameSettings.tacticalTurnLength == ROUND_SECONDS;
    })) << "the server did not take the round length; " << where();
    roundLengthSet = true;

    // The host plays on while the child plays its rounds and leaves.
    EXPECT_TRUE(runWhileChildPlays(child, [&] { return !child.running(); })) << "the child still plays; " << where();
    const int exitCode = child.finish();
    EXPECT_EQ(exitCode, 0) << "the child failed: " << child.errorOutput() << "; " << where();
    // It left saying goodbye (the server heard the disconnection, no time-out was needed).
    EXPECT_TRUE(host->runUntil([&] { return chat.contains(childLeft()); }, PHASE_BUDGET))
        << "the server never saw the child leave; " << where();

    EXPECT_EQ(startOf(script->phasesSeen()), START_PHASES) << "host phases: " << describe(script->phasesSeen());
    EXPECT_EQ(startOf(child.phasesSeen()), START_PHASES) << "child phases: " << describe(child.phasesSeen());
    EXPECT_NE(remoteFaction, -1) << "no second human player on the server";
    EXPECT_NE(remoteFaction, host->getClient()->getFactionId()) << "each player has a faction of its own";

    const std::vector<std::string> childViews = child.digests();
    ASSERT_EQ(childViews.size(), static_cast<size_t>(ROUNDS))
        << "child phases: " << describe(child.phasesSeen()) << "; " << where();
    for (int round = 1; round <= ROUNDS; ++round) {
        ASSERT_TRUE(serverViews.count(round)) << "the host never reached round " << round << "; " << where();
        EXPECT_EQ(childViews[round - 1], serverViews[round])
            << "round " << round << ": " << describeDigestDifference(serverViews[round], childViews[round - 1]);
    }
}

// Both players talk in the first round: each one's line reaches the other as the server confirms it, and each
// one's tax rate shows in its own copy while the round still runs (the round end would bring it anyway).
TEST_F(TwoPlayerMatch, EachPlayerSeesTheOthersChatLineAndItsOwnTaxRateWithinTheRound)
{
    ASSERT_NO_FATAL_FAILURE(hostInLobby());
    bool greeted = false;
    bool hostTaxSeenInRound = false;
    float serverRemoteTax = -1.0f;
    script->strategyMain = [&](int round) {
        if (round != 1)
            return true;
        if (!greeted) {
            greeted = true;
            say(HeadlessPlayerProcess::HOST_LINE);
            setTaxRate(HOST_TAX_RATE);
        }
        const int32_t own = host->getClient()->getFactionId();
        hostTaxSeenInRound = hostTaxSeenInRound || taxRateOf(host->getClientGameData(), own) == HOST_TAX_RATE;
        const bool heard = chat.contains(HeadlessPlayerProcess::REMOTE_LINE);
        // The remote's line and its slider change may reach the server in different frames: the host's round
        // also waits until the server holds the remote's rate (the child holds its own button until its rate
        // comes back confirmed, so the server takes it within the round).
        if (heard && hostTaxSeenInRound)
            serverRemoteTax = taxRateOf(host->getServer()->getGameData(), childFaction());
        return heard && hostTaxSeenInRound && serverRemoteTax == HeadlessPlayerProcess::REMOTE_TAX_RATE;
    };

    HeadlessPlayerProcess& child = startChild(PASSWORD, true);
    ASSERT_TRUE(runWhileChildPlays(child, [&] { return chat.contains(childJoined()); }))
        << "the remote never joined; " << where();
    EXPECT_TRUE(runWhileChildPlays(child, [&] { return !child.running(); })) << "the child still plays; " << where();
    EXPECT_EQ(child.finish(), 0) << "the child failed: " << child.errorOutput() << "; " << where();

    EXPECT_TRUE(chat.contains(HeadlessPlayerProcess::REMOTE_LINE)) << "the remote's line on the host";
    EXPECT_TRUE(hostTaxSeenInRound) << "the host's tax rate in its own copy within round 1";
    EXPECT_FLOAT_EQ(serverRemoteTax, HeadlessPlayerProcess::REMOTE_TAX_RATE) << "the server took the remote's rate";
    const std::vector<std::string> talk = child.talkLines();
    auto noted = [&](const std::string& line) { return std::find(talk.begin(), talk.end(), line) != talk.end(); };
    EXPECT_TRUE(noted("chat " + wideToUtf8(HeadlessPlayerProcess::HOST_LINE))) << "the host's line on the remote";
    EXPECT_TRUE(noted("tax " + std::to_string(HeadlessPlayerProcess::REMOTE_TAX_RATE) + " round 1"))
        << "the remote's tax rate in its own copy within round 1";
    EXPECT_FALSE(noted("chat " + wideToUtf8(HeadlessPlayerProcess::REMOTE_LINE))) << "no line comes back to its sender";
    EXPECT_FALSE(chat.contains(HeadlessPlayerProcess::HOST_LINE)) << "no line comes back to its sender";
}

TEST_F(TwoPlayerMatch, AWrongPasswordIsRefusedAndTheChildSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(hostInLobby());
    script->lobbyReady = [] { return false; };  // the host waits in its lobby
    HeadlessPlayerProcess& child = startChild("not-the-password");
    EXPECT_TRUE(runWhileChildPlays(child, [&] { return !child.running(); })) << "the child still runs; " << where();
    EXPECT_NE(child.finish(), 0);
    EXPECT_NE(child.errorOutput().find("wrong password (24)"), std::string::npos)
        << "child stderr: " << child.errorOutput();
    EXPECT_TRUE(child.digests().empty());
    EXPECT_FALSE(chat.contains(childJoined())) << "a refused peer never joins";
    EXPECT_EQ(host->getClient()->mPhase, PHASE_PREGAME_LOBBY) << "the host's lobby goes on";
}

// The launcher alone: a child that still runs is ended by finish(), and only whole rounds of its file count.
TEST(HeadlessPlayerProcessLauncher, FinishEndsARunningChildAndACutRoundIsNoDigest)
{
    std::string folder;
    {
        HeadlessPlayerProcess child;
        // Nobody answers on port 9 of the loopback: the child keeps trying to connect.
        ASSERT_TRUE(child.start("127.0.0.1", 9, "secret", 1));
        folder = child.profileFolder();
        EXPECT_TRUE(child.running());
        EXPECT_EQ(child.finish(), -1) << "killed, not finished on its own";
        EXPECT_FALSE(child.running());

        std::ofstream(child.digestFile(), std::ios::binary | std::ios::trunc)
            << "@round 1 6\nline\n2\n@end\n@round 2 50\npart of a ro";
        EXPECT_EQ(child.digests(), std::vector<std::string>{"line\n2"});
        EXPECT_TRUE(child.phasesSeen().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the profile folder goes with the launcher";
}

} // namespace
