// The server's answer to every row of the bad-input list, in a hosted match with two human slots: the second
// slot is a peer whose messages enter the server's own packet handling on a connection of their own, as the
// receive loop hands them on. In round 1's strategy_main each group of rows goes in; every row gets the
// answer its group asks for, the match written to XML stays as it was, and the match still plays into round 2.
#include <gtest/gtest.h>

#include "e2e/E2eMatchTest.h"

#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "client/Client.h"
#include "client/RemoteServer.h"
#include "core/Logging.h"
#include "core/TextMessage.h"
#include "e2e/support/E2eEnvironment.h"
#include "e2e/support/E2eHost.h"
#include "e2e/support/HostileMatch.h"
#include "e2e/support/HostileRows.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "missions/MissionManager.h"
#include "network/ChatPayloads.h"
#include "network/ConnectionPayloads.h"
#include "network/GameFlowPayloads.h"
#include "network/GamePhase.h"
#include "network/GameStatePayloads.h"
#include "network/RakNetServer.h"
#include "network/RefusalLog.h"
#include "network/RemoteClient.h"
#include "network/Server.h"
#include "network/UnitPayloads.h"
#include "gamedata/SpaceUnit.h"
#include "statistics/StatisticsManager.h"
#include "support/TestFiles.h"
#include "transport/BitStream.h"
#include "transport/TransportPacket.h"
#include "transport/TransportPeer.h"

namespace {

constexpr ConnectionId PEER_CONNECTION = HostileMatch::PEER_CONNECTION;

// Where two XML texts part, with a little of each around it.
std::string firstDifference(const std::string& before, const std::string& after)
{
    size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at])
        ++at;
    const size_t from = at > 120 ? at - 120 : 0;
    return "at byte " + std::to_string(at) + ": before \"" + before.substr(from, 240) + "\"; after \"" +
           after.substr(from, 240) + "\"";
}

