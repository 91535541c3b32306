/*
 * Keeps the player's lifetime totals and achievements on Steam. The object is itself a
 * FactionStatistics, so counts gather in its inherited fields until evaluateAchievements folds
 * them into a table of named statistics, compares the totals with threshold series, unlocks what
 * was reached, stores the table and resets the fields. The table is built from the constant rows
 * below and filled with Steam's values by onUserStatsReceived, which follows the request sent from
 * the constructor. Until that reply arrives nothing is unlocked or stored. Rows are found by name,
 * so the name prefixes and suffixes put together here must match the tables exactly.
 */
#include "statistics/SteamStats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/Logging.h"
#include "gamedata/ShipClass.h"

namespace {

// One row of the constant table from which the constructor makes a live Stat entry.
struct StatRow {
    const char* name;
    // Decides which of the entry's two values, intValue or floatValue, is read from Steam and
    // written back.
    SteamStats::Kind kind;
    // Key into thresholdSeries(); 0 has no series there, so a row with 0 never unlocks anything
    // through checkSeries.
    int seriesKey;
};

constexpr SteamStats::Kind INT_STAT = SteamStats::INT_STAT;
constexpr SteamStats::Kind FLOAT_STAT = SteamStats::FLOAT_STAT;

// A row's position is the index statisticIndex returns, and the constructor copies the rows in
// this order. The code below finds rows by name, so their order need not follow the game's
// numbering: component category 6 is SPACESHIP, yet SHIP_MODULE comes earlier here. Several rows
// may share a series, as the corvettes of key 14 do.
const StatRow kStats[] = {
        {"CONSTRUCTED_PLANETCOMPONENT_DEFENSE", INT_STAT, 0},
        {"CONSTRUCTED_PLANETCOMPONENT_RESEARCH", INT_STAT, 0},
        {"CONSTRUCTED_PLANETCOMPONENT_INDUSTRIAL", INT_STAT, 0},
        {"CONSTRUCTED_PLANETCOMPONENT_CULTURE", INT_STAT, 0},
        {"CONSTRUCTED_PLANETCOMPONENT_ORBITAL", INT_STAT, 0},
        {"CONSTRUCTED_PLANETCOMPONENT_SPECIAL", INT_STAT, 0},
        {"CONSTRUCTED_PLANETCOMPONENT_SHIP_MODULE", INT_STAT, 0},
        {"CONSTRUCTED_PLANETCOMPONENT_DEEPSPACE_STRUCTURE", INT_STAT, 0},
        {"CONSTRUCTED_PLANETCOMPONENT_SPACESHIP", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_HUMAN_CORVETTE", INT_STAT, 14},
        {"CONSTRUCTED_SHIPS_HUMAN_FRIGATE", INT_STAT, 15},
        {"CONSTRUCTED_SHIPS_HUMAN_DESTROYER", INT_STAT, 16},
        {"CONSTRUCTED_SHIPS_HUMAN_CRUISER", INT_STAT, 17},
        {"CONSTRUCTED_SHIPS_HUMAN_BATTLESHIP", INT_STAT, 18},
        {"CONSTRUCTED_SHIPS_XOR_CORVETTE", INT_STAT, 14},
        {"CONSTRUCTED_SHIPS_XOR_FRIGATE", INT_STAT, 15},
        {"CONSTRUCTED_SHIPS_XOR_DESTROYER", INT_STAT, 16},
        {"CONSTRUCTED_SHIPS_XOR_CRUISER", INT_STAT, 17},
        {"CONSTRUCTED_SHIPS_XOR_BATTLESHIP", INT_STAT, 18},
        {"CONSTRUCTED_SHIPS_ARTHROX_LIGHT", INT_STAT, 14},
        {"CONSTRUCTED_SHIPS_ARTHROX_MEDIUM", INT_STAT, 15},
        {"CONSTRUCTED_SHIPS_ARTHROX_HEAVY", INT_STAT, 17},
        {"CONSTRUCTED_SHIPS_ARTHROX_GIANT", INT_STAT, 18},
        {"CONSTRUCTED_SHIPS_ARTHROX_FIGHTER_LIGHT", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_ARTHROX_FIGHTER_HEAVY", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_ARTHROX_BOMBER_LIGHT", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_ARTHROX_BOMBER_HEAVY", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_HUMAN_FIGHTER_LIGHT", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_HUMAN_FIGHTER_HEAVY", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_HUMAN_BOMBER", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_XOR_FIGHTER_LIGHT", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_XOR_FIGHTER_HEAVY", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_XOR_BOMBER", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_ARTHROX_STRUCTURE", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_HUMAN_STRUCTURE", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_XOR_STRUCTURE", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_GUILD_MEDIUM", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_GUILD_HEAVY", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_GUILD_FIGHTER", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_ARTHROX_FREIGHTER_LIGHT", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_ARTHROX_FREIGHTER_HEAVY", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_HUMAN_FREIGHTER_LIGHT", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_HUMAN_FREIGHTER_HEAVY", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_XOR_FREIGHTER_LIGHT", INT_STAT, 0},
        {"CONSTRUCTED_SHIPS_XOR_FREIGHTER_HEAVY", INT_STAT, 0},
        {"CONSTRUCTED_DEEPSPACE_STRUCTURES_STATION", INT_STAT, 6},
        {"CONSTRUCTED_DEEPSPACE_STRUCTURES_MININGSTATION", INT_STAT, 6},
        {"CONSTRUCTED_DEEPSPACE_STRUCTURES_MILITARYSTATION", INT_STAT, 6},
        {"CONSTRUCTED_DEEPSPACE_STRUCTURES_CIVILSTATION", INT_STAT, 6},
        {"CONSTRUCTED_DEEPSPACE_STRUCTURES_WEAPONPLATFORM", INT_STAT, 6},
        {"CONSTRUCTED_COLONIES", INT_STAT, 3},
        {"WON_BATTLES", INT_STAT, 0},
        {"LOST_BATTLES", INT_STAT, 0},
        {"CEASED_BATTLES", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_CORVETTE", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_FRIGATE", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_DESTROYER", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_CRUISER", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_BATTLESHIP", INT_STAT, 0},
        {"SHIP_KILLS_XOR_CORVETTE", INT_STAT, 0},
        {"SHIP_KILLS_XOR_FRIGATE", INT_STAT, 0},
        {"SHIP_KILLS_XOR_DESTROYER", INT_STAT, 0},
        {"SHIP_KILLS_XOR_CRUISER", INT_STAT, 0},
        {"SHIP_KILLS_XOR_BATTLESHIP", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_LIGHT", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_MEDIUM", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_HEAVY", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_GIANT", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_FIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_FIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_BOMBER_LIGHT", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_BOMBER_HEAVY", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_FIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_FIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_BOMBER", INT_STAT, 0},
        {"SHIP_KILLS_XOR_FIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_KILLS_XOR_FIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_KILLS_XOR_BOMBER", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_STRUCTURE", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_STRUCTURE", INT_STAT, 0},
        {"SHIP_KILLS_XOR_STRUCTURE", INT_STAT, 0},
        {"SHIP_KILLS_GUILD_MEDIUM", INT_STAT, 0},
        {"SHIP_KILLS_GUILD_HEAVY", INT_STAT, 0},
        {"SHIP_KILLS_GUILD_FIGHTER", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_FREIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_KILLS_ARTHROX_FREIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_FREIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_KILLS_HUMAN_FREIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_KILLS_XOR_FREIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_KILLS_XOR_FREIGHTER_HEAVY", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_DEFENSE", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_RESEARCH", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_INDUSTRIAL", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_CULTURE", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_ORBITAL", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_SPECIAL", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_SHIP_MODULE", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_DEEPSPACE_STRUCTURE", INT_STAT, 0},
        {"PLANETCOMPONENT_KILLS_SPACESHIP", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_KILLS_STATION", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_KILLS_MININGSTATION", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_KILLS_MILITARYSTATION", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_KILLS_CIVILSTATION", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_KILLS_WEAPONPLATFORM", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_CORVETTE", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_FRIGATE", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_DESTROYER", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_CRUISER", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_BATTLESHIP", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_CORVETTE", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_FRIGATE", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_DESTROYER", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_CRUISER", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_BATTLESHIP", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_LIGHT", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_MEDIUM", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_HEAVY", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_GIANT", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_FIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_FIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_BOMBER_LIGHT", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_BOMBER_HEAVY", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_FIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_FIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_BOMBER", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_FIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_FIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_BOMBER", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_STRUCTURE", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_STRUCTURE", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_STRUCTURE", INT_STAT, 0},
        {"SHIP_LOSSES_GUILD_MEDIUM", INT_STAT, 0},
        {"SHIP_LOSSES_GUILD_HEAVY", INT_STAT, 0},
        {"SHIP_LOSSES_GUILD_FIGHTER", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_FREIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_LOSSES_ARTHROX_FREIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_FREIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_LOSSES_HUMAN_FREIGHTER_HEAVY", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_FREIGHTER_LIGHT", INT_STAT, 0},
        {"SHIP_LOSSES_XOR_FREIGHTER_HEAVY", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_DEFENSE", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_RESEARCH", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_INDUSTRIAL", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_CULTURE", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_ORBITAL", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_SPECIAL", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_SHIP_MODULE", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_DEEPSPACE_STRUCTURE", INT_STAT, 0},
        {"PLANETCOMPONENT_LOSSES_SPACESHIP", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_LOSSES_STATION", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_LOSSES_MININGSTATION", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_LOSSES_MILITARYSTATION", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_LOSSES_CIVILSTATION", INT_STAT, 0},
        {"DEEPSPACE_STRUCTURE_LOSSES_WEAPONPLATFORM", INT_STAT, 0},
        {"WEAPON_SHOTS_BULLETS", INT_STAT, 0},
        {"WEAPON_SHOTS_BEAMS", INT_STAT, 0},
        {"WEAPON_SHOTS_ROCKETS", INT_STAT, 0},
        {"BEST_BATTLE_STRENGTH", FLOAT_STAT, 0},
        {"SEIZED_PLANETS", INT_STAT, 3},
        {"LOST_PLANETS", INT_STAT, 0},
        {"REPELLED_INVASIONS", INT_STAT, 9},
        {"EXPLORED_STARSYSTEMS", INT_STAT, 4},
        {"BEST_GALAXY_DOMINATION_RATIO_TINY", FLOAT_STAT, 0},
        {"BEST_GALAXY_DOMINATION_RATIO_SMALL", FLOAT_STAT, 0},
        {"BEST_GALAXY_DOMINATION_RATIO_MEDIUM", FLOAT_STAT, 0},
        {"BEST_GALAXY_DOMINATION_RATIO_LARGE", FLOAT_STAT, 0},
        {"BEST_GALAXY_DOMINATION_RATIO_GIANT", FLOAT_STAT, 0},
        {"PLAYED_TURNS", INT_STAT, 2},
        {"BATTLESHIPS_DESTROYED", INT_STAT, 0},
        {"INVESTIGATED_XENO_RUINS", INT_STAT, 7},
        {"BOMBARDED_PLANETS", INT_STAT, 8},
        {"PLAYED_AS_HUMAN", INT_STAT, 8},
        {"PLAYED_AS_XOR", INT_STAT, 8},
        {"PLAYED_AS_ARTHROX", INT_STAT, 8},
        {"FLED_FROM_BATTLE", INT_STAT, 8},
        {"MAX_BUILT_COLONIES_PER_ROUND", INT_STAT, 11},
        {"MAX_FACTIONS_PER_BATTLE", INT_STAT, 10},
        {"COLONIZED_STARSYSTEMS", INT_STAT, 5},
        {"MAX_EMPIRE_POPULATION", INT_STAT, 1},
};

// The numbered steps of one series must stand next to each other in rising order: checkSeries
// looks up only the first name and reaches the rest by counting on from it. An entry put between
// two steps would be unlocked in place of the right one.
const char* const kAchievements[] = {
        "ESTABLISH_COLONY_1",
        "ESTABLISH_COLONY_2",
        "ESTABLISH_COLONY_3",
        "ESTABLISH_COLONY_4",
        "SHIP_CONSTRUCTOR_HUMAN_CORVETTE_1",
        "SHIP_CONSTRUCTOR_HUMAN_CORVETTE_2",
        "SHIP_CONSTRUCTOR_HUMAN_CORVETTE_3",
        "SHIP_CONSTRUCTOR_HUMAN_FRIGATE_1",
        "SHIP_CONSTRUCTOR_HUMAN_FRIGATE_2",
        "SHIP_CONSTRUCTOR_HUMAN_FRIGATE_3",
        "SHIP_CONSTRUCTOR_HUMAN_DESTROYER_1",
        "SHIP_CONSTRUCTOR_HUMAN_DESTROYER_2",
        "SHIP_CONSTRUCTOR_HUMAN_DESTROYER_3",
        "SHIP_CONSTRUCTOR_HUMAN_CRUISER_1",
        "SHIP_CONSTRUCTOR_HUMAN_CRUISER_2",
        "SHIP_CONSTRUCTOR_HUMAN_CRUISER_3",
        "SHIP_CONSTRUCTOR_HUMAN_BATTLESHIP_1",
        "SHIP_CONSTRUCTOR_HUMAN_BATTLESHIP_2",
        "SHIP_CONSTRUCTOR_HUMAN_BATTLESHIP_3",
        "SHIP_CONSTRUCTOR_XOR_CORVETTE_1",
        "SHIP_CONSTRUCTOR_XOR_CORVETTE_2",
        "SHIP_CONSTRUCTOR_XOR_CORVETTE_3",
        "SHIP_CONSTRUCTOR_XOR_FRIGATE_1",
        "SHIP_CONSTRUCTOR_XOR_FRIGATE_2",
        "SHIP_CONSTRUCTOR_XOR_FRIGATE_3",
        "SHIP_CONSTRUCTOR_XOR_DESTROYER_1",
        "SHIP_CONSTRUCTOR_XOR_DESTROYER_2",
        "SHIP_CONSTRUCTOR_XOR_DESTROYER_3",
        "SHIP_CONSTRUCTOR_XOR_CRUISER_1",
        "SHIP_CONSTRUCTOR_XOR_CRUISER_2",
        "SHIP_CONSTRUCTOR_XOR_CRUISER_3",
        "SHIP_CONSTRUCTOR_XOR_BATTLESHIP_1",
        "SHIP_CONSTRUCTOR_XOR_BATTLESHIP_2",
        "SHIP_CONSTRUCTOR_XOR_BATTLESHIP_3",
        "SHIP_CONSTRUCTOR_ARTHROX_LIGHT_1",
        "SHIP_CONSTRUCTOR_ARTHROX_LIGHT_2",
        "SHIP_CONSTRUCTOR_ARTHROX_LIGHT_3",
        "SHIP_CONSTRUCTOR_ARTHROX_MEDIUM_1",
        "SHIP_CONSTRUCTOR_ARTHROX_MEDIUM_2",
        "SHIP_CONSTRUCTOR_ARTHROX_MEDIUM_3",
        "SHIP_CONSTRUCTOR_ARTHROX_HEAVY_1",
        "SHIP_CONSTRUCTOR_ARTHROX_HEAVY_2",
        "SHIP_CONSTRUCTOR_ARTHROX_HEAVY_3",
        "SHIP_CONSTRUCTOR_ARTHROX_GIANT_1",
        "SHIP_CONSTRUCTOR_ARTHROX_GIANT_2",
        "SHIP_CONSTRUCTOR_ARTHROX_GIANT_3",
        "BATTLESHIP_BASHER_1",
        "BATTLESHIP_BASHER_2",
        "BATTLESHIP_BASHER_3",
        "BATTLESHIP_BASHER_4",
        "MULTI_BATTLE_1",
        "MULTI_BATTLE_2",
        "MULTI_BATTLE_3",
        "PLANETS_SEIZED_1",
        "PLANETS_SEIZED_2",
        "PLANETS_SEIZED_3",
        "PLANETS_SEIZED_4",
        "PLANET_POPULATION_1",
        "PLANET_POPULATION_2",
        "PLANET_POPULATION_3",
        "EXPANDED_EMPIRE_1",
        "EXPANDED_EMPIRE_2",
        "EXPANDED_EMPIRE_3",
        "GALAXY_OWNER_TINY",
        "GALAXY_OWNER_SMALL",
        "GALAXY_OWNER_MEDIUM",
        "GALAXY_OWNER_LARGE",
        "GALAXY_OWNER_GIANT",
        "INVASIONS_REPELLED",
        "BUILT_WEAPON_PLATFORMS_1",
        "BUILT_WEAPON_PLATFORMS_2",
        "BUILT_WEAPON_PLATFORMS_3",
        "GENETICIST",
        "JUST_ONE_MORE_TURN_1",
        "JUST_ONE_MORE_TURN_2",
        "JUST_ONE_MORE_TURN_3",
        "XENO_RUINS_INVESTIGATED_1",
        "XENO_RUINS_INVESTIGATED_2",
        "EXPLORED_STARSYSTEMS_1",
        "EXPLORED_STARSYSTEMS_2",
        "EXPLORED_STARSYSTEMS_3",
        "PLAYED_AS_HUMAN_1",
        "PLAYED_AS_HUMAN_2",
        "PLAYED_AS_HUMAN_3",
        "PLAYED_AS_XOR_1",
        "PLAYED_AS_XOR_2",
        "PLAYED_AS_XOR_3",
        "PLAYED_AS_ARTHROX_1",
        "PLAYED_AS_ARTHROX_2",
        "PLAYED_AS_ARTHROX_3",
        "FLED_FROM_BATTLE_1",
        "FLED_FROM_BATTLE_2",
        "FLED_FROM_BATTLE_3",
        "COLONIZED_FIVE_PLANETS_AT_ONCE",
        "COMPLETED_HUMAN_CAMPAIGN",
        "COMPLETED_XOR_CAMPAIGN",
        "COMPLETED_ARTHROX_CAMPAIGN",
};

// Adding or removing a row without changing the count in the header stops the build here. Only the
// number of rows is checked, not their names or order.
static_assert(sizeof(kStats) / sizeof(kStats[0]) == SteamStats::STAT_COUNT, "the statistics table");
static_assert(sizeof(kAchievements) / sizeof(kAchievements[0]) == SteamStats::ACHIEVEMENT_COUNT,
              "the achievement table");

// Planet component categories 0 to 8 by their statistics' suffixes.
const char* const kComponentSuffixes[] = {"DEFENSE", "RESEARCH", "INDUSTRIAL", "CULTURE", "ORBITAL",
                                          "SPECIAL", "SPACESHIP", "SHIP_MODULE", "DEEPSPACE_STRUCTURE"};
// The kinds of deep-space structure, three sizes each, in every race's block of 60 to 104.
const char* const kDeepspaceKinds[] = {"STATION", "MININGSTATION", "MILITARYSTATION", "CIVILSTATION",
                                       "WEAPONPLATFORM"};
// Indexed by galaxySize, 0 to 4. The same word ends both the BEST_GALAXY_DOMINATION_RATIO_
// statistic and the GALAXY_OWNER_ achievement.
const char* const kGalaxySizes[] = {"TINY", "SMALL", "MEDIUM", "LARGE", "GIANT"};

// Hulls 2 to 34 count as ships. Only 2 to 15 have SHIP_CONSTRUCTOR_ achievements: fourteen hulls
// for the fourteen groups of three in the table above.
const int kFirstShip = 2, kLastShip = 34, kLastShipConstructor = 15;
// Hulls between the ranges, such as 35, 36, 58 and 59, belong to none of them and are counted
// nowhere.
const int kFirstStructure = 37, kLastStructure = 57;
// 45 hulls: three blocks of fifteen, each with five kinds in three sizes.
const int kFirstDeepspace = 60, kLastDeepspace = 104;
// The position of WEAPONPLATFORM in kDeepspaceKinds; the two must change together.
const int kWeaponPlatformKind = 4;

// Limits a 64-bit sum to what a statistic can hold, so a total that grows too large stays at
// 2147483647 instead of wrapping to a negative number.
int32_t clampedInt(int64_t value)
{
    return static_cast<int32_t>(std::max<int64_t>(std::numeric_limits<int32_t>::min(),
                                                  std::min<int64_t>(std::numeric_limits<int32_t>::max(), value)));
}

// Brings a ship class name to the upper case of the table's rows, since lookups compare case.
std::string upper(const std::string& text)
{
    std::string out = text;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char can have.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The race of a structure hull (37 to 57) as its statistic names it.
const char* structureRace(int hullType)
{
    // Single hulls and groups of three are spread over the range, so the race can't be computed
    // from the number: 37, 40 to 42 and 52 to 54 are XOR.
    if (hullType == 37 || (hullType >= 40 && hullType <= 42) || (hullType >= 52 && hullType <= 54))
        return "XOR";
    if (hullType == 38 || (hullType >= 43 && hullType <= 45) || (hullType >= 49 && hullType <= 51))
        return "HUMAN";
    // What remains of 37 to 57 is 39, 46 to 48 and 55 to 57. A hull outside the range would land
    // here too, so the caller checks the range first.
    return "ARTHROX";
}

// Dividing by 3 drops the size and the remainder by 5 drops the race's block. Hull 88: 28 / 3 = 9,
// 9 % 5 = 4, a WEAPONPLATFORM; hull 75 starts the second block and gives 0 again. Needs a hull of
// at least 60, or the index may be negative.
int deepspaceKind(int hullType) { return ((hullType - kFirstDeepspace) / 3) % 5; }

void logLine(const std::string& line) { writeLog("SteamStats: " + line, "log.txt"); }

} // namespace

// Returns null when Steam isn't running, so the caller has to test the result. Otherwise the
// caller owns the object, and destroying it ends the listening.
std::unique_ptr<SteamStats> SteamStats::create()
{
    if (!SteamLayer::isRunning())
        return nullptr;
    return std::unique_ptr<SteamStats>(new SteamStats());
}

SteamStats::SteamStats() : FactionStatistics(-1, std::wstring(), 99)
{
    // Registered before requestStats below, so that the reply finds its listener.
    SteamLayer::setStatsListener(this);
    // The callbacks compare their sender with this id and ignore those of other games.
    gameId = SteamLayer::getAppId();
    stats.reserve(STAT_COUNT);
    // Copies the constant rows in order, so an index from statisticIndex also fits this vector.
    for (const StatRow& row : kStats) {
        Stat entry;
        entry.name = row.name;
        entry.kind = row.kind;
        entry.seriesKey = row.seriesKey;
        stats.push_back(entry);
    }
    // Every achievement starts as locked; the real state comes with onUserStatsReceived.
    achievements.reserve(ACHIEVEMENT_COUNT);
    for (const char* name : kAchievements)
        achievements.push_back({name, false});
    // The result is not looked at: if the request can't be sent, statsReceived isn't set by it and
    // the methods that unlock and store return false.
    requestStats();
}

// The layer was given a pointer to this object; clearing it keeps a later callback from reaching a
// destroyed listener.
SteamStats::~SteamStats() { SteamLayer::setStatsListener(nullptr); }

// "BATTLESHIPS_DESTROYED" carries no series (key 0): the four basher achievements have no thresholds yet
// and stay locked.
const std::map<int, std::vector<int64_t>>& SteamStats::thresholdSeries()
{
    // Built once, on the first call. Each list rises, and its length must equal the number of
    // achievements it is checked against, or checkAchievementSeries does nothing. Example: key 3
    // serves both colonies built and planets seized, with four steps at 1, 15, 150 and 1500.
    static const std::map<int, std::vector<int64_t>> series = {
        {1, {10000000, 100000000, 500000000}}, {2, {500, 10000, 50000}}, {3, {1, 15, 150, 1500}},
        {4, {10, 100, 1000}},                  {5, {3, 50, 350}},        {6, {5, 25, 125}},
        {7, {10, 100}},                        {8, {1, 10, 100}},        {9, {50}},
        {10, {3, 5, 8}},                       {11, {1}},                {14, {100, 500, 2500}},
        {15, {75, 400, 2000}},                 {16, {50, 250, 1250}},    {17, {25, 125, 600}},
        {18, {10, 50, 250}},
    };
    return series;
}

// Searches the constant table, so it works without an object. The match is exact; an unknown name
// gives -1.
int SteamStats::statisticIndex(const std::string& name)
{
    for (int i = 0; i < STAT_COUNT; ++i)
        if (name == kStats[i].name)
            return i;
    return -1;
}

// An index outside the table, such as the -1 of statisticIndex, gives INT_STAT instead of reading
// past the rows.
SteamStats::Kind SteamStats::statisticKind(int index)
{
    return index >= 0 && index < STAT_COUNT ? kStats[index].kind : INT_STAT;
}

// The static counterpart of achievementIndex: it searches the constant names, which the
// constructor copies in the same order, so both give the same index.
int SteamStats::achievementIndexOf(const std::string& name)
{
    for (int i = 0; i < ACHIEVEMENT_COUNT; ++i)
        if (name == kAchievements[i])
            return i;
    return -1;
}

// True means only that the request went out. The values come later through onUserStatsReceived,
// and until then the table doesn't hold Steam's totals.
bool SteamStats::requestStats()
{
    if (!SteamLayer::isLoggedOn())
        return false;
    return SteamLayer::requestCurrentStats();
}

// The pointer leads into the stats vector, so it must not be kept across a change of the vector's
// size. Null for an unknown name.
const SteamStats::Stat* SteamStats::findStat(const std::string& name) const
{
    for (const Stat& entry : stats)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// Shares the search with the const version. Casting const away is allowed here because this method
// is not const and the entry belongs to its own vector.
SteamStats::Stat* SteamStats::stat(const std::string& name) { return const_cast<Stat*>(findStat(name)); }

int SteamStats::achievementIndex(const std::string& name) const
{
    for (size_t i = 0; i < achievements.size(); ++i)
        if (achievements[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Adds to a lifetime total and returns the new one. Meant for integer rows, as only intValue
// changes.
int32_t SteamStats::add(const std::string& name, int64_t count)
{
    Stat* entry = stat(name);
    // A name put together from a prefix and a hull name may have no row. It is logged and skipped,
    // so the rest of the evaluation goes on.
    if (!entry) {
        logLine("no statistic " + name);
        return 0;
    }
    // The sum is made in 64 bits before it is limited: 2147483640 + 10 becomes 2147483647.
    entry->intValue = clampedInt(static_cast<int64_t>(entry->intValue) + count);
    return entry->intValue;
}

// Keeps a best value instead of a sum, and tells whether it was beaten. Callers check the
// achievements only on true.
bool SteamStats::raise(const std::string& name, int64_t value)
{
    Stat* entry = stat(name);
    // An equal value is no new best. The comparison uses the full 64-bit value, before it is
    // limited, so a value beyond the int32 range counts as higher even when the table already
    // holds the maximum.
    if (!entry || value <= entry->intValue)
        return false;
    entry->intValue = clampedInt(value);
    return true;
}

// Compares a statistic's present total with its series, so the new counts must be added first.
// Here count is the number of achievements in the series, not an amount.
void SteamStats::checkSeries(const std::string& statName, const std::string& firstAchievement, int count)
{
    const Stat* entry = findStat(statName);
    const int first = achievementIndex(firstAchievement);
    // A misspelt name ends the check silently; unlike add, nothing is logged.
    if (!entry || first < 0)
        return;
    // Turns the count into an inclusive last index: four achievements from index 10 are 10 to 13.
    checkAchievementSeries(first, first + count - 1, entry->seriesKey, entry->intValue);
}

// Unlocks every step the value has reached, not just the next one. With key 3 and a value of 20,
// the steps at 1 and 15 are unlocked if still locked, while 150 and 1500 stay.
void SteamStats::checkAchievementSeries(int first, int last, int seriesKey, int64_t value)
{
    const auto& series = thresholdSeries();
    auto found = series.find(seriesKey);
    // Key 0 ends here, which is how statistics without a series pass through.
    if (found == series.end())
        return;
    const std::vector<int64_t>& thresholds = found->second;
    // The achievements must exist and match the thresholds one to one; otherwise the index below
    // could run past the end or unlock a step of the neighbouring series.
    if (first < 0 || last >= static_cast<int>(achievements.size()) ||
        static_cast<int64_t>(thresholds.size()) != static_cast<int64_t>(last) - first + 1)
        return;
    for (size_t i = 0; i < thresholds.size(); ++i)
        if (value >= thresholds[i] && !achievements[first + i].achieved)
            unlockAchievement(achievements[first + i].name);
}

// For achievements that hang on a single condition rather than a series. An unknown name does
// nothing.
void SteamStats::unlockUnlessAchieved(const std::string& name)
{
    const int index = achievementIndex(name);
    if (index >= 0 && !achievements[index].achieved)
        unlockAchievement(name);
}

bool SteamStats::unlockAchievement(const std::string& name)
{
    // Before Steam's values arrive, the totals and achieved flags here are not the player's own,
    // so nothing is decided from them.
    if (!statsReceived)
        return false;
    // The local achieved flag isn't changed here; onUserStatsReceived reads it from Steam. Until
    // then a further check may send the same unlock again. In evaluateAchievements the storeStats
    // at the end follows every unlock.
    SteamLayer::setAchievement(name);
    return true;
}

// Hands the whole table over, then asks for it to be stored. The outcome is reported later to
// onUserStatsStored.
bool SteamStats::storeStats()
{
    // Storing earlier would write the table's starting values over the player's real totals.
    if (!statsReceived)
        return false;
    // The value passed picks the int or the float form of setStat, which has to agree with the
    // type Steam keeps for that name.
    for (const Stat& entry : stats) {
        if (entry.kind == FLOAT_STAT)
            SteamLayer::setStat(entry.name, entry.floatValue);
        else
            SteamLayer::setStat(entry.name, entry.intValue);
    }
    return SteamLayer::storeStats();
}

// Feeds one pair of hull maps into the table; evaluateAchievements calls it for built, killed and
// lost hulls with different prefixes. With constructed set, the builder achievements are checked
// as well; with countBattleships set, battleship hulls are also summed in one statistic.
void SteamStats::addHulls(const CountMap& ships, const CountMap& structures, const std::string& shipPrefix,
                          const std::string& deepspacePrefix, bool constructed, bool countBattleships)
{
    for (const auto& entry : ships) {
        const int hull = entry.first;
        if (hull < kFirstShip || hull > kLastShip)
            continue;
        // The class name ends both the statistic's and the achievement's name, so the text from
        // shipClassToString must agree with the tables once in upper case.
        const std::string name = upper(shipClassToString(hull));
        add(shipPrefix + name, entry.second);
        // Runs after the add, so the ships just counted are included in the total that is checked.
        if (constructed && hull <= kLastShipConstructor)
            checkSeries(shipPrefix + name, "SHIP_CONSTRUCTOR_" + name + "_1", 3);
        // These hulls count twice on purpose: once under their own class above, and once in the
        // total over all races.
        if (countBattleships && (hull == 6 || hull == 11 || hull == 15))
            add("BATTLESHIPS_DESTROYED", entry.second);
    }
    // The records keep structures apart from ships: their statistics are fed from the structure map.
    for (const auto& entry : structures) {
        const int hull = entry.first;
        if (hull >= kFirstStructure && hull <= kLastStructure) {
            // Structures use the ship prefix, not the deep-space one: hull 44 among the built ones
            // goes to CONSTRUCTED_SHIPS_HUMAN_STRUCTURE. All structure hulls of a race share that
            // one row.
            add(shipPrefix + structureRace(hull) + "_STRUCTURE", entry.second);
        } else if (hull >= kFirstDeepspace && hull <= kLastDeepspace) {
            const int kind = deepspaceKind(hull);
            // Size and race are dropped: hulls 60, 61, 62 and 75 all add to STATION.
            add(deepspacePrefix + kDeepspaceKinds[kind], entry.second);
            // Nine hulls feed this one total, so the check runs after each of them with the sum so
            // far.
            if (constructed && kind == kWeaponPlatformKind)
                checkSeries(deepspacePrefix + kDeepspaceKinds[kind], "BUILT_WEAPON_PLATFORMS_1", 3);
        }
    }
}

// The inherited fields hold what was counted since the last reset. Sums go in through add, while
// bests go in through raise or a direct comparison, so a best is replaced and not added up. Each
// series is checked after its statistic is updated, and storing comes last so that it covers all
// values and unlocks. Map keys outside the known ranges are skipped, as they would index past the
// suffix arrays.
void SteamStats::evaluateAchievements()
{
    // 1. Planet components by category.
    for (const auto& entry : constructedPlanetComponents)
        if (entry.first >= 0 && entry.first <= 8)
            add(std::string("CONSTRUCTED_PLANETCOMPONENT_") + kComponentSuffixes[entry.first], entry.second);
    // 2. Ships and structures built.
    addHulls(constructedShips, constructedDeepspaceStructures, "CONSTRUCTED_SHIPS_", "CONSTRUCTED_DEEPSPACE_STRUCTURES_",
             true, false);
    // 3. Colonies.
    add("CONSTRUCTED_COLONIES", constructedColonies);
    // With 12 colonies so far and 4 new ones the total is 16, which reaches the steps at 1 and 15
    // and unlocks the first two achievements.
    checkSeries("CONSTRUCTED_COLONIES", "ESTABLISH_COLONY_1", 4);
    // 4. Battles.
    add("WON_BATTLES", wonBattles);
    add("LOST_BATTLES", lostBattles);
    add("CEASED_BATTLES", ceasedBattles);
    // 5. Kills; 6. planet components destroyed.
    addHulls(shipKills, deepspaceKills, "SHIP_KILLS_", "DEEPSPACE_STRUCTURE_KILLS_", false, true);
    for (const auto& entry : planetComponentKills)
        if (entry.first >= 0 && entry.first <= 8)
            add(std::string("PLANETCOMPONENT_KILLS_") + kComponentSuffixes[entry.first], entry.second);
    // 7. Losses; 8. planet components lost.
    addHulls(shipLosses, deepspaceLosses, "SHIP_LOSSES_", "DEEPSPACE_STRUCTURE_LOSSES_", false, false);
    for (const auto& entry : planetComponentLosses)
        if (entry.first >= 0 && entry.first <= 8)
            add(std::string("PLANETCOMPONENT_LOSSES_") + kComponentSuffixes[entry.first], entry.second);
    // 9. Shots by weapon kind.
    const char* const shots[] = {"WEAPON_SHOTS_BULLETS", "WEAPON_SHOTS_BEAMS", "WEAPON_SHOTS_ROCKETS"};
    // The key is the index into the names above, so only 0 to 2 are counted.
    for (const auto& entry : weaponShots)
        if (entry.first >= 0 && entry.first <= 2)
            add(shots[entry.first], entry.second);
    // 10. The best battle strength.
    if (Stat* best = stat("BEST_BATTLE_STRENGTH"))
        if (bestBattleStrength > best->floatValue)
            best->floatValue = bestBattleStrength;
    // 11. Planets and exploration.
    add("SEIZED_PLANETS", seizedPlanets);
    checkSeries("SEIZED_PLANETS", "PLANETS_SEIZED_1", 4);
    add("LOST_PLANETS", lostPlanets);
    add("REPELLED_INVASIONS", repelledInvasions);
    // A series of one step at 50, so the achievement's name carries no number.
    checkSeries("REPELLED_INVASIONS", "INVASIONS_REPELLED", 1);
    add("EXPLORED_STARSYSTEMS", exploredStarsystems);
    checkSeries("EXPLORED_STARSYSTEMS", "EXPLORED_STARSYSTEMS_1", 3);
    // 12. The share of the galaxy, by its size.
    if (galaxySize >= 0 && galaxySize <= 4) {
        // Each galaxy size keeps its own best share, so a high share in a tiny galaxy doesn't hide
        // a lower one in a giant galaxy.
        Stat* ratio = stat(std::string("BEST_GALAXY_DOMINATION_RATIO_") + kGalaxySizes[galaxySize]);
        if (ratio && bestGalaxyDominationRatio > ratio->floatValue) {
            ratio->floatValue = bestGalaxyDominationRatio;
            // Tested only when the best for this size has just been beaten; a share equal to or
            // below the stored one unlocks nothing.
            if (bestGalaxyDominationRatio > DOMINATION_SHARE)
                unlockUnlessAchieved(std::string("GALAXY_OWNER_") + kGalaxySizes[galaxySize]);
        }
    }
    // 13. Rounds, then the battleships destroyed.
    add("PLAYED_TURNS", playedRounds);
    // The steps are at 500, 10000 and 50000 rounds, over all matches together.
    checkSeries("PLAYED_TURNS", "JUST_ONE_MORE_TURN_1", 3);
    checkSeries("BATTLESHIPS_DESTROYED", "BATTLESHIP_BASHER_1", 4);
    // 14. Xeno ruins.
    add("INVESTIGATED_XENO_RUINS", investigatedXenoRuins);
    checkSeries("INVESTIGATED_XENO_RUINS", "XENO_RUINS_INVESTIGATED_1", 2);
    // 15. The races played.
    add("PLAYED_AS_HUMAN", playedAsHuman);
    // The three races and the flights from battle use the same steps: 1, 10 and 100.
    checkSeries("PLAYED_AS_HUMAN", "PLAYED_AS_HUMAN_1", 3);
    add("PLAYED_AS_XOR", playedAsXor);
    checkSeries("PLAYED_AS_XOR", "PLAYED_AS_XOR_1", 3);
    add("PLAYED_AS_ARTHROX", playedAsArthrox);
    checkSeries("PLAYED_AS_ARTHROX", "PLAYED_AS_ARTHROX_1", 3);
    // 16. Flights from battle.
    add("FLED_FROM_BATTLE", fledFromBattle);
    checkSeries("FLED_FROM_BATTLE", "FLED_FROM_BATTLE_1", 3);
    // 17. Colonies in one round.
    if (raise("MAX_BUILT_COLONIES_PER_ROUND", maxBuiltColoniesPerRound) && maxBuiltColoniesPerRound > 4)
        unlockUnlessAchieved("COLONIZED_FIVE_PLANETS_AT_ONCE");
    // 18. Factions in one battle.
    if (raise("MAX_FACTIONS_PER_BATTLE", maxFactionsPerBattle))
        checkSeries("MAX_FACTIONS_PER_BATTLE", "MULTI_BATTLE_1", 3);
    // 19. Star systems colonised.
    if (raise("COLONIZED_STARSYSTEMS", colonizedStarsystems))
        checkSeries("COLONIZED_STARSYSTEMS", "EXPANDED_EMPIRE_1", 3);
    // 20. The flags of ancestry and campaign.
    if (createdAncestry)
        unlockUnlessAchieved("GENETICIST");
    // The campaign flags have no statistic behind them; the flag alone decides.
    if (completedHumanCampaign)
        unlockUnlessAchieved("COMPLETED_HUMAN_CAMPAIGN");
    if (completedXorCampaign)
        unlockUnlessAchieved("COMPLETED_XOR_CAMPAIGN");
    if (completedArthroxCampaign)
        unlockUnlessAchieved("COMPLETED_ARTHROX_CAMPAIGN");
    // 21. The population in thousands: worked out in 64 bits, so a large empire still raises it.
    if (raise("MAX_EMPIRE_POPULATION", static_cast<int64_t>(maxEmpirePopulation) * 1000))
        checkSeries("MAX_EMPIRE_POPULATION", "PLANET_POPULATION_1", 3);
    // 22. Stored, and the record starts again.
    storeStats();
    // The counts are in the table now. Left in the fields they would be added again by the next
    // call: 5 colonies would have counted as 10 by then.
    reset();
}

// Replaces the table's values with those Steam holds, at the first reply and again when
// onUserStatsStored calls it.
void SteamStats::onUserStatsReceived(uint64_t from, int result)
{
    // A reply for another game or a failed one changes nothing, so statsReceived keeps its value.
    if (from != gameId || result != SteamLayer::RESULT_OK)
        return;
    for (Stat& entry : stats) {
        if (entry.kind == FLOAT_STAT)
            SteamLayer::getStat(entry.name, entry.floatValue);
        else
            SteamLayer::getStat(entry.name, entry.intValue);
    }
    // From here on unlockAchievement and storeStats take effect.
    statsReceived = true;
    // The flags keep achievements unlocked in earlier sessions from being sent again.
    for (Achievement& entry : achievements)
        SteamLayer::getAchievement(entry.name, entry.achieved);
}

// Only a rejected value needs action: the table is read again through the same path as a first
// reply, so it matches what Steam kept. Other results leave the table as it is.
void SteamStats::onUserStatsStored(uint64_t from, int result)
{
    // A value broke a constraint and the old ones were kept: the table takes them again.
    if (from == gameId && result == SteamLayer::RESULT_INVALID_PARAM)
        onUserStatsReceived(gameId, SteamLayer::RESULT_OK);
}
