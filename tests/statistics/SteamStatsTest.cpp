// The Steam statistics on the Steam layer's local backend, in a temporary USERPROFILE: the evaluation of a
// submitted record, the callbacks' rules, the user's file and what the statistics manager makes of the flags.
// Every statistics call the backend receives is recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/profile/ProfileSandbox.h"

#include "core/LocalStatisticsRecord.h"
#include "core/UserFolder.h"
#include "platform/Paths.h"
#include "platform/SteamLayer.h"
#include "statistics/StatisticsManager.h"
#include "statistics/SteamStats.h"
#include "statistics/UserStatsFile.h"

namespace {

// 2,147,483,647, the highest value an integer statistic can hold; the clamping cases below expect
// sums and products to stop here instead of wrapping round to a negative number.
const int32_t kMax = std::numeric_limits<int32_t>::max();

// What a submit does can be seen in three places, and the tests compare them: the calls the
// backend was asked to make, the table inside the record, and the file on disk. A restart of the
// game is played by startProcess(), which drops the record and the layer's state but leaves the
// file alone, so whatever the next record shows must have come through the file.
class SteamStatsTest : public ::testing::Test {
protected:
    void SetUp() override { startProcess(); }
    void TearDown() override
    {
        // The record goes while the layer is still up. The storage is detached next, because the
        // layer is static and would otherwise keep a pointer to a fixture member that dies with
        // this test.
        stats.reset();
        SteamLayer::setStatsStorage(nullptr);
        SteamLayer::resetForTest();
    }

    // The backend as a fresh process finds it: running, with the user's file as its storage.
    void startProcess()
    {
        stats.reset();
        SteamLayer::resetForTest();
        // The backend has to be chosen before init(), which starts whatever is configured at that
        // moment. A failing ASSERT leaves only this function, so a test body that calls it goes on
        // running.
        SteamLayer::setLocalBackendForTest(true, "english", L"Tester");
        ASSERT_TRUE(SteamLayer::init());
        SteamLayer::setStatsStorage(&file);
        calls.clear();
        // Attached last and onto an emptied list, so calls begins with what the test itself
        // causes. One test relies on this and compares the whole list with a single
        // RequestCurrentStats.
        SteamLayer::setCallRecorderForTest([this](const std::string& call) { calls.push_back(call); });
    }

    // The user's kept values before the game starts.
    void keep(const std::vector<std::pair<std::string, int32_t>>& ints, const std::vector<std::string>& achieved = {})
    {
        // Only intValue is written, so this helper can prepare integer statistics but no float
        // ones. It must run before the record is created and its delivery comes in, or the table
        // will not show the values.
        SteamUserStatsData data;
        for (const auto& entry : ints)
            data.stats[entry.first].intValue = entry.second;
        for (const std::string& name : achieved)
            data.achievements[name] = true;
        ASSERT_TRUE(file.save(data));
    }

    // The Steam record made and its statistics delivered.
    SteamStats& received()
    {
        // create() sends the request and the callback run below brings the answer; between the two
        // the record is in the state that the test about early submits examines. EXPECT is used
        // because gtest's ASSERT macros need a function returning void.
        stats = SteamStats::create();
        EXPECT_NE(stats, nullptr);
        SteamLayer::runCallbacks();
        EXPECT_TRUE(stats->hasReceivedStats());
        return *stats;
    }