// A log file's length now, and what it gained since a length: rows come by the hundred, the logs are long.
std::streamoff logLength(const std::string& file)
{
    std::ifstream in(getLogFolder() + file, std::ios::binary | std::ios::ate);
    return in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

std::string logSince(const std::string& file, std::streamoff length)
{
    std::ifstream in(getLogFolder() + file, std::ios::binary);
    if (!in)
        return std::string();
    in.seekg(length);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class HostileRowsTest : public E2eMatchTest {
protected:
    Server* server() const { return host->getServer(); }
    RakNetServer* frontEnd() const { return match->frontEnd(); }
    int strategyMains() const { return match->strategyMains(); }
    std::string where() const { return match->where(); }
    void deliver(const std::vector<uint8_t>& bytes) { match->deliver(bytes); }
    void deliver(const BitStream& stream) { match->deliver(stream); }
    void frameAnswering() { match->frameAnswering(); }
    bool runAnswering(const std::function<bool()>& done) { return match->runAnswering(done); }

    // Hosts with two human slots, lets the peer join the lobby as the second player, readies both and plays
    // to round 1's strategy_main.
    void reachFirstStrategyMain()
    {
        host = std::make_unique<E2eHost>(environment);
        match = std::make_unique<HostileMatch>(*host);
        ASSERT_TRUE(match->reachFirstStrategyMain()) << match->error();
        peerClient = match->peerClient();
        peerFaction = match->peerFaction();
        // Refusals of one kind from one peer are logged once per interval: each row comes an interval after
        // the one before, as the first of its kind.
        server()->getRefusalLog().setClock([this] { return refusalClock; });
        rows = hostileRows(*server()->getGameData(), peerFaction);
        matchBefore = matchXml();
        ASSERT_FALSE(matchBefore.empty());
    }
    void releaseMatch() override { match.reset(); }

    // The server's match as the savegame writes it, less the unit counter: every write hands out the next
    // unit id and stores it ("sIDSpaceUnit"), so two writes never agree there. Whether a row made a unit shows
    // in the counter itself (madeNoUnit).
    std::string matchXml()
    {
        GameData* game = server()->getGameData();
        if (!game)
            return std::string();
        TiXmlElement element("gamedata");
        game->exchange(&element, true);
        counterAfterWrite = SpaceUnitIDManager::getLastUsedID();
        removeUnitCounter(element);
        TiXmlPrinter printer;
        element.Accept(&printer);
        return printer.CStr();
    }
    static void removeUnitCounter(TiXmlElement& element)
    {
        while (TiXmlElement* counter = element.FirstChildElement("sIDSpaceUnit"))
            element.RemoveChild(counter);
        for (TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
            removeUnitCounter(*child);
    }
    bool madeNoUnit() const { return SpaceUnitIDManager::getLastUsedID() == counterAfterWrite; }

    // One row through the front end; what the network log and the general log gained meanwhile.
    std::string deliverRow(const HostileRow& row)
    {
        const std::streamoff network = logLength("logNetwork.txt");
        const std::streamoff general = logLength("log.txt");
        refusalClock += RefusalLog::INTERVAL;
        deliver(row.message);
        return logSince("logNetwork.txt", network) + logSince("log.txt", general);
    }

    // The rows of one group of the list; none would make its test pass vacuously.
    std::vector<HostileRow> group(HostileAnswer answer)
    {
        const std::vector<HostileRow> chosen = hostileRowsAnswered(rows, answer);
        EXPECT_FALSE(chosen.empty());
        return chosen;
    }
    void expectMatchUnchangedAndPlaying()
    {
        EXPECT_EQ(server()->getPhase(), PHASE_STRATEGY_MAIN) << "the rows moved the match on; " << where();
        EXPECT_TRUE(madeNoUnit()) << "the rows made a unit; " << where();
        const std::string after = matchXml();
        EXPECT_TRUE(after == matchBefore) << "the rows changed the match " << firstDifference(matchBefore, after)
                                          << "; " << where();
        EXPECT_NE(frontEnd()->findPlayer(PEER_CONNECTION), nullptr) << "the peer lost its connection";
        host->pressReadyButton();
        EXPECT_TRUE(runAnswering([&] { return strategyMains() == 2; })) << "no round 2 after the rows; " << where();
    }

    std::unique_ptr<HostileMatch> match;
    std::vector<HostileRow> rows;
    std::string matchBefore;
    int peerClient = -1;
    int32_t peerFaction = -1;
    int32_t counterAfterWrite = -1;
    double refusalClock = 0.0;
};

TEST_F(HostileRowsTest, EveryHandledMessageCutShortIsDroppedWithALogLine)
{
    reachFirstStrategyMain();
    for (const HostileRow& row : group(HostileAnswer::DropsWithLog))
        EXPECT_FALSE(deliverRow(row).empty()) << row.what << ": dropped without a log line";
    expectMatchUnchangedAndPlaying();
}

TEST_F(HostileRowsTest, CountsBeyondEveryBoundAreRefusedBeforeAllocating)
{
    reachFirstStrategyMain();
    for (const HostileRow& row : group(HostileAnswer::RefusesBeforeAllocating)) {
        const std::string logged = deliverRow(row);
        EXPECT_NE(logged.find(row.logged), std::string::npos) << row.what << ": logged \"" << logged << "\"";
    }
    expectMatchUnchangedAndPlaying();
}

TEST_F(HostileRowsTest, ASecondInitOnTheConnectionGivesNoSecondSlot)
{
    reachFirstStrategyMain();
    const size_t players = server()->getPlayers().size();
    for (const HostileRow& row : group(HostileAnswer::GivesNoSecondSlot)) {
        const std::string logged = deliverRow(row);
        EXPECT_NE(logged.find(row.logged), std::string::npos) << row.what << ": logged \"" << logged << "\"";
        EXPECT_EQ(server()->getPlayers().size(), players) << row.what;
        EXPECT_EQ(frontEnd()->findPlayer(PEER_CONNECTION)->mClientId, peerClient) << row.what;
    }
    expectMatchUnchangedAndPlaying();
}

TEST_F(HostileRowsTest, OrdersForWhatThePeerDoesNotOwnChangeNothing)
{
    reachFirstStrategyMain();
    const std::vector<HostileRow> chosen = group(HostileAnswer::ChangesNothing);
    ASSERT_TRUE(std::any_of(chosen.begin(), chosen.end(), [](const HostileRow& row) { return row.what.compare(0, 3, "144") == 0; }))
        << "the other faction has no ship to order about";
    for (const char* row : {"153 carrying a structure layout", "153 with an unknown component id"})
        ASSERT_TRUE(std::any_of(chosen.begin(), chosen.end(), [row](const HostileRow& r) { return r.what.find(row) == 0; }))
            << "no row \"" << row << "\": the peer has no constructor or no researched part";
    for (const HostileRow& row : chosen) {
        const std::string logged = deliverRow(row);
        if (!row.logged.empty()) {
            EXPECT_NE(logged.find(row.logged), std::string::npos) << row.what << ": logged \"" << logged << "\"";
        }
        EXPECT_TRUE(madeNoUnit()) << row.what << " made a unit";
        const std::string after = matchXml();
        EXPECT_TRUE(after == matchBefore) << row.what << " changed the match " << firstDifference(matchBefore, after);
    }
    expectMatchUnchangedAndPlaying();
}

// The layout rule on carried layouts still lets the faction's own constructor through.
TEST_F(HostileRowsTest, AnHonestConstructorLayoutIsStored)
{
    reachFirstStrategyMain();
    const std::vector<uint8_t> message = honestConstructorLayout(*server()->getGameData(), peerFaction);
    ASSERT_FALSE(message.empty()) << "the peer has no constructor layout";
    const Faction* faction = server()->getGameData()->getFaction(peerFaction);
    const size_t before = faction->layoutCategories.countLayouts();
    const std::string logged = deliverRow({"an honest constructor", message, HostileAnswer::ChangesNothing, ""});
    EXPECT_EQ(logged.find("refused"), std::string::npos) << logged;
    EXPECT_EQ(faction->layoutCategories.countLayouts(), before + 1) << logged;
}

TEST_F(HostileRowsTest, BattlesThatDoNotExistAndHostOrLobbyMessagesAreRefusedWithALogLine)
{
    reachFirstStrategyMain();
    for (const HostileRow& row : group(HostileAnswer::RefusesWithLog)) {
        const std::string logged = deliverRow(row);
        EXPECT_NE(logged.find(row.logged), std::string::npos) << row.what << ": logged \"" << logged << "\"";
    }
    expectMatchUnchangedAndPlaying();
}

TEST_F(HostileRowsTest, UnusedIdsAndAnEmptyPacketAreIgnored)
{
    reachFirstStrategyMain();
    for (const HostileRow& row : group(HostileAnswer::Ignores))
        EXPECT_EQ(deliverRow(row), "") << row.what;
    expectMatchUnchangedAndPlaying();
}

// A hostile host sends the whole match (138) again in a running match, then a route (142) that reaches the
// client's scene: the client keeps the match it has, and whatever points into it (a scene, a selection) stays
// valid.
TEST_F(HostileRowsTest, AGameDataMessageInARunningMatchLeavesTheClientsMatch)
{
    reachFirstStrategyMain();
    Client* client = host->getClient();
    RemoteServer* proxy = client->getRemoteServer();
    GameData* clientMatch = proxy->getGameData();
    ASSERT_NE(clientMatch, nullptr);
    const int32_t ownFaction = server()->getFactionOfClient(client->mClientId);
    SpaceUnit* held = nullptr;  // as the scene holds it
    for (const auto& entry : clientMatch->getSpaceUnits())
        if (entry.second && entry.second->factionID == ownFaction && !held)
            held = entry.second;
    ASSERT_NE(held, nullptr) << "the host's faction has no unit";
    const int32_t heldId = held->id;
    BitStream gameData;
    ASSERT_TRUE(GameStatePayloads::writeGameData(gameData, *server()->getGameData(), ownFaction));
    BitStream route;
    UnitPayloads::writeUnitRoute(route, *held);

    auto toClient = [proxy](const BitStream& stream) {
        TransportPacket packet;
        packet.data.assign(stream.getData(), stream.getData() + stream.getNumberOfBytesUsed());
        proxy->handlePacket(packet);
    };
    const std::streamoff network = logLength("logNetwork.txt");
    toClient(gameData);
    toClient(route);
    const std::string logged = logSince("logNetwork.txt", network);
    EXPECT_NE(logged.find("game data refused: the client already has a match"), std::string::npos)
        << "logged \"" << logged << "\"";
    EXPECT_EQ(logged.find("malformed message"), std::string::npos) << "logged \"" << logged << "\"";
    ASSERT_EQ(proxy->getGameData(), clientMatch) << "the 138 replaced the running match";
    EXPECT_EQ(held->id, heldId);
    EXPECT_EQ(clientMatch->getSpaceUnit(heldId), held);
    expectMatchUnchangedAndPlaying();
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Six hundred valid layouts from one peer: the faction stores up to the cap and refuses the rest, and the
// refusals write one line.
TEST_F(HostileRowsTest, AFloodOfLayoutsStopsAtTheCap)
{
    reachFirstStrategyMain();
    const std::vector<uint8_t> message = honestConstructorLayout(*server()->getGameData(), peerFaction);
    ASSERT_FALSE(message.empty()) << "the peer has no constructor layout";
    const Faction* faction = server()->getGameData()->getFaction(peerFaction);
    const std::streamoff network = logLength("logNetwork.txt");
    for (int i = 0; i < 600; ++i)
        deliver(message);
    EXPECT_EQ(faction->layoutCategories.countLayouts(), Server::MAX_STORED_LAYOUTS);
    const std::string logged = logSince("logNetwork.txt", network);
    EXPECT_EQ(occurrences(logged, "refused: the faction holds 500 layouts"), 1u) << logged.substr(0, 2000);
}

// Two hundred chat lines at once from one peer: the host's client gets the peer's allowance of them, and the
// refusals write one line.
TEST_F(HostileRowsTest, AFloodOfChatLinesIsRelayedAtTheRateLimit)
{
    reachFirstStrategyMain();
    BitStream chat;
    ChatPayloads::writeChat(chat, TextMessage(0, 2, -1, 0, L"a line from the hostile peer"));
    const std::streamoff network = logLength("logNetwork.txt");
    for (int i = 0; i < 200; ++i)
        deliver(chat);
    for (int i = 0; i < 20; ++i)
        frameAnswering();
    const std::string logged = logSince("logNetwork.txt", network);
    EXPECT_EQ(occurrences(logged, "Client: incoming packet [179]"), 10u);
    EXPECT_EQ(occurrences(logged, "refused chat line from client"), 1u);
}

// A thousand malformed messages of one kind write one line; the first line of the kind an interval later
// says how many were left out.
TEST_F(HostileRowsTest, AFloodOfRefusalsWritesOneLinePerInterval)
{
    reachFirstStrategyMain();
    const std::vector<HostileRow> cut = group(HostileAnswer::DropsWithLog);
    ASSERT_FALSE(cut.empty());
    const std::streamoff network = logLength("logNetwork.txt");
    for (int i = 0; i < 1000; ++i)
        deliver(cut.front().message);
    std::string logged = logSince("logNetwork.txt", network);
    EXPECT_EQ(occurrences(logged, "malformed message"), 1u) << logged.substr(0, 2000);
    refusalClock += RefusalLog::INTERVAL;
    deliver(cut.front().message);
    logged = logSince("logNetwork.txt", network);
    EXPECT_EQ(occurrences(logged, "malformed message"), 2u) << logged.substr(0, 2000);
    EXPECT_NE(logged.find("(and 999 more like it from client " + std::to_string(peerClient) + " not logged)"),
              std::string::npos)
        << logged.substr(0, 2000);
    expectMatchUnchangedAndPlaying();
}

// Every row of the list twenty times within one interval: after the first pass the logs gain nothing, however
// long the peer goes on (a hostile peer wrote hundreds of megabytes in five minutes).
TEST_F(HostileRowsTest, RowsRepeatedWithinAnIntervalAddNothingToTheLogs)
{
    reachFirstStrategyMain();
    for (const HostileRow& row : rows)
        deliver(row.message);
    const char* files[] = {"logNetwork.txt", "log.txt", "logResources.txt"};
    std::vector<std::streamoff> lengths;
    for (const char* file : files)
        lengths.push_back(logLength(file));
    for (int pass = 1; pass < 20; ++pass)
        for (const HostileRow& row : rows)
            deliver(row.message);
    for (size_t i = 0; i < lengths.size(); ++i) {
        const std::string gained = logSince(files[i], lengths[i]);
        // Each kind of line once in the failure message.
        std::set<std::string> kinds;
        std::istringstream lines(gained);
        for (std::string line; std::getline(lines, line);)
            kinds.insert(line.substr(0, 90));
        std::string shown;
        for (const std::string& kind : kinds)
            shown += "\n  " + kind;
        EXPECT_EQ(gained, "") << files[i] << " gained " << gained.size() << " bytes in lines like:" << shown;
    }
}

} // namespace
