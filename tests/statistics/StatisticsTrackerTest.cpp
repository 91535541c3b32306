/*
 * Checks how the hooks of the match's tracker turn game events into counts in two places: the
 * record a faction owns and the one the global manager may hold for the same faction. The fixture
 * builds a match and a fresh manager; start then creates the wanted manager records, enables the
 * tracker and registers the factions. After that a hook changes both records, or the faction's own
 * alone if the manager has none. The tests compare the two and cover skipped hooks, clamping, the
 * tenth round and record lifetime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ResourceSet.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"
#include "statistics/StatisticsTracker.h"

namespace {
// A match of four factions (human, Xor, Arthrox, a guild): faction 1 to 4 of races 0, 1, 2 and 7. The
// manager holds records of the factions given to withManager.
class StatisticsTrackerTest : public testing::Test {
protected:
    // The manager is replaced first, so each test begins without records from the one before.
    StatisticsTrackerTest()
    {
        StatisticsManager::replaceSingleton(new StatisticsManager());
        match = std::make_unique<GameData>("Server");
        const int races[] = {0, 1, 2, 7};
        for (int32_t id = 1; id <= 4; ++id) {
            auto* faction = new Faction(match.get());
            faction->id = id;
            faction->race = races[id - 1];
            faction->name = L"F" + std::to_wstring(id);
            match->addFaction(faction);
        }
        // A match read from a file does not count its tenth round, so the flag is cleared here for
        // the tests that expect the count.
        tracker().loadedFromFile = false;
    }
    ~StatisticsTrackerTest() override
    {
        // The match goes first, while the manager its tracker uses still exists.
        match.reset();
        StatisticsManager::destroySingleton();
    }

    StatisticsTracker& tracker() { return *match->getStatistics(); }
    StatisticsManager& manager() { return *StatisticsManager::getSingleton(); }
    // Has to run before a hook can count. Factions left out of the list are still registered and
    // keep their own record, but have none in the manager.
    void start(std::initializer_list<int32_t> withManager)
    {
        for (int32_t id : withManager)
            manager().createFactionStatistics(id, match->getFaction(id)->name, match->getFaction(id)->race);
        tracker().enabled = true;
        tracker().registerFactions();
    }
    LayoutStatistics& own(int32_t id) { return *match->getFaction(id)->getStatistics(); }
    // With false a missing record gives null and is not created, so a test can ask without
    // changing the manager.
    FactionStatistics* managed(int32_t id) { return manager().getFactionStatistics(id, false); }

    std::unique_ptr<GameData> match;
};
} // namespace

TEST_F(StatisticsTrackerTest, ChangeKindsApplyToBothRecords)
{
    start({1});
    struct Case {
        const char* what;
        void (*hook)(StatisticsTracker&);
        int32_t FactionStatistics::*field;
        int32_t expected;
    };
    // 30.9 and 5.0 make 35, the fraction dropped, and -40 does not beat the starting 0. The guild
    // number selects the field, so the 9 paid to guild 5 must not reach the field of guild 3: 12,
    // not 21.
    const Case cases[] = {
        {"+1", [](StatisticsTracker& t) { t.updateStatWar(1); t.updateStatWar(1); }, &FactionStatistics::war, 2},
        {"+n", [](StatisticsTracker& t) { t.updateStatFarmedTax(1, 30.9f); t.updateStatFarmedTax(1, 5.0f); },
         &FactionStatistics::farmedTax, 35},
        {"max lower", [](StatisticsTracker& t) { t.updateStatMaxResearchOutput(1, 9.0f); t.updateStatMaxResearchOutput(1, 4.0f); },
         &FactionStatistics::maxResearchOutput, 9},
        {"max equal", [](StatisticsTracker& t) { t.updateStatKrogulMaxReputation(1, 6.0f); t.updateStatGuildMaxReputation(1, 2, 6.0f); },
         &FactionStatistics::krogul_max_reputation, 6},
        {"max negative against 0", [](StatisticsTracker& t) { t.updateStatMaxTaxDifference(1, -40.0f); },
         &FactionStatistics::maxTaxDifference, 0},
        {"guild 3 pays", [](StatisticsTracker& t) { t.updateStatGuildPayedChoxid(1, 3, 12.0f); t.updateStatGuildPayedChoxid(1, 5, 9.0f); },
         &FactionStatistics::llell_payed_choxid, 12},
        {"guild 4 bonus", [](StatisticsTracker& t) { t.updateStatGuildUsedBonus(1, 4); },
         &FactionStatistics::xelshok_used_bonus, 1},
        {"set", [](StatisticsTracker& t) { t.updateStatGalaxySize(2); t.updateStatGalaxySize(4); },
         &FactionStatistics::galaxySize, 4},
    };
    for (const Case& c : cases) {
        c.hook(tracker());
        EXPECT_EQ(c.expected, own(1).*c.field) << c.what;
        EXPECT_EQ(c.expected, managed(1)->*c.field) << c.what;
        // The cases share the two records, so the counts must go before the next one. reset keeps
        // galaxySize, which the last case alone changes.
        own(1).reset();
        managed(1)->reset();
    }
}

TEST_F(StatisticsTrackerTest, MaxIsKeptPerRecordSeparately)
{
    start({1});
    tracker().updateStatMaxTaxDifference(1, 50.0f);
    manager().resetAll();
    // The manager's record restarts from 0 and takes 20, while the faction's own still holds 50
    // and refuses it.
    tracker().updateStatMaxTaxDifference(1, 20.0f);
    EXPECT_EQ(50, own(1).maxTaxDifference);
    EXPECT_EQ(20, managed(1)->maxTaxDifference);
}

TEST_F(StatisticsTrackerTest, AdditionsSaturateAndWideOrFloatValuesAreClamped)
{
    start({1});
    own(1).usedTax = std::numeric_limits<int32_t>::max() - 1;
    tracker().updateStatUsedTax(1, 100.0f);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), own(1).usedTax);
    EXPECT_EQ(100, managed(1)->usedTax);

    // The manager's record shows that these are ignored; the own one is already at the limit and
    // could not show an addition.
    tracker().updateStatUsedTax(1, std::nanf(""));
    tracker().updateStatUsedTax(1, std::numeric_limits<float>::infinity());
    EXPECT_EQ(100, managed(1)->usedTax);

    // 2^40 has 0 in its low 32 bits, so a plain narrowing would store 0; the value must be limited
    // before it is converted.
    tracker().updateStatMaxEmpirePopulation(1, int64_t(1) << 40);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), own(1).maxEmpirePopulation);

    tracker().updateStatGalaxyDomination(1, 0.25f);
    tracker().updateStatGalaxyDomination(1, std::nanf(""));
    // Infinity is greater than 0.25 and would win a plain maximum for good, so it has to be
    // refused before the comparison.
    tracker().updateStatGalaxyDomination(1, std::numeric_limits<float>::infinity());
    EXPECT_EQ(0.25f, own(1).bestGalaxyDominationRatio);
    EXPECT_EQ(0.25f, managed(1)->bestGalaxyDominationRatio);
}

TEST_F(StatisticsTrackerTest, HookStepsDecideWhichRecordsChange)
{
    struct Case {
        const char* what;
        bool enabled;
        bool tracked;
        bool withManager;
        int32_t ownExpected;
        int32_t managerExpected;
    };
    const Case cases[] = {
        {"tracker off (a client's copy)", false, true, true, 0, 0},
        {"untracked faction", true, false, true, 0, 0},
        {"no manager record", true, true, false, 1, -1},
        {"both", true, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        StatisticsManager::replaceSingleton(new StatisticsManager());
        own(2).reset();
        tracker().records.clear();
        if (c.withManager)
            manager().createFactionStatistics(2, L"F2", 1);
        tracker().enabled = c.enabled;
        if (c.tracked)
            tracker().registerFactions();
        tracker().updateStatPeace(2);
        tracker().updateStatGalaxySize(3);
        EXPECT_EQ(c.ownExpected, own(2).peace) << c.what;
        // reset keeps galaxySize, so -1 is found here just because the cases that change nothing
        // run before the first one that sets 3. A new case of that kind belongs ahead of those
        // that count.
        EXPECT_EQ(c.ownExpected ? 3 : -1, own(2).galaxySize) << c.what;
        if (c.managerExpected < 0) {
            EXPECT_EQ(nullptr, managed(2)) << c.what << ": no record is made";
        } else {
            EXPECT_EQ(c.managerExpected, managed(2)->peace) << c.what;
        }
        EXPECT_EQ(c.withManager ? 1u : 0u, manager().getFactionStatisticsCount()) << c.what;
    }
}

TEST_F(StatisticsTrackerTest, ALayoutBuiltTwiceCountsTwiceAndIsStoredOnceInTheOwnRecord)
{
    start({1});
    // The arguments are faction, hull and layout. Hull 5 is a ship and 40 a structure, so the hull
    // picks the map, while the layout goes into a set, where the second 300 adds nothing.
    tracker().updateStatConstructedShip(1, 5, 300);
    tracker().updateStatConstructedShip(1, 5, 300);
    tracker().updateStatConstructedShip(1, 40, 301);
    EXPECT_EQ((FactionStatistics::CountMap{{5, 2}}), own(1).constructedShips);
    EXPECT_EQ((FactionStatistics::CountMap{{5, 2}}), managed(1)->constructedShips);
    EXPECT_EQ((FactionStatistics::CountMap{{40, 1}}), managed(1)->constructedDeepspaceStructures);
    EXPECT_EQ((std::set<int32_t>{300, 301}), own(1).constructedLayouts);
    EXPECT_EQ(nullptr, dynamic_cast<LayoutStatistics*>(managed(1)));
}

TEST_F(StatisticsTrackerTest, SeizedPlanetLooksTheLoserUpOnlyAfterTheWinner)
{
    start({1, 2});
    // Faction 3 is no longer tracked, so the hook stops at the winner and the loss of faction 2 is
    // not counted either.
    tracker().records.erase(3);
    tracker().updateStatSeizedPlanets(3, 2);
    EXPECT_EQ(0, own(2).lostPlanets);
    EXPECT_EQ(0, managed(2)->lostPlanets);
    tracker().updateStatSeizedPlanets(1, 2);
    EXPECT_EQ(1, own(1).seizedPlanets);
    EXPECT_EQ(1, managed(1)->seizedPlanets);
    EXPECT_EQ(1, own(2).lostPlanets);
    EXPECT_EQ(1, managed(2)->lostPlanets);
}

TEST_F(StatisticsTrackerTest, TheTenthRoundCountsTheMatchForThePlayerRacesOnly)
{
    start({1, 2, 3, 4});
    // The own records hold the match total and start at 8, the manager's start at 0. The three
    // calls give 9, 10 and 11, and the race is counted at 10 alone, though the manager's rounds
    // are then just 2.
    for (int32_t id = 1; id <= 4; ++id)
        own(id).playedRounds = 8;
    tracker().updateStatPlayedRounds();
    for (int32_t id = 1; id <= 4; ++id)
        EXPECT_EQ(0, managed(id)->playedAsHuman + managed(id)->playedAsXor + managed(id)->playedAsArthrox);
    tracker().updateStatPlayedRounds(); // the match total reaches ten
    EXPECT_EQ(1, managed(1)->playedAsHuman);
    EXPECT_EQ(1, managed(2)->playedAsXor);
    EXPECT_EQ(1, managed(3)->playedAsArthrox);
    EXPECT_EQ(0, managed(4)->playedAsHuman + managed(4)->playedAsXor + managed(4)->playedAsArthrox);
    EXPECT_EQ(0, own(1).playedAsHuman) << "the match total is never counted as a race";
    tracker().updateStatPlayedRounds(); // round 11
    EXPECT_EQ(1, managed(1)->playedAsHuman);
    EXPECT_EQ(11, own(1).playedRounds);
    EXPECT_EQ(3, managed(1)->playedRounds);
}

TEST_F(StatisticsTrackerTest, AMatchReadFromAFileNeverCountsItsTenthRound)
{
    start({1});
    tracker().loadedFromFile = true;
    own(1).playedRounds = 9;
    tracker().updateStatPlayedRounds();
    EXPECT_EQ(10, own(1).playedRounds);
    EXPECT_EQ(0, managed(1)->playedAsHuman);
    EXPECT_TRUE(GameData("Loaded").getStatistics()->loadedFromFile);
}

TEST_F(StatisticsTrackerTest, MiningPrintsOneLinePerRecordChanged)
{
    start({1});
    testing::internal::CaptureStdout();
    tracker().updateStatFarmedChoxid(1, 7);
    tracker().updateStatFarmedBoronium(2, 4);
    // Faction 1 prints twice, for its own and the manager's record; faction 2 has just its own and
    // prints once.
    EXPECT_EQ("Resource(STAT-Choxid)   : : 7\nResource(STAT-Choxid)   : : 7\nResource(STAT-Boronium) : : 4\n",
              testing::internal::GetCapturedStdout());
    EXPECT_EQ(4, own(2).farmedBoronium);
}

TEST_F(StatisticsTrackerTest, PaidCostsCountOnlyWhatTheStockHoldsTruncated)
{
    start({1});
    Faction* faction = match->getFaction(1);
    faction->resources = new Economy(faction, nullptr);
    faction->resources->resources.set(0, 100.0f);
    // An entry of 0 still counts as held. Costs 12.9 and -3.7 come to 9 in whole units; skipping
    // resource 2 would give 12, and counting the 50 for resource 4 would give 59.
    faction->resources->resources.set(2, 0.0f);
    ResourceSet costs;
    costs.set(0, 12.9f);
    costs.set(2, -3.7f);
    costs.set(4, 50.0f); // the stock holds none of it
    tracker().updateStatPaidCosts(1, costs);
    EXPECT_EQ(9, own(1).usedTax);
    EXPECT_EQ(9, managed(1)->usedTax);
}

TEST_F(StatisticsTrackerTest, DestroyingTheTrackerLeavesTheRecordsToTheirFactions)
{
    start({1});
    LayoutStatistics* record = match->getFaction(1)->getStatistics();
    tracker().registerFactions();
    EXPECT_EQ(record, tracker().records.at(1));
    EXPECT_EQ(4u, tracker().records.size());
    auto standalone = std::make_unique<StatisticsTracker>(match.get(), false);
    standalone->registerFactions();
    // Two trackers refer to the same records at this point; if one freed them at its end, the read
    // below would use freed memory.
    standalone.reset();
    EXPECT_EQ(L"F1", record->factionName); // still the faction's, read after the tracker went
}

// The match's time played: the frames' seconds add up in whole seconds for every tracked faction and every
// manager record, the fraction carried to the next frame; before the tracker runs and for a time that is not
// a number or not above 0 nothing counts, and a long match stops at the largest count.
TEST_F(StatisticsTrackerTest, TimePlayedAddsTheFramesSecondsInWholeSecondsToEveryRecord)
{
    // Refused seconds are not kept for later either: the 30 must not show up after start.
    tracker().updateStatTimePlayed(30.0);
    start({1, 2});
    EXPECT_EQ(0, own(1).timePlayed) << "nothing before the match's statistics run";
    // 0.125 is exact in binary, so twenty frames give 2.5 without rounding: 2 is counted and 0.5
    // carried.
    for (int frame = 0; frame < 20; ++frame)
        tracker().updateStatTimePlayed(0.125);  // 2.5 s
    for (int32_t id : {1, 2, 3, 4})
        EXPECT_EQ(2, own(id).timePlayed) << id;
    EXPECT_EQ(2, managed(1)->timePlayed);
    EXPECT_EQ(2, managed(2)->timePlayed);
    tracker().updateStatTimePlayed(0.5);  // the half second carried over makes the third
    EXPECT_EQ(3, own(1).timePlayed);
    EXPECT_EQ(3, managed(2)->timePlayed);
    // Infinity is ignored, unlike the finite 1e12 below, which is limited to 2147483647.
    for (double refused : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        tracker().updateStatTimePlayed(refused);
    EXPECT_EQ(3, own(1).timePlayed);
    tracker().updateStatTimePlayed(1e12);
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), own(1).timePlayed);
}