    // Reads through a new file object instead of the fixture's own, so the result is what lies on
    // disk and not something the storage object might remember.
    SteamUserStatsData storedFile()
    {
        SteamUserStatsData data;
        UserStatsFile().load(data);
        return data;
    }
    // A statistic missing from the file counts as 0. An expected 0, such as PLAYED_AS_ARTHROX
    // below, therefore passes whether the value was stored as 0 or not stored at all.
    int32_t storedInt(const std::string& name)
    {
        const SteamUserStatsData data = storedFile();
        auto found = data.stats.find(name);
        return found == data.stats.end() ? 0 : found->second.intValue;
    }
    // Missing counts as 0 here too, which lets the domination test ask for the four sizes that
    // were not submitted.
    float storedFloat(const std::string& name)
    {
        const SteamUserStatsData data = storedFile();
        auto found = data.stats.find(name);
        return found == data.stats.end() ? 0.0f : found->second.floatValue;
    }
    std::set<std::string> storedAchievements()
    {
        std::set<std::string> names;
        // The loop refers to a data member of the returned temporary, which keeps the whole
        // temporary alive until the loop ends. Reaching the map through a getter would not give
        // that guarantee before C++23. Entries stored as false are skipped, so the set holds
        // unlocked names only.
        for (const auto& entry : storedFile().achievements)
            if (entry.second)
                names.insert(entry.first);
        return names;
    }
    int callsStartingWith(const std::string& prefix) const
    {
        int count = 0;
        for (const std::string& call : calls)
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    // Declared first, so it is built before the other members and destroyed after them: the
    // temporary user folder exists for as long as anything here could read or write the file.
    ProfileSandbox sandbox;
    UserStatsFile file;
    std::unique_ptr<SteamStats> stats;
    std::vector<std::string> calls;
};

} // namespace

// The order is part of the contract, not just the content: achievement series are addressed as a
// range of neighbouring indices, so an entry inserted in the wrong place would shift what a range
// unlocks. The sizes and the sampled positions catch such a shift.
TEST_F(SteamStatsTest, TheTablesHoldTheNamesKindsAndSeriesInTheirOrder)
{
    SteamStats& s = received();
    ASSERT_EQ(s.getStats().size(), 179u);
    ASSERT_EQ(s.getAchievements().size(), 97u);
    EXPECT_EQ(s.getStats().front().name, "CONSTRUCTED_PLANETCOMPONENT_DEFENSE");
    EXPECT_EQ(s.getStats()[9].name, "CONSTRUCTED_SHIPS_HUMAN_CORVETTE");
    EXPECT_EQ(s.getStats()[167].name, "PLAYED_TURNS");
    EXPECT_EQ(s.getStats().back().name, "MAX_EMPIRE_POPULATION");
    EXPECT_EQ(s.getAchievements().front().name, "ESTABLISH_COLONY_1");
    EXPECT_EQ(s.getAchievements()[46].name, "BATTLESHIP_BASHER_1");
    EXPECT_EQ(s.getAchievements().back().name, "COMPLETED_ARTHROX_CAMPAIGN");
    // A set drops repeats, so it reaches 179 entries only if all 179 names differ.
    std::set<std::string> names, floats;
    for (const SteamStats::Stat& stat : s.getStats()) {
        names.insert(stat.name);
        if (stat.kind == SteamStats::FLOAT_STAT)
            floats.insert(stat.name);
    }
    EXPECT_EQ(names.size(), 179u) << "no name twice";
    EXPECT_EQ(floats, (std::set<std::string>{"BEST_BATTLE_STRENGTH", "BEST_GALAXY_DOMINATION_RATIO_TINY",
                                             "BEST_GALAXY_DOMINATION_RATIO_SMALL", "BEST_GALAXY_DOMINATION_RATIO_MEDIUM",
                                             "BEST_GALAXY_DOMINATION_RATIO_LARGE", "BEST_GALAXY_DOMINATION_RATIO_GIANT"}));
    // The key selects the threshold series a statistic is measured against. Key 0 stands for no
    // series, which is why the table of series must have no entry for it.
    const std::pair<const char*, int> keys[] = {
        {"MAX_EMPIRE_POPULATION", 1}, {"PLAYED_TURNS", 2}, {"SEIZED_PLANETS", 3}, {"BOMBARDED_PLANETS", 8},
        {"CONSTRUCTED_DEEPSPACE_STRUCTURES_WEAPONPLATFORM", 6}, {"CONSTRUCTED_SHIPS_ARTHROX_MEDIUM", 15},
        {"CONSTRUCTED_SHIPS_ARTHROX_GIANT", 18}, {"BATTLESHIPS_DESTROYED", 0}, {"WON_BATTLES", 0}};
    for (const auto& key : keys) {
        ASSERT_NE(s.findStat(key.first), nullptr) << key.first;
        EXPECT_EQ(s.findStat(key.first)->seriesKey, key.second) << key.first;
    }
    EXPECT_EQ(SteamStats::thresholdSeries().at(3), (std::vector<int64_t>{1, 15, 150, 1500}));
    EXPECT_EQ(SteamStats::thresholdSeries().count(0), 0u);
}

// One submitted record on top of the user's kept values: the statistics it leaves and the achievements
// it unlocks.
TEST_F(SteamStatsTest, TheEvaluationAddsRaisesAndUnlocksByItsSteps)
{
    // One row of the table: the values on disk beforehand, what the game wrote into the record,
    // and the outcome. The expected statistics are a selection, but the unlocked names are
    // compared as a whole set, so one achievement too many fails the case as well.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int32_t>> kept;
        std::function<void(FactionStatistics&)> fill;
        std::vector<std::pair<std::string, int32_t>> expected;
        std::set<std::string> unlocked;
    };
    // Sums: 10 + 3 turns give 13, and 300 + 160 frigates give 460, which passes two steps at once.
    // Population is multiplied by 1000: 20000 becomes 20,000,000, while 3,000,000 would be
    // 3,000,000,000 and is held at kMax, still unlocking all three steps. A maximum of 2 against a
    // kept 4 changes nothing and unlocks nothing; 5 against 4 replaces it and has its series
    // checked. WON_BATTLES reaches kMax without an unlock, having series key 0.
    const Case cases[] = {
        {"added", {{"PLAYED_TURNS", 10}}, [](FactionStatistics& r) { r.playedRounds = 3; }, {{"PLAYED_TURNS", 13}}, {}},
        {"a series crossing two thresholds", {{"CONSTRUCTED_SHIPS_XOR_FRIGATE", 300}},
         [](FactionStatistics& r) { r.constructedShips = {{8, 160}}; }, {{"CONSTRUCTED_SHIPS_XOR_FRIGATE", 460}},
         {"SHIP_CONSTRUCTOR_XOR_FRIGATE_1", "SHIP_CONSTRUCTOR_XOR_FRIGATE_2"}},
        {"each series by its own statistic", {},
         [](FactionStatistics& r) {
             // Two counters in one submit: 1 reaches the first step of its series and 10 reaches
             // the second. A mix-up between the counters would show as a wrong set of names.
             r.playedAsHuman = 1;
             r.playedAsXor = 10;
         },
         {{"PLAYED_AS_HUMAN", 1}, {"PLAYED_AS_XOR", 10}, {"PLAYED_AS_ARTHROX", 0}},
         {"PLAYED_AS_HUMAN_1", "PLAYED_AS_XOR_1", "PLAYED_AS_XOR_2"}},
        {"a lower maximum keeps the kept one", {{"MAX_FACTIONS_PER_BATTLE", 4}},
         [](FactionStatistics& r) { r.maxFactionsPerBattle = 2; }, {{"MAX_FACTIONS_PER_BATTLE", 4}}, {}},
        {"a raised maximum checks its series", {{"MAX_FACTIONS_PER_BATTLE", 4}},
         [](FactionStatistics& r) { r.maxFactionsPerBattle = 5; }, {{"MAX_FACTIONS_PER_BATTLE", 5}},
         {"MULTI_BATTLE_1", "MULTI_BATTLE_2"}},
        {"the population in thousands", {}, [](FactionStatistics& r) { r.maxEmpirePopulation = 20000; },
         {{"MAX_EMPIRE_POPULATION", 20000000}}, {"PLANET_POPULATION_1"}},
        {"a population past the 32-bit product", {{"MAX_EMPIRE_POPULATION", 20000000}},
         [](FactionStatistics& r) { r.maxEmpirePopulation = 3000000; }, {{"MAX_EMPIRE_POPULATION", kMax}},
         {"PLANET_POPULATION_1", "PLANET_POPULATION_2", "PLANET_POPULATION_3"}},
        {"an addition clamped to the int32 range", {{"WON_BATTLES", kMax - 1}},
         [](FactionStatistics& r) { r.wonBattles = 5; }, {{"WON_BATTLES", kMax}}, {}},
        {"losses by hull name", {},
         [](FactionStatistics& r) { r.shipLosses = {{3, 2}, {20, 1}}; },
         {{"SHIP_LOSSES_HUMAN_FRIGATE", 2}, {"SHIP_LOSSES_HUMAN_FIGHTER_LIGHT", 1}, {"BATTLESHIPS_DESTROYED", 0}}, {}},
        {"kills of battleships", {},
         [](FactionStatistics& r) { r.shipKills = {{6, 2}, {11, 1}, {2, 4}}; },
         {{"SHIP_KILLS_HUMAN_BATTLESHIP", 2}, {"SHIP_KILLS_XOR_BATTLESHIP", 1}, {"SHIP_KILLS_HUMAN_CORVETTE", 4},
          {"BATTLESHIPS_DESTROYED", 3}},
         {}},
        {"structures from the structure maps", {},
         [](FactionStatistics& r) {
             // One structure map feeds two families of statistics, depending on the id: 72 is
             // counted as a weapon platform, but 42 goes to the ship statistics as an Xor
             // structure. Kills split the same way, with 38 under the ship kills and 90 under the
             // station kills.
             r.constructedDeepspaceStructures = {{72, 5}, {42, 1}};
             r.deepspaceKills = {{38, 1}, {90, 2}};
             r.deepspaceLosses = {{63, 1}};
         },
         {{"CONSTRUCTED_DEEPSPACE_STRUCTURES_WEAPONPLATFORM", 5}, {"CONSTRUCTED_SHIPS_XOR_STRUCTURE", 1},
          {"SHIP_KILLS_HUMAN_STRUCTURE", 1}, {"DEEPSPACE_STRUCTURE_KILLS_STATION", 2},
          {"DEEPSPACE_STRUCTURE_LOSSES_MININGSTATION", 1}},
         {"BUILT_WEAPON_PLATFORMS_1"}},
        {"colonies and the flags", {},
         [](FactionStatistics& r) {
             // Four routes to an achievement: a sum whose series starts at 1, a per-round maximum
             // that reaches 5, and two plain flags that unlock without any statistic behind them.
             r.constructedColonies = 1;
             r.maxBuiltColoniesPerRound = 5;
             r.createdAncestry = true;
             r.completedXorCampaign = true;
         },
         {{"CONSTRUCTED_COLONIES", 1}, {"MAX_BUILT_COLONIES_PER_ROUND", 5}},
         {"ESTABLISH_COLONY_1", "COLONIZED_FIVE_PLANETS_AT_ONCE", "GENETICIST", "COMPLETED_XOR_CAMPAIGN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startProcess();
        // The file outlives startProcess(), so values and achievements of the previous case would
        // otherwise be added to this one. remove() is content if there is no file yet.
        std::filesystem::remove(toPosixPath(userFilePath(UserStatsFile::PATH)));
        keep(c.kept);
        SteamStats& s = received();
        c.fill(s);
        s.submit();
        // Lets the answer to the store arrive before anything is compared, since that answer can
        // still change the table.
        SteamLayer::runCallbacks();
        for (const auto& entry : c.expected) {
            EXPECT_EQ(storedInt(entry.first), entry.second) << entry.first;
            // File and table must agree; a value clamped in only one of them would pass the line
            // above or this one, but not both.
            EXPECT_EQ(s.findStat(entry.first)->intValue, entry.second) << entry.first;
        }
        EXPECT_EQ(storedAchievements(), c.unlocked);
        EXPECT_EQ(s.playedRounds, 0) << "the record starts again";
        EXPECT_TRUE(s.constructedShips.empty() && s.deepspaceKills.empty() && !s.createdAncestry);
    }
}

TEST_F(SteamStatsTest, TheDominationRuleTakesTheRatioAndUnlocksAboveTwoThirds)
{
    // The size is an index from 0 for TINY to 4 for GIANT, and -1 and 5 lie just outside on either
    // side. 0.6666667f is the float closest to two thirds, so that case shows that the boundary
    // itself does not unlock; 0.7 does.
    struct Case {
        int size;
        float ratio;
        const char* statistic;
        bool unlocked;
    } cases[] = {
        {1, 0.6666667f, "BEST_GALAXY_DOMINATION_RATIO_SMALL", false},
        {4, 0.7f, "BEST_GALAXY_DOMINATION_RATIO_GIANT", true},
        {-1, 0.9f, nullptr, false},
        {5, 0.9f, nullptr, false},
    };
    const char* const sizes[] = {"TINY", "SMALL", "MEDIUM", "LARGE", "GIANT"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        startProcess();
        std::filesystem::remove(toPosixPath(userFilePath(UserStatsFile::PATH)));
        SteamStats& s = received();
        s.galaxySize = c.size;
        s.bestGalaxyDominationRatio = c.ratio;
        s.submit();
        SteamLayer::runCallbacks();
        for (const char* size : sizes) {
            const std::string name = std::string("BEST_GALAXY_DOMINATION_RATIO_") + size;
            // The null check comes first because comparing a std::string with a null pointer is
            // undefined. Exact float equality is intended: the ratio must survive being written to
            // the file and read back without losing a digit.
            EXPECT_EQ(storedFloat(name), c.statistic && name == c.statistic ? c.ratio : 0.0f) << name;
        }
        EXPECT_EQ(storedAchievements().size(), c.unlocked ? 1u : 0u);
        if (c.unlocked)
            EXPECT_EQ(storedAchievements().count("GALAXY_OWNER_GIANT"), 1u);
    }
}

TEST_F(SteamStatsTest, ASeriesOfAnotherLengthUnlocksNothing)
{
    SteamStats& s = received();
    // Both ends of the range belong to it, so first to first + 3 names four achievements and fits
    // only a series with four thresholds.
    const int first = s.achievementIndex("ESTABLISH_COLONY_1");
    calls.clear();
    s.checkAchievementSeries(first, first + 3, 2, 100000);  // key 2 has three thresholds, not four
    s.checkAchievementSeries(first, first + 3, 0, 100000);  // no series
    EXPECT_EQ(callsStartingWith("SetAchievement"), 0);
    // Key 3 has the steps 1, 15, 150 and 1500. The value 15 reaches the second by equality, so two
    // names are unlocked, lowest first. Comparing the whole list also shows that the check itself
    // neither sets a statistic nor stores.
    s.checkAchievementSeries(first, first + 3, 3, 15);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetAchievement ESTABLISH_COLONY_1", "SetAchievement ESTABLISH_COLONY_2"}));
}

TEST_F(SteamStatsTest, NothingIsSetOrStoredBeforeTheStatisticsArrive)
{
    keep({{"PLAYED_TURNS", 7}});
    // Created without running the callbacks, so the request is out but unanswered.
    stats = SteamStats::create();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"RequestCurrentStats"});
    stats->playedRounds = 2;
    stats->constructedColonies = 3;
    stats->submit();
    EXPECT_EQ(callsStartingWith("SetStat"), 0);
    EXPECT_EQ(callsStartingWith("StoreStats"), 0);
    EXPECT_EQ(callsStartingWith("SetAchievement"), 0);
    // The addition still happens, 0 + 2, but in the table alone; no backend call has been made for
    // it.
    EXPECT_EQ(stats->findStat("PLAYED_TURNS")->intValue, 2) << "the table collects";
    EXPECT_EQ(stats->playedRounds, 0) << "the record starts again";
    EXPECT_FALSE(stats->storeStats());
    EXPECT_FALSE(stats->unlockAchievement("GENETICIST"));
    // The delivery overwrites the table with the kept values.
    SteamLayer::runCallbacks();
    EXPECT_TRUE(stats->hasReceivedStats());
    // 7 and not 9: the two turns collected before the delivery are lost, because the kept value
    // replaces the table's value and is not added to it.
    EXPECT_EQ(stats->findStat("PLAYED_TURNS")->intValue, 7);
    EXPECT_EQ(storedInt("PLAYED_TURNS"), 7) << "the file untouched";
}

