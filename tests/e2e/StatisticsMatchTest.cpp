// The match statistics on the host: one human and two computer slots give one manager record per controlled
// faction once the match starts, the server's match counts into both records, a round's end sends and empties
// the manager's records while the match totals stay, the client's copy of the match counts nothing, and the
// autosave keeps each faction's record with its identity and its time played.
#include <memory>
#include <string>
#include <vector>

#include "E2eMatchTest.h"
#include "client/Client.h"
#include "e2e/support/AutosaveCheck.h"
#include "e2e/support/ComputerMatch.h"
#include "e2e/support/PlayerScript.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"
#include "statistics/StatisticsTracker.h"
#include "statistics/SteamStats.h"
#include "statistics/UserStatsFile.h"
#include "platform/SteamLayer.h"

namespace {

class StatisticsMatch : public E2eMatchTest {
protected:
    void describeFailure() override
    {
        if (match)
            std::cout << "  phases: " << match->host().describePhases() << "\n";
    }
    void releaseMatch() override { match.reset(); }

    LayoutStatistics& own(int32_t id) { return *match->serverMatch().getFaction(id)->getStatistics(); }
    FactionStatistics* managed(int32_t id) { return StatisticsManager::getSingleton()->getFactionStatistics(id, false); }

    std::unique_ptr<ComputerMatch> match;
};

} // namespace

TEST_F(StatisticsMatch, TheHostCountsItsMatchOnceAndTheRoundEndStartsTheManagersCountsAgain)
{
    match = std::make_unique<ComputerMatch>(environment);
    ASSERT_TRUE(match->start(2)) << match->error();
    GameData& served = match->serverMatch();
    const int32_t human = match->host().getClient()->getFactionId();
    std::vector<int32_t> players = match->computerFactions();
    ASSERT_EQ(2u, players.size());
    players.push_back(human);

    // After init_finish: one manager record per controlled faction, made with its identity.
    EXPECT_EQ(3u, StatisticsManager::getSingleton()->getFactionStatisticsCount());
    for (int32_t id : players) {
        const FactionStatistics* record = managed(id);
        ASSERT_NE(nullptr, record) << id;
        EXPECT_EQ(served.getFaction(id)->name, record->factionName) << id;
        EXPECT_EQ(served.getFaction(id)->race, record->racetype) << id;
    }
    // Every faction of the server's match is tracked, and only the server's match counts.
    StatisticsTracker& tracker = *served.getStatistics();
    EXPECT_TRUE(tracker.enabled);
    EXPECT_FALSE(tracker.loadedFromFile);
    for (const auto& entry : served.getFactions())
        EXPECT_EQ(1u, tracker.records.count(entry.first)) << entry.first;
    GameData* copy = match->host().getClientGameData();
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(&served, copy);
    EXPECT_FALSE(copy->getStatistics()->enabled);
    EXPECT_TRUE(copy->getStatistics()->records.empty());

    // A colony founded for the human counts in both of its records.
    tracker.updateStatColonizedStarsystems(human);
    tracker.updateStatConstructedColonies(human);
    EXPECT_EQ(1, own(human).constructedColonies);
    EXPECT_EQ(1, managed(human)->constructedColonies);
    EXPECT_EQ(1, managed(human)->colonizedStarsystems);

    // The round ends: its statistics are sent, the manager's counts start again, the match totals stay.
    // Every frame counts as time played (three seconds at least, over as many rounds as they take).
    const int round = match->script().round();
    const int32_t timeBefore = own(human).timePlayed;
    int frames = -1;
    ASSERT_TRUE(match->runUntil([&] { ++frames; return frames >= 60 && match->script().round() > round; }));
    const double ran = frames * E2eHost::FRAME_SECONDS;
    for (int32_t id : players)
        EXPECT_NEAR(timeBefore + ran, own(id).timePlayed, 1.0) << id;
    EXPECT_EQ(1, own(human).constructedColonies);
    EXPECT_GE(own(human).playedRounds, 1);
    for (int32_t id : players) {
        EXPECT_EQ(0, managed(id)->constructedColonies) << id;
        EXPECT_EQ(0, managed(id)->playedRounds) << id;
        EXPECT_EQ(served.getFaction(id)->name, managed(id)->factionName) << id;
    }
    // The client's copy of the same match ran the same rounds without counting (its own faction's record
    // mirrors the server's totals through 199, so it is left out).
    for (const auto& entry : copy->getFactions())
        if (entry.second && entry.first != human) {
            EXPECT_EQ(0, entry.second->getStatistics()->playedRounds) << entry.first;
            EXPECT_EQ(0, entry.second->getStatistics()->constructedColonies) << entry.first;
        }

    // The round's autosave keeps every faction's record with its identity; a match read from it starts off.
    std::unique_ptr<GameData> loaded(loadSaveGameFile(skirmishAutosavePath(), false));
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(loaded->getStatistics()->loadedFromFile);
    EXPECT_FALSE(loaded->getStatistics()->enabled);
    for (const auto& entry : served.getFactions()) {
        Faction* read = loaded->getFaction(entry.first);
        ASSERT_NE(nullptr, read) << entry.first;
        const LayoutStatistics* record = read->getStatistics();
        const LayoutStatistics* saved = entry.second->getStatistics();
        EXPECT_EQ(saved->factionID, record->factionID);
        EXPECT_EQ(saved->factionName, record->factionName) << entry.first;
        EXPECT_EQ(saved->racetype, record->racetype) << entry.first;
        EXPECT_EQ(entry.second->race, record->racetype) << entry.first;
        // The time played up to the round's end is kept.
        EXPECT_GT(record->timePlayed, 0) << entry.first;
        EXPECT_LE(record->timePlayed, saved->timePlayed) << entry.first;
    }
}

// With the local Steam backend on, the round's statistics (198) that reach the host's own client over
// loopback are added to the user's lifetime statistics: a round played raises the played turns by one, a
// first colony marks its achievement, and both are in the user's file.
TEST_F(StatisticsMatch, ARoundsStatisticsRaiseTheUsersPlayedTurnsByOne)
{
    SteamLayer::setLocalBackendForTest(true, "english", L"Tester");
    ASSERT_TRUE(SteamLayer::init());
    ASSERT_TRUE(StatisticsManager::getSingleton()->init(true, false));
    auto* steam = dynamic_cast<SteamStats*>(StatisticsManager::getSingleton()->getLocalStatistics());
    ASSERT_NE(nullptr, steam);
    SteamLayer::runCallbacks();
    ASSERT_TRUE(steam->hasReceivedStats());

    match = std::make_unique<ComputerMatch>(environment);
    ASSERT_TRUE(match->start(1)) << match->error();
    const int32_t human = match->host().getClient()->getFactionId();
    match->serverMatch().getStatistics()->updateStatConstructedColonies(human);
    const int round = match->script().round();
    ASSERT_TRUE(match->runUntil([&] { return match->script().round() > round; }));
    // The script ends each round at once: the next round is not waited for.
    SteamLayer::runCallbacks();
    EXPECT_EQ(1, steam->findStat("PLAYED_TURNS")->intValue);
    EXPECT_EQ(0, steam->playedRounds) << "the record starts again";
    SteamUserStatsData kept;
    UserStatsFile().load(kept);
    EXPECT_EQ(1, kept.stats["PLAYED_TURNS"].intValue);
    EXPECT_TRUE(kept.achievements["ESTABLISH_COLONY_1"]);
    SteamLayer::resetForTest();
}
