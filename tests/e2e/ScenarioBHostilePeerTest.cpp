// A hostile peer in a whole match: a raw peer joins a tiny star cluster as a player, answers every phase with
// ready and, in the first round's strategy_main, sends every row of the bad-input list. The match written to
// XML is the same before and after; the last row (40 MB) ends its connection, a computer opponent plays its
// faction on, and the honest players finish more rounds with equal views and loadable autosaves. Peers with a
// wrong password or without the transport's hello never get in. Frames are counted; only the transport's own
// wall-clock hello wait is waited for in real time.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <tinyxml.h>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/MessageDispatcher.h"
#include "e2e/support/BattlesOnlyOpponents.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/HeadlessPlayerProcess.h"
#include "e2e/support/HostileRows.h"
#include "e2e/support/RawPeer.h"
#include "e2e/support/ViewDigest.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyCreationParameters.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/TechSelectionMessage.h"
#include "missions/MissionManager.h"
#include "network/LobbyListener.h"
#include "network/GameMessageIds.h"
#include "network/GamePhase.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "network/SessionPlayer.h"
#include "platform/Paths.h"
#include "ships/FleetSpawnManager.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"
#include "transport/SplitMessageAssembler.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

namespace {

constexpr int PHASE_BUDGET = 400;   // frames a phase may stay unchanged (20 simulated seconds)
constexpr int DRAIN_FRAMES = 40;    // frames after entering strategy_main before anything is compared
constexpr int ROUNDS_AFTER = 3;     // round ends the honest players go through after the last row
constexpr long WAIT_FOR_CHILD_FRAMES = 8000000;  // backstop of a wait on the child; its own budget ends first
constexpr int ROUND_SECONDS = 3600;
constexpr size_t ROWS_PER_CHECK = 32;  // rows sent between two writes of the match
const char* const PASSWORD = "hostile-secret";
const char* const AUTOSAVE = "skirmish\\autosave.xml";

// The server's match as the savegame writer builds its compared elements (the head holds the time).
std::string matchXml(GameData& match)
{
    TiXmlDocument document;
    TiXmlElement* root = document.InsertEndChild(TiXmlElement("savegame"))->ToElement();
    MissionManager::getSingleton()->exchange(root->InsertEndChild(TiXmlElement("mission"))->ToElement(), true, "",
                                             "");
    match.exchange(root->InsertEndChild(TiXmlElement("gamedata"))->ToElement(), true);
    FleetSpawnManager::getSingleton()->exchange(
        root->InsertEndChild(TiXmlElement("fleetSpawnManager"))->ToElement(), true, &match);
    TiXmlPrinter printer;
    document.Accept(&printer);
    // The unit counter's value advances with every write by design; the ids handed out are checked apart.
    std::string text = printer.CStr();
    const std::string open = "<sIDSpaceUnit>";
    const size_t start = text.find(open);
    const size_t end = start == std::string::npos ? start : text.find("</sIDSpaceUnit>", start);
    if (end != std::string::npos)
        text.erase(start + open.size(), end - start - open.size());
    // So does the time the match has been played, with the frames run between two writes.
    const std::string played = "<timePlayed>";
    for (size_t at = text.find(played); at != std::string::npos; at = text.find(played, at + played.size())) {
        const size_t close = text.find("</timePlayed>", at);
        if (close == std::string::npos)
            break;
        text.erase(at + played.size(), close - at - played.size());
    }
    return text;
}

// The first line where two texts differ, with both sides; empty when equal.
std::string firstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string left;
    std::string right;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, left));
        const bool moreB = static_cast<bool>(std::getline(b, right));
        if (!moreA && !moreB)
            return "";
        if (!moreA || !moreB || left != right)
            return "line " + std::to_string(line) + ": before \"" + (moreA ? left : "(end)") + "\", after \"" +
                   (moreB ? right : "(end)") + "\"";
    }
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

class ScenarioB : public E2eMatchTest {
protected:
    void releaseMatch() override
    {
        peers.clear();
        if (child)
            child->finish();
    }