TEST_F(SteamStatsTest, OnlyThisGamesSuccessfulDeliveryIsTaken)
{
    keep({{"PLAYED_TURNS", 7}}, {"GENETICIST"});
    // create() queues its own delivery, so that one is ahead of the two made by hand.
    stats = SteamStats::create();
    SteamLayer::queueStatsReceivedForTest(stats->getGameId() + 1, SteamLayer::RESULT_OK);
    SteamLayer::queueStatsReceivedForTest(stats->getGameId(), SteamLayer::RESULT_FAIL);
    // The real delivery is the first in line; the other two must not overwrite what it brought.
    SteamLayer::runCallbacks();
    ASSERT_TRUE(stats->hasReceivedStats());
    EXPECT_TRUE(stats->getAchievements()[stats->achievementIndex("GENETICIST")].achieved);

    // The user's values change behind the table; a foreign or failed delivery leaves the table as it is.
    SteamLayer::setStat("PLAYED_TURNS", int32_t(50));
    // This goes to the layer directly, past the record. The successful store answer it causes must
    // not refresh the table either, which is why 7 is still expected below.
    SteamLayer::storeStats();
    SteamLayer::runCallbacks();
    SteamLayer::queueStatsReceivedForTest(stats->getGameId() + 1, SteamLayer::RESULT_OK);
    SteamLayer::queueStatsReceivedForTest(stats->getGameId(), SteamLayer::RESULT_FAIL);
    SteamLayer::runCallbacks();
    EXPECT_EQ(stats->findStat("PLAYED_TURNS")->intValue, 7);
    // The counter-check: a delivery with the right game and result does bring the 50, so the 7
    // above came from refusing the others and not from a value that had never changed.
    SteamLayer::queueStatsReceivedForTest(stats->getGameId(), SteamLayer::RESULT_OK);
    SteamLayer::runCallbacks();
    EXPECT_EQ(stats->findStat("PLAYED_TURNS")->intValue, 50);
}

TEST_F(SteamStatsTest, AnInvalidParameterStoreReadsTheKeptValuesAgain)
{
    keep({{"PLAYED_TURNS", 7}});
    SteamStats& s = received();
    s.playedRounds = 1;
    // Infinity is a value the backend answers with an invalid parameter. The turn submitted beside
    // it shows that the refusal covers the whole store and not just the bad value.
    s.bestBattleStrength = std::numeric_limits<float>::infinity();
    s.submit();
    EXPECT_TRUE(std::isinf(s.findStat("BEST_BATTLE_STRENGTH")->floatValue));
    // This run brings the refusal and also the kept values read again, so the table is back to 0
    // and 7 afterwards.
    SteamLayer::runCallbacks();
    EXPECT_EQ(s.findStat("BEST_BATTLE_STRENGTH")->floatValue, 0.0f) << "the kept value again";
    EXPECT_EQ(s.findStat("PLAYED_TURNS")->intValue, 7);
    EXPECT_EQ(storedInt("PLAYED_TURNS"), 7) << "the broken store kept nothing";
    // Another game's answer is not ours to act on.
    s.playedRounds = 2;
    s.submit();
    SteamLayer::queueStatsStoredForTest(s.getGameId() + 1, SteamLayer::RESULT_INVALID_PARAM);
    SteamLayer::runCallbacks();
    // 7 + 2. The turn from the refused submit is not made up for, or this would be 10.
    EXPECT_EQ(s.findStat("PLAYED_TURNS")->intValue, 9);
    EXPECT_EQ(storedInt("PLAYED_TURNS"), 9);
}