    // The host in its lobby with `slots` open human slots.
    void hostLobby(int slots)
    {
        host = std::make_unique<E2eHost>(environment);
        // The opponent that takes a faction over stays home and only fights: its agent's own orders would
        // change the match this scenario compares.
        BattlesOnlyOpponents::install();
        ASSERT_TRUE(host->host(PASSWORD, slots)) << host->error();
        ASSERT_TRUE(host->runUntilPhase(PHASE_PREGAME_LOBBY, PHASE_BUDGET)) << where();
    }
    uint16_t port() const
    {
        auto* network = dynamic_cast<RakNetServer*>(host->getServer()->getNetwork());
        return network ? network->getBoundPort() : 0;
    }
    RawPeer& addPeer(const std::wstring& name)
    {
        peers.push_back(std::make_unique<RawPeer>(name));
        return *peers.back();
    }
    // Host frames, every raw peer serviced before each, until `done`. Without a child the phase budget of
    // E2eHost::runUntil applies; while the headless player runs (in real time, beside the host) the wait ends
    // when it stops, which its own phase budget makes it do on a stall.
    bool run(const std::function<bool()>& done, int budget = PHASE_BUDGET)
    {
        if (child && child->running()) {
            for (long frames = 0; frames < WAIT_FOR_CHILD_FRAMES; ++frames) {
                for (auto& peer : peers)
                    peer->service();
                if (done())
                    return true;
                if (!child->running())
                    break;
                host->frame();
                std::this_thread::yield();
            }
        }
        return host->runUntil(
            [&] {
                for (auto& peer : peers)
                    peer->service();
                return done();
            },
            budget);
    }
    void runFrames(int count)
    {
        int left = count;
        run([&] { return left-- <= 0; }, count + 1);
    }
    // The host's lobby screen: a tiny star cluster and the round length in the host's copy of the settings,
    // then its change event to the client's lobby listener, which sends the settings (136).
    void setUpMatch(int seconds)
    {
        Client* client = host->getClient();
        GameCreationParameters* parameters = client->getRemoteServer()->getGameCreationParameters();
        ASSERT_NE(parameters, nullptr) << "the host's client holds no lobby settings";
        parameters->galaxyCreationParameters.type = galaxyTypeFromString("starcluster");
        parameters->galaxyCreationParameters.size = galaxySizeFromString("tiny");
        parameters->gameSettings.tacticalTurnLength = seconds;
        TechSelectionMessage change(0, -1);
        MessageDispatcher lobbyScreen;
        lobbyScreen.addReceiver(static_cast<LobbyListener*>(client), false);
        lobbyScreen.broadcast(change, 0);
    }
    // The faction of the human player with this name on the server; -1 when none.
    int factionOfPlayer(const std::wstring& name) const
    {
        for (SessionPlayer* player : host->getServer()->getPlayers())
            if (player && player->mIsAI == 0 && player->mName == name)
                return player->mFactionId;
        return -1;
    }
    int strategyMains() const { return host->timesSeen(PHASE_STRATEGY_MAIN); }
    std::string where() const
    {
        std::string text = "phases: " + host->describePhases() + "; round " + std::to_string(strategyMains());
        for (const auto& peer : peers)
            text += "; peer: " + peer->describe();
        if (child)
            text += "; child " + std::string(child->running() ? "running" : "stopped") + ": " +
                    child->errorOutput();
        return text;
    }
    GameData& serverMatch() { return *host->getServer()->getGameData(); }

    // The host faction's view on the server and on the host's client.
    void expectEqualViews(const std::string& when)
    {
        ASSERT_NE(host->getServer()->getGameData(), nullptr) << when;
        ASSERT_NE(host->getClientGameData(), nullptr) << when;
        const int32_t faction = host->getClient()->mFactionId;
        const std::string difference = describeDigestDifference(viewDigest(serverMatch(), faction),
                                                                viewDigest(*host->getClientGameData(), faction));
        EXPECT_TRUE(difference.empty()) << when << ", faction " << faction << ": " << difference << "; "
                                        << where();
    }