TEST_F(SteamStatsTest, AStoreIsReadBackByTheNextProcess)
{
    SteamStats& s = received();
    s.playedRounds = 4;
    // 321.25 has an exact binary form, so the comparison after the restart can ask for equality.
    s.bestBattleStrength = 321.25f;
    s.constructedColonies = 1;
    s.submit();
    SteamLayer::runCallbacks();
    const std::string text = readTextFile(toPosixPath(userFilePath(UserStatsFile::PATH)));
    EXPECT_NE(text.find("<userStats>"), std::string::npos) << text;
    EXPECT_NE(text.find("<stat name=\"PLAYED_TURNS\" kind=\"int\" value=\"4\""), std::string::npos) << text;
    EXPECT_NE(text.find("<achievement name=\"ESTABLISH_COLONY_1\" state=\"1\""), std::string::npos) << text;
    // A finished save must leave no temporary file beside the real one.
    EXPECT_FALSE(std::filesystem::exists(toPosixPath(userFilePath(UserStatsFile::PATH)) + ".tmp"));

    startProcess();
    SteamStats& next = received();
    EXPECT_EQ(next.findStat("PLAYED_TURNS")->intValue, 4);
    EXPECT_EQ(next.findStat("BEST_BATTLE_STRENGTH")->floatValue, 321.25f);
    EXPECT_TRUE(next.getAchievements()[next.achievementIndex("ESTABLISH_COLONY_1")].achieved);
    // One colony meets the first step, 1, but not the second, 15.
    EXPECT_FALSE(next.getAchievements()[next.achievementIndex("ESTABLISH_COLONY_2")].achieved);
}

TEST_F(SteamStatsTest, TheUsersFileIsReadWithCare)
{
    const std::string path = toPosixPath(userFilePath(UserStatsFile::PATH));
    createFoldersOnPath(userFilePath(UserStatsFile::PATH));
    // The stream is a temporary that closes at the end of the statement, so the text is completely
    // on disk before load() runs. Its folder had to be created first, since opening a file for
    // writing does not create folders.
    std::ofstream(path) << "<userStats>"
                           "<stat name=\"PLAYED_TURNS\" kind=\"int\" value=\"12\"/>"
                           "<stat name=\"NOT_A_STATISTIC\" kind=\"int\" value=\"5\"/>"
                           "<stat name=\"WON_BATTLES\" kind=\"int\" value=\"many\"/>"
                           "<stat name=\"LOST_BATTLES\" kind=\"float\" value=\"2\"/>"
                           "<stat name=\"CEASED_BATTLES\" kind=\"int\" value=\"99999999999\"/>"
                           "<stat name=\"BEST_BATTLE_STRENGTH\" kind=\"float\" value=\"inf\"/>"
                           "<stat name=\"BEST_GALAXY_DOMINATION_RATIO_TINY\" kind=\"float\" value=\"0.5\"/>"
                           "<achievement name=\"GENETICIST\" state=\"1\"/>"
                           "<achievement name=\"NOT_AN_ACHIEVEMENT\" state=\"1\"/>"
                           "<achievement name=\"MULTI_BATTLE_1\" state=\"yes\"/>"
                           "</userStats>";
    SteamUserStatsData data;
    file.load(data);
    // Rejected entries must be absent, not present as 0. Gone are the unknown name, the word
    // instead of a number, the integer statistic given as float, the number beyond 32 bits and the
    // infinity.
    EXPECT_EQ(data.stats.size(), 2u);
    EXPECT_EQ(data.stats.at("PLAYED_TURNS").intValue, 12);
    EXPECT_EQ(data.stats.at("BEST_GALAXY_DOMINATION_RATIO_TINY").floatValue, 0.5f);
    EXPECT_EQ(data.achievements, (std::map<std::string, bool>{{"GENETICIST", true}}));
    int lines = 0;
    for (const std::string& line : sandbox.logLines("log.txt"))
        lines += line.find("UserStats.xml:") != std::string::npos ? 1 : 0;
    // The log is read before the broken file below is loaded, so messages about that one cannot
    // enter the count. Seven entries were dropped above and five lines are expected, so not every
    // dropped entry writes a line naming the file.
    EXPECT_EQ(lines, 5) << "one line per value left out";

    // A broken file reads as none and is replaced at the next store.
    std::ofstream(path) << "<userStats><stat name=";
    // An unreadable file still ends in a successful delivery, with everything at zero; received()
    // checks that the record counts as delivered.
    SteamStats& s = received();
    EXPECT_EQ(s.findStat("PLAYED_TURNS")->intValue, 0);
    s.playedRounds = 1;
    s.submit();
    SteamLayer::runCallbacks();
    EXPECT_EQ(storedInt("PLAYED_TURNS"), 1);
}