    // The round-end autosave loads; the fleet spawner the load overwrites gets the running match's state back.
    void expectLoadableAutosave(const std::string& when)
    {
        ASSERT_TRUE(fileExists(toPosixPath(saveGamePath(AUTOSAVE)))) << when << ": no autosave; " << where();
        TiXmlElement spawning("fleetSpawnManager");
        FleetSpawnManager::getSingleton()->exchange(&spawning, true, &serverMatch());
        std::unique_ptr<GameData> loaded(loadSaveGameFile(saveGamePath(AUTOSAVE), false));
        FleetSpawnManager::getSingleton()->exchange(&spawning, false, &serverMatch());
        ASSERT_NE(loaded, nullptr) << when << ": the autosave does not load";
        EXPECT_EQ(loaded->getFactions().size(), serverMatch().getFactions().size()) << when;
        EXPECT_EQ(loaded->getSpaceUnits().size(), serverMatch().getSpaceUnits().size()) << when;
    }

    std::vector<std::unique_ptr<RawPeer>> peers;
    std::unique_ptr<HeadlessPlayerProcess> child;
};

TEST_F(ScenarioB, AHostilePeersBadInputChangesNothingAndItsFactionPlaysOn)
{
    ASSERT_NO_FATAL_FAILURE(hostLobby(3));
    // The honest players: the host and the headless player; the raw peer joins as the third.
    child = std::make_unique<HeadlessPlayerProcess>();
    ASSERT_TRUE(child->start("127.0.0.1", port(), PASSWORD, 1 + ROUNDS_AFTER)) << "the child did not start";
    ASSERT_TRUE(run([&] { return factionOfPlayer(HeadlessPlayerProcess::PLAYER_NAME) != -1; }))
        << "the headless player did not join; " << where();
    const int childFaction = factionOfPlayer(HeadlessPlayerProcess::PLAYER_NAME);
    RawPeer& hostile = addPeer(L"Hostile");
    ASSERT_TRUE(hostile.connect("127.0.0.1", port(), PASSWORD));
    ASSERT_TRUE(run([&] { return hostile.joined(); })) << "the raw peer did not join; " << where();
    EXPECT_NE(hostile.getFactionId(), host->getClient()->mFactionId) << "a slot of its own";
    EXPECT_NE(hostile.getFactionId(), childFaction) << "a slot of its own";
    // The host's screen sends its whole copy of the settings: only once it lists all three players.
    ASSERT_TRUE(run([&] { return host->getClient()->getRemoteServer()->getPlayers().size() == 3; })) << where();
    ASSERT_NO_FATAL_FAILURE(setUpMatch(ROUND_SECONDS));
    ASSERT_TRUE(run([&] {
        const GameCreationParameters* parameters = host->getServer()->getGameCreationParameters();
        return parameters->gameSettings.tacticalTurnLength == ROUND_SECONDS &&
               parameters->galaxyCreationParameters.type == galaxyTypeFromString("starcluster") &&
               parameters->galaxyCreationParameters.size == galaxySizeFromString("tiny");
    })) << "the server did not take the settings; " << where();

    ASSERT_TRUE(hostile.sendReady());  // the lobby buttons; the child presses its own
    host->pressReadyButton();
    ASSERT_TRUE(run([&] { return host->getClient()->mPhase == PHASE_STRATEGY_MAIN; })) << where();
    ASSERT_TRUE(run([&] { return hostile.lastPhase() == PHASE_STRATEGY_MAIN; })) << where();
    runFrames(DRAIN_FRAMES);
    ASSERT_EQ(strategyMains(), 1) << where();
    EXPECT_GT(hostile.readiesSent(), 0) << where();
    EXPECT_FALSE(hostile.disconnected()) << where();
    std::map<int, std::string> childViews;  // round -> the server's view of the child's faction
    childViews[1] = viewDigest(serverMatch(), childFaction);
    expectEqualViews("round 1 before the rows");

    // Every row but the last, a group at a time (the headless player waits in real time meanwhile): the
    // match written to XML stays the same; a group that changes it is named by its rows, and the next groups
    // are compared with what it left.
    const int32_t faction = hostile.getFactionId();
    const std::string before = matchXml(serverMatch());
    std::string current = before;
    int32_t lastUnitId = SpaceUnitIDManager::getLastUsedID();
    const std::vector<HostileRow> rows = hostileRows(serverMatch(), faction);
    EXPECT_FALSE(rows.empty()) << "no rows of bad input to send";
    for (size_t first = 0; first < rows.size(); first += ROWS_PER_CHECK) {
        const size_t end = std::min(rows.size(), first + ROWS_PER_CHECK);
        const std::string group = "rows " + std::to_string(first) + " (\"" + rows[first].what + "\") to " +
                                  std::to_string(end - 1) + " (\"" + rows[end - 1].what + "\")";
        for (size_t i = first; i < end; ++i)
            ASSERT_TRUE(hostile.send(rows[i].message)) << "could not send \"" << rows[i].what << "\"; " << where();
        ASSERT_TRUE(run([&] { return hostile.settled() || hostile.disconnected(); })) << group << "; " << where();
        runFrames(1);
        ASSERT_FALSE(hostile.disconnected()) << group << " ended the peer's connection; " << where();
        EXPECT_EQ(SpaceUnitIDManager::getLastUsedID(), lastUnitId) << group << " made a unit";
        const std::string now = matchXml(serverMatch());
        lastUnitId = SpaceUnitIDManager::getLastUsedID();
        EXPECT_TRUE(now == current) << group << " changed the match: " << firstDifference(current, now);
        current = now;
    }
    runFrames(DRAIN_FRAMES);
    ASSERT_EQ(strategyMains(), 1) << "the rows ended the round; " << where();
    const std::string after = matchXml(serverMatch());
    EXPECT_TRUE(before == after) << rows.size() << " rows changed the match: " << firstDifference(before, after);
    expectEqualViews("round 1 after the rows");

    // The last row: the transport closes that connection and a computer opponent takes the faction over.
    ASSERT_NE(serverMatch().getFaction(faction), nullptr);
    const std::wstring humanName = serverMatch().getFaction(faction)->name;
    const int humanType = serverMatch().getFaction(faction)->playerType;
    const int humanStatus = serverMatch().getFaction(faction)->slotStatus;
    Technology* const humanResearch = serverMatch().getFaction(faction)->actualResearch;
    const HostileRow last = lastHostileRow();
    ASSERT_GT(last.message.size(), SplitMessageAssembler::MAX_MESSAGE_BYTES) << "the last row is over the cap";
    ASSERT_TRUE(hostile.send(last.message)) << where();
    ASSERT_TRUE(run([&] { return hostile.disconnected(); })) << "\"" << last.what << "\" left it connected; "
                                                             << where();
    runFrames(DRAIN_FRAMES);
    bool playedOn = false;
    for (SessionPlayer* opponent : host->getServer()->getAIClients())
        playedOn = playedOn || (opponent && opponent->mFactionId == faction &&
                                opponent->mName == L"AIClient " + std::to_wstring(faction));
    EXPECT_TRUE(playedOn) << "no \"AIClient " << faction << "\" plays the peer's faction; " << where();
    // Nothing else: the honest players are still connected.
    EXPECT_EQ(factionOfPlayer(HeadlessPlayerProcess::PLAYER_NAME), childFaction) << where();
    EXPECT_TRUE(host->getClient()->getRemoteServer()->isConnected()) << where();
    // The faction's slot (name, player type, status) is all the takeover changes: the opponent that takes over
    // stays home and only fights (no agent), so the research stays the one the peer left.
    Faction* slot = serverMatch().getFaction(faction);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->name, L"AIClient " + std::to_wstring(faction));
    EXPECT_NE(slot->playerType, humanType) << "a computer opponent's type";
    const std::wstring takenName = slot->name;
    const int takenType = slot->playerType;
    const int takenStatus = slot->slotStatus;
    Technology* const chosen = slot->actualResearch;
    EXPECT_EQ(chosen, humanResearch) << "an opponent without agent chooses no research";
    slot->name = humanName;
    slot->playerType = humanType;
    slot->slotStatus = humanStatus;
    slot->actualResearch = humanResearch;
    const std::string taken = matchXml(serverMatch());
    slot->name = takenName;
    slot->playerType = takenType;
    slot->slotStatus = takenStatus;
    slot->actualResearch = chosen;
    EXPECT_TRUE(after == taken) << "the 40 MB message changed the match: " << firstDifference(after, taken);
    ASSERT_EQ(strategyMains(), 1) << where();

    // The honest players go on.
    // The child's faction is taken as the server holds it at the end of the update that starts the round:
    // the child writes its digest when that phase reaches it and leaves in its last round, after which a
    // computer opponent plays its faction on and chooses a research the child never saw.
    for (int round = 2; round <= 1 + ROUNDS_AFTER; ++round) {
        host->pressReadyButton();  // the round button
        bool leftRound = false;
        ASSERT_TRUE(run([&] {
            const int phase = host->getServer()->getPhase();
            leftRound = leftRound || phase != PHASE_STRATEGY_MAIN;
            if (leftRound && phase == PHASE_STRATEGY_MAIN && childViews.count(round) == 0)
                childViews[round] = viewDigest(serverMatch(), childFaction);
            return strategyMains() == round;
        })) << "towards round " << round << "; " << where();
        ASSERT_EQ(childViews.count(round), 1u) << "the server's start of round " << round << " was not seen";
        runFrames(DRAIN_FRAMES);
        expectEqualViews("round " + std::to_string(round));
        expectLoadableAutosave("after round " + std::to_string(round - 1));
    }

    // The headless player saw its faction as the server did in every round.
    EXPECT_TRUE(run([&] { return !child->running(); })) << "the child still plays; " << where();
    EXPECT_EQ(child->finish(), 0) << "the child failed: " << child->errorOutput();
    const std::vector<std::string> seen = child->digests();
    ASSERT_EQ(seen.size(), childViews.size()) << where();
    for (int round = 1; round <= 1 + ROUNDS_AFTER; ++round)
        EXPECT_EQ(seen[round - 1], childViews[round])
            << "round " << round << ", faction " << childFaction << ": "
            << describeDigestDifference(childViews[round], seen[round - 1]);
}