TEST_F(SteamStatsTest, TheManagerKeepsSteamStatisticsOnlyWhenSteamRunsAndTheyAreOn)
{
    const std::string path = toPosixPath(userFilePath(UserStatsFile::PATH));
    struct Case {
        // Steam statistics need three things together: the layer up, Steam reported as running,
        // and the statistics not disabled. After the first row, each case breaks exactly one of
        // them.
        bool layerRunning, steamRunning, disabled, steam;
    } cases[] = {
        {true, true, false, true},
        {true, true, true, false},
        {true, false, false, false},
        {false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layerRunning) + std::to_string(c.steamRunning) + std::to_string(c.disabled));
        SteamLayer::resetForTest();
        SteamLayer::setLocalBackendForTest(c.layerRunning, "english", L"Tester");
        // The result is not checked, because in the last case the backend is not running.
        SteamLayer::init();
        {
            // The block ends the manager's life before the check that follows it: once the manager
            // is gone, no record may stay registered, or later code would hold a dangling pointer.
            StatisticsManager manager;
            EXPECT_EQ(manager.init(c.steamRunning, c.disabled), c.steam);
            FactionStatistics* local = manager.getLocalStatistics();
            ASSERT_NE(local, nullptr);
            EXPECT_EQ(dynamic_cast<SteamStats*>(local) != nullptr, c.steam);
            EXPECT_EQ(LocalStatisticsRecord::getRegistered(), local) << "registered whatever its kind";
            // Brings the delivery before the submit; without it a Steam record would store nothing
            // and no file would appear.
            SteamLayer::runCallbacks();
            local->playedRounds = 3;
            local->submit();
            SteamLayer::runCallbacks();
            EXPECT_EQ(local->playedRounds, 0);
            EXPECT_EQ(std::filesystem::exists(path), c.steam) << "a plain record keeps nothing";
        }
        EXPECT_EQ(LocalStatisticsRecord::getRegistered(), nullptr);
        // The next case judges by whether the file exists, so none may be left over.
        std::filesystem::remove(path);
    }
}