TEST_F(ScenarioB, AWrongPasswordGets24AndAPeerWithoutHelloIsDropped)
{
    ASSERT_NO_FATAL_FAILURE(hostLobby(3));
    RawPeer& player = addPeer(L"Honest");
    ASSERT_TRUE(player.connect("127.0.0.1", port(), PASSWORD));
    ASSERT_TRUE(run([&] { return player.joined(); })) << where();
    const size_t listed = host->getServer()->getPlayers().size();

    RawPeer& guesser = addPeer(L"Guesser");
    ASSERT_TRUE(guesser.connect("127.0.0.1", port(), "not-the-secret"));
    ASSERT_TRUE(run([&] { return guesser.refusal() != 0; })) << where();
    EXPECT_EQ(guesser.refusal(), ID_INVALID_PASSWORD);
    EXPECT_FALSE(guesser.accepted());

    // The transport waits for the hello on the wall clock (TransportPeer::HELLO_WAIT_MS) and then forgets the
    // connection without a word; the silent peer notices when its pings go unanswered.
    RawPeer& silent = addPeer(L"Silent");
    silent.setTimeout(1000);
    ASSERT_TRUE(silent.connect("127.0.0.1", port(), PASSWORD, false));
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(TransportPeer::HELLO_WAIT_MS + 5000);
    while (!silent.disconnected() && std::chrono::steady_clock::now() < end) {
        runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(silent.disconnected()) << "the peer without hello was not dropped; " << where();
    EXPECT_FALSE(silent.accepted());
    EXPECT_TRUE(silent.receivedIds().empty());

    // Neither took a slot; the honest one is still there and the lobby goes on.
    EXPECT_EQ(host->getServer()->getPlayers().size(), listed);
    EXPECT_FALSE(player.disconnected()) << where();
    EXPECT_EQ(host->getClient()->mPhase, PHASE_PREGAME_LOBBY) << where();
}

} // namespace
