/*
 * Turns the shots, misses and hits of one battle into faction statistics and semicolon-separated
 * log files. collectParticipants creates the faction entries with their starting strength, and
 * addUnit and markUnit keep the units by id. writeCsvLogs then does the evaluation: it deals the
 * events out to the firing factions, sums damage per victim and shooter, attributes destroyed
 * units to a killer and lets each faction evaluate itself. Only after that are the finished
 * statistics handed to the factions of the game data. The layouts map is shared by reference with
 * the faction entries, which use it to find hull types.
 */
#include "statistics/BattleLogData.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ShipClass.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "ships/BattleRecord.h"
#include "ships/ShipComponent.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "ships/WeaponComponent.h"
#include "ships/WeaponMountType.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"
#include "statistics/WeaponTypeName.h"

namespace {

const char* const WEAPONS_ALL = "logBattle_weapons_all.csv";
const char* const WEAPONS_OVERVIEW = "logBattle_weapons_overview.csv";
const char* const SHIPS_KILLS = "logBattle_ships_kills.csv";
const char* const SHIPS_LOSSES = "logBattle_ships_losses.csv";
const char* const SHIPS_LOSSES_ALL = "logBattle_ships_losses_all.csv";

bool completeLog() { return StartupOptions::getSingleton()->battlelogcomplete; }

std::string integer(int32_t value) { return std::to_string(value); }

std::string boolean(bool value) { return value ? "true" : "false"; }

std::string raceName(int32_t race) { return raceTypeToString(race); }

std::string hullName(int32_t hullType) { return shipClassToString(hullType); }

// Fields joined by ";", each followed by it when trailing is set.
std::string joinFields(const std::vector<std::string>& fields, bool trailing)
{
    // For the fields "a" and "b" the row is "a;b", or "a;b;" with trailing set. Empty fields keep
    // their separators, so columns stay in place.
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            row += ';';
        row += fields[i];
    }
    if (trailing && !fields.empty())
        row += ';';
    return row;
}

// Decides whose factions take part: in collectParticipants a unit of another kind does not bring
// its faction into the battle.
bool isShipKind(int32_t unitType)
{
    return unitType == SPACEUNIT_SPACESHIP || unitType == SPACEUNIT_STRUCTURE ||
           unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

int32_t hullTypeOf(const BattleLogLayouts& layouts, int32_t layoutId)
{
    // Gives -1 for an unknown layout id, an empty entry and a layout without a hull alike;
    // getHullTypeOfLayout of the battle tells these cases apart again.
    const auto found = layouts.find(layoutId);
    if (found == layouts.end() || !found->second || !found->second->getHull())
        return -1;
    return found->second->getHull()->shipclass;
}

using GroupKey = std::tuple<int32_t, int32_t, int32_t>;

int32_t countOf(const std::map<int32_t, int32_t>& counts, int32_t weaponId)
{
    // A weapon without an entry counts as 0, for example one that hit but never missed.
    const auto found = counts.find(weaponId);
    return found == counts.end() ? 0 : found->second;
}

} // namespace

// ---- helpers ------------------------------------------------------------------------------------------------

namespace battlelog {

const WeaponComponent* findWeapon(int32_t weaponId)
{
    // Components are keyed by their number as text. The cast gives null both for an unknown number
    // and for a component that is not a weapon, so callers must test the result.
    const ShipComponent* component =
        ResourceMananger::getSingleton()->getResource<ShipComponent>("ShipComponentsByNumberID", intToString(weaponId));
    return dynamic_cast<const WeaponComponent*>(component);
}

int32_t raceOf(const GameData* game, int32_t factionId)
{
    const Faction* faction = game ? game->getFaction(factionId) : nullptr;
    // A faction that the game data no longer has still gets a race value, so log rows can be
    // written for it.
    return faction ? faction->race : RACE_UNKNOWN;
}

// Adds up the layouts' battle strength for the faction's ships that are in the star system at the
// moment of the call. The same function therefore gives the strength before or after the battle,
// depending only on when it runs. Units that are not a Spaceship, or that have no layout, add
// nothing.
float strengthOf(const GameData* game, int32_t factionId, int32_t starsystemId)
{
    if (!game || !game->getFaction(factionId))
        return 0.0f;
    GameData::UnitMap ships;
    game->getFactionShipsInStarsystem(ships, factionId, starsystemId);
    float sum = 0.0f;
    for (const auto& entry : ships) {
        const auto* ship = dynamic_cast<const Spaceship*>(entry.second);
        if (ship && ship->factionID == factionId && ship->getLayout())
            sum += ship->getLayout()->getBattleStrength();
    }
    return sum;
}

std::string formatFloat(float value)
{
    char text[64];
    // Six significant digits without trailing zeros: 0.5 prints as "0.5" and 1234567 as
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    return text;
}

std::string replaceDecimalPoints(std::string row)
{
    // Works on the finished row, text fields included. Fields are separated by semicolons, so a
    // decimal comma does not split a column.
    if (StartupOptions::getSingleton()->battlelogusecomma)
        std::replace(row.begin(), row.end(), '.', ',');
    return row;
}

} // namespace battlelog

using battlelog::formatFloat;

// ---- one faction ----------------------------------------------------------------------------------------------

BattleLogFaction::BattleLogFaction(const BattleRecord& battle, int32_t factionId, const BattleLogLayouts& layouts,
                                   bool skipStrength)
    : factionId(factionId),
      layouts(layouts),
      starsystemId(battle.starsystemId),
      logEnabled(StartupOptions::getSingleton()->battlelog),
      battle(battle)
{
    // The faction has two sets of statistics: the manager's, shared with this entry, and the one
    // of its Faction in the game data. The second stays unset when there is no game data or no
    // such faction, and evaluate then updates neither.
    StatisticsManager* manager = StatisticsManager::getSingleton();
    manager->getFactionStatistics(factionId, true);
    managerStatistics = manager->shareFactionStatistics(factionId);
    GameData* game = battle.getGameData();
    Faction* faction = game ? game->getFaction(factionId) : nullptr;
    if (faction)
        factionStatistics = faction->getStatistics();
    // Entries made while the battle is being evaluated skip this, because a strength measured then
    // would no longer be the one at the start.
    if (!skipStrength)
        strengthBefore = battlelog::strengthOf(game, factionId, starsystemId);
}

int32_t BattleLogFaction::getHullTypeOfLayout(int32_t layoutId) const { return hullTypeOf(layouts, layoutId); }

// Updates the statistics first, whether or not logging is on, and then writes the log rows.
// Everything here adds to existing totals, so it must run once per battle, after the shots, hits,
// kills and losses have been handed to this entry and factionCount is set.
void BattleLogFaction::evaluate()
{
    const GameData* game = battle.getGameData();
    // Both records are updated together or not at all, which keeps the two sets in step with each
    // other.
    if (managerStatistics && factionStatistics) {
        FactionStatistics* records[] = {managerStatistics.get(), factionStatistics};
        for (const auto& entry : shotsByWeapon)
            if (const WeaponComponent* weapon = battlelog::findWeapon(entry.first))
                for (FactionStatistics* record : records)
                    record->addWeaponShots(weapon->weaponType, entry.second);
        for (const BattleKillRecord& kill : kills)
            for (FactionStatistics* record : records)
                record->addKill(kill.lossShipClass);
        // Losses with and without a known killer both count; only the log tells them apart.
        for (const auto* losses : {&lossesByKiller, &lossesUnattributed})
            for (const BattleKillRecord& loss : *losses)
                for (FactionStatistics* record : records)
                    record->addLoss(loss.lossShipClass);
        // Read from the star system as it stands now, so destroyed ships must already be gone from
        // it to lower the value.
        strengthAfter = battlelog::strengthOf(game, factionId, starsystemId);
        for (FactionStatistics* record : records) {
            record->maxFactionsPerBattle = std::max(record->maxFactionsPerBattle, factionCount);
            record->lastBattleStrengthStart = strengthBefore;
            record->lastBattleStrengthEnd = strengthAfter;
            // With a best of 500, a start of 800 and an end of 300, the best becomes 800, while
            // start and end are simply overwritten for each battle.
            record->bestBattleStrength = std::max({record->bestBattleStrength, strengthBefore, strengthAfter});
        }
    }
    if (!logEnabled)
        return;

    const bool complete = completeLog();
    for (const BattleHitRecord& hit : hits) {
        const WeaponComponent* weapon = battlelog::findWeapon(hit.weaponId);
        // A hit whose weapon cannot be found is left out of the single-hit log and of the
        // aggregates.
        if (!weapon)
            continue;
        if (complete) {
            // The order must match the header that writeCsvLogs writes for this file: 26 columns,
            // from the firing faction to the destroyed flag.
            const std::vector<std::string> fields = {integer(hit.fromFactionId),
                                                     integer(hit.toFactionId),
                                                     weapon->id,
                                                     weaponTypeName(weapon->weaponType),
                                                     weaponMountTypeName(weapon->mountType),
                                                     formatFloat(hit.weaponDamage),
                                                     formatFloat(weapon->fireTime),
                                                     formatFloat(weapon->cooldown),
                                                     hullName(getHullTypeOfLayout(hit.hitLayoutId)),
                                                     hullName(getHullTypeOfLayout(hit.hitByLayoutId)),
                                                     formatFloat(hit.armorDamageGone),
                                                     formatFloat(hit.armorDamageGoneResistance),
                                                     formatFloat(hit.armorHitpointsMax),
                                                     formatFloat(hit.armorHitpointsBefore),
                                                     formatFloat(hit.armorWeaponDamageBefore),
                                                     formatFloat(hit.armorPuncturedImpactRatio),
                                                     formatFloat(hit.armorWeaponDamageAfter),
                                                     formatFloat(hit.armorHitpointsAfter),
                                                     formatFloat(hit.armorAbsorbed),
                                                     formatFloat(hit.shieldEnergy),
                                                     formatFloat(hit.shieldEnergyPimped),
                                                     formatFloat(hit.shieldHitpointLoss),
                                                     formatFloat(hit.hullDamage),
                                                     formatFloat(hit.hullDamageRel),
                                                     formatFloat(hit.hullComponentDamage),
                                                     boolean(hit.targetDestroyed)};
            writeLog(battlelog::replaceDecimalPoints(joinFields(fields, false)), WEAPONS_ALL);
        }
        // Hits are grouped by victim faction, weapon and victim hull type. Three hits of weapon 7
        // on hull type 3 of faction 2 share one entry; a hit on hull type 4 starts another. The
        // first hit is stored as the initial sum with a count of 1, and later ones are added to
        // it.
        const WeaponHitAggregate::Key key(hit.toFactionId, hit.weaponId, getHullTypeOfLayout(hit.hitLayoutId));
        const auto found = aggregates.find(key);
        if (found == aggregates.end())
            aggregates.emplace(key, WeaponHitAggregate{hit, 1});
        else
            found->second.add(hit);
    }
    // Needs the aggregates filled by the loop above. The last two calls write to the same losses
    // file, first the losses with a killer and then those without.
    writeWeaponsOverview();
    writeShipLog(kills, true, true);
    writeShipLog(lossesByKiller, false, true);
    writeShipLog(lossesUnattributed, false, false);
}

void BattleLogFaction::writeWeaponsOverview()
{
    const GameData* game = battle.getGameData();
    const std::string fromFaction = integer(factionId);
    const std::string fromRace = raceName(battlelog::raceOf(game, factionId));
    for (auto& entry : aggregates) {
        const WeaponComponent* weapon = battlelog::findWeapon(std::get<1>(entry.first));
        if (!weapon) {
            // evaluate only aggregates weapons it could find, so this row appears only if the
            // second lookup fails where the first succeeded.
            writeLog("error", WEAPONS_OVERVIEW);
            continue;
        }
        const int32_t weaponId = std::get<1>(entry.first);
        // Shots and misses are counted per weapon, not per target, so every row of the same weapon
        // repeats them, whatever faction or hull it is about.
        const int32_t fireCount = countOf(shotsByWeapon, weaponId);
        const int32_t missedCount = countOf(missesByWeapon, weaponId);
        const int32_t hitCount = entry.second.hitCount;
        // The row's own hits against those hits plus all misses of the weapon: 6 hits and 4 misses
        // give 0.6. Without a counted shot the ratio is -1, which marks it as not available.
        const float hitRatio = fireCount > 0 && hitCount > 0
                                   ? static_cast<float>(hitCount) / static_cast<float>(hitCount + missedCount)
                                   : -1.0f;
        BattleHitRecord& sum = entry.second.sum;
        // Changes the stored sum itself, so it belongs after the last hit has been added.
        sum.clearNearZero();
        const int32_t hitFaction = std::get<0>(entry.first);
        // These 29 fields must keep the order of the overview header in writeCsvLogs. The damage
        // columns are totals over the group's hits, while fire time and cooldown are the weapon's
        // own values.
        const std::vector<std::string> fields = {fromFaction,
                                                 fromRace,
                                                 integer(hitFaction),
                                                 raceName(battlelog::raceOf(game, hitFaction)),
                                                 weapon->id,
                                                 weaponTypeName(weapon->weaponType),
                                                 weaponMountTypeName(weapon->mountType),
                                                 formatFloat(sum.weaponDamage),
                                                 formatFloat(weapon->fireTime),
                                                 formatFloat(weapon->cooldown),
                                                 integer(fireCount),
                                                 integer(hitCount + missedCount),
                                                 integer(missedCount),
                                                 hullName(std::get<2>(entry.first)),
                                                 integer(hitCount),
                                                 formatFloat(hitRatio),
                                                 formatFloat(sum.armorDamageGone),
                                                 formatFloat(sum.armorDamageGoneResistance),
                                                 formatFloat(sum.armorHitpointsMax),
                                                 formatFloat(sum.armorHitpointsBefore),
                                                 formatFloat(sum.armorWeaponDamageBefore),
                                                 formatFloat(sum.armorPuncturedImpactRatio),
                                                 formatFloat(sum.armorWeaponDamageAfter),
                                                 formatFloat(sum.armorHitpointsAfter),
                                                 formatFloat(sum.armorAbsorbed),
                                                 formatFloat(sum.shieldEnergy),
                                                 formatFloat(sum.shieldEnergyPimped),
                                                 formatFloat(sum.shieldHitpointLoss),
                                                 formatFloat(sum.hullComponentDamage)};
        writeLog(battlelog::replaceDecimalPoints(joinFields(fields, true)), WEAPONS_OVERVIEW);
    }
}

// Writes one row per group of equal records with their count. kill selects the kills file and
// makes byKiller irrelevant; otherwise byKiller tells whether the killer's columns can be filled.
void BattleLogFaction::writeShipLog(const std::vector<BattleKillRecord>& records, bool kill, bool byKiller) const
{
    const GameData* game = battle.getGameData();
    const std::string faction = integer(factionId);
    const std::string race = raceName(battlelog::raceOf(game, factionId));
    if (kill || byKiller) {
        // Kills by (own hull, victim faction, victim hull); losses by (own hull, killer faction, killer hull).
        std::map<GroupKey, int32_t> groups;
        for (const BattleKillRecord& record : records) {
            const GroupKey key = kill ? GroupKey(record.killingShipClass, record.lossFaction, record.lossShipClass)
                                          : GroupKey(record.lossShipClass, record.killingFaction,
                                                         record.killingShipClass);
            // A new key starts at 0. If own hull type 3 destroyed two ships of hull type 2 from
            // faction 5, the key (3, 5, 2) ends at 2 and gives one row. The map's order sorts the
            // rows by own hull, other faction and other hull.
            ++groups[key];
        }
        for (const auto& group : groups) {
            const int32_t other = std::get<1>(group.first);
            writeLog(joinFields({faction, race, hullName(std::get<0>(group.first)), integer(other),
                                 raceName(battlelog::raceOf(game, other)), hullName(std::get<2>(group.first)),
                                 integer(group.second)},
                                false),
                     kill ? SHIPS_KILLS : SHIPS_LOSSES);
        }
        return;
    }
    // Without a killer only the lost hull type is left to group by. The three killer columns are
    // written empty, so the row still has the seven columns of the losses header.
    std::map<int32_t, int32_t> groups;
    for (const BattleKillRecord& record : records)
        ++groups[record.lossShipClass];
    for (const auto& group : groups)
        writeLog(joinFields({faction, race, hullName(group.first), "", "", "", integer(group.second)}, false),
                 SHIPS_LOSSES);
}

// ---- the battle -----------------------------------------------------------------------------------------------

BattleLogData::BattleLogData(const BattleRecord& battle, int32_t starsystemId)
    : starsystemId(starsystemId), battle(battle)
{
}

BattleLogData::~BattleLogData() = default;

// Has to run before ships are lost, because creating an entry measures the faction's strength at
// that moment.
void BattleLogData::collectParticipants()
{
    const GameData* game = battle.getGameData();
    if (!game)
        return;
    GameData::UnitMap present;
    game->getSpaceUnitsInStarsystem(present, starsystemId);
    for (const auto& entry : present) {
        const SpaceUnit* unit = entry.second;
        // Units without a faction are passed over, and a faction already entered is not built
        // again for each further ship.
        if (!unit || unit->factionID == -1 || !isShipKind(unit->unitType) || factions.count(unit->factionID))
            continue;
        factions.emplace(unit->factionID,
                         std::make_unique<BattleLogFaction>(battle, unit->factionID, layouts, false));
    }
}

// Keeps its own copy of the layout, so the hull type can still be looked up when the unit is gone.
// The first copy for an id stays. Adding a unit id again replaces its entry and clears its
// destroyed flag.
void BattleLogData::addUnit(int32_t unitId, int32_t factionId, int32_t layoutId, const SpaceshipLayout* layout)
{
    // -1 is "no layout": several unnumbered blueprints must not share one entry.
    if (layout && layoutId != -1 && layouts.count(layoutId) == 0)
        layouts.emplace(layoutId, std::make_unique<SpaceshipLayout>(*layout, -1));
    units[unitId] = BattleLogUnit{unitId, layoutId, factionId, false};
}

void BattleLogData::markUnit(int32_t unitId)
{
    // An id that was never added is ignored, not entered, since its faction and layout would be
    // unknown.
    const auto found = units.find(unitId);
    if (found != units.end())
        found->second.destroyed = true;
}

void BattleLogData::getHullTypeOfLayout(int32_t layoutId, int32_t& hullType) const
{
    const int32_t found = hullTypeOf(layouts, layoutId);
    // Leaves hullType as the caller set it when the layout is unknown, but writes -1 for a known
    // layout without a hull type. The kill records rely on this to keep their default.
    if (found != -1 || layouts.count(layoutId))
        hullType = found;
}

// Creates the entry on first use, so a faction that fired but was not present at the start is
// still evaluated. The entry is held by pointer, so the reference stays valid when more factions
// are added.
BattleLogFaction& BattleLogData::factionEntry(int32_t factionId)
{
    auto found = factions.find(factionId);
    if (found == factions.end())
        found = factions.emplace(factionId, std::make_unique<BattleLogFaction>(battle, factionId, layouts, true)).first;
    return *found->second;
}

// Evaluates the whole battle, not just the logs: the statistics are updated even with both log
// options off. The steps depend on each other, in the order of events, attribution, evaluation and
// hand-over. A second call would add the damage, hits and shots again.
void BattleLogData::writeCsvLogs()
{
    const StartupOptions* options = StartupOptions::getSingleton();
    const bool complete = options->battlelogcomplete;
    if (complete) {
        writeLog("fromFactionID;$toFactionID;$weaponID;$weaponType;$mountType;$weaponDamage;$weaponFireTime;"
                 "$weaponCoolDownTime;$hitShipClass;$hitByShipClass;$armorDamageGone;$armorDamageGoneResistance;"
                 "$armorHitpointsMax;$armorHitpointsBefore;$armorWeaponDamageBefore;$armorPuncturedImpactRatio;"
                 "$armorWeaponDamageAfter;$armorHitpointsAfter;$armorAbsorbed;$shieldEnergy;$shieldEnergyPimped;"
                 "$shieldHitpointLoss;$hullDamage;$hullDamageRel;$hullComponentDamage;$targetDestroyed",
                 WEAPONS_ALL);
        writeLog("$killingFaction;$killingRace;$killingShipClass;$killingShipRatio;$lossFaction;$lossRace;"
                 "$lossShipClass",
                 SHIPS_LOSSES_ALL);
    }
    if (options->battlelog) {
        // Title and column names come before the rows that evaluate writes later. A column added
        // here needs its field at the same position in the row code.
        const std::string at = integer(starsystemId);
        writeLog("BATTLE LOG WEAPONS for battle at starsystem " + at, WEAPONS_OVERVIEW);
        writeLog("$fromFaction;$fromFactionRace;$hitFaction;$hitFactionRace;$weaponId;$weaponType;$mountType;"
                 "$weaponDamage;$weaponFireTime;$weaponCoolDownTime;$fireCount;$correctFireCount;$missedCount;"
                 "$hitShipClass;$hitCount;$hitRatio;$armorDamageGone;$armorDamageGoneResistance;$armorHitPointsMax;"
                 "$armorHitpointsBefore;$armorWeaponDamageBefore;$armorPuncturedImpactRatio;$armorWeaponDamageAfter;"
                 "$armorHitpointsAfter;$armorAbsorbed;$shieldEnergy;$shieldEnergyPimped;$shieldHitpointLoss;"
                 "$hullComponentDamage",
                 WEAPONS_OVERVIEW);
        writeLog("BATTLE LOG SHIP KILLS for battle at starsystem " + at, SHIPS_KILLS);
        writeLog("$faction;$factionRace;$killingShipClass;$killedFaction;$killedByFactionRace;$killedShipClass;"
                 "$counter",
                 SHIPS_KILLS);
        writeLog("BATTLE LOG SHIP LOSSES for battle at starsystem " + at, SHIPS_LOSSES);
        writeLog("$faction;$factionRace;$killedShipClass;$killedByFaction;$killedByFactionRace;$killedByShipclass;"
                 "$counter",
                 SHIPS_LOSSES);
    }

    for (const BattleHitRecord& hit : hits) {
        // Sums the relative hull damage per victim and shooter: two hits of 0.3 and 0.5 by the
        // same unit give 0.8. attribute picks the killer from these sums.
        auto& shooters = damage[hit.hitUnitId];
        const auto shooter = shooters.find(hit.hitByUnitId);
        if (shooter == shooters.end())
            shooters.emplace(hit.hitByUnitId, hit.hullDamageRel);
        else
            shooter->second += hit.hullDamageRel;
        // A hit belongs to the faction that fired it; the victim's side is only covered by the
        // loss records.
        factionEntry(hit.fromFactionId).addHit(hit);
        // Adds to what markUnit has flagged, so a unit counts as destroyed whether it was marked
        // from outside or by its last hit.
        if (hit.targetDestroyed) {
            const auto unit = units.find(hit.hitUnitId);
            if (unit != units.end())
                unit->second.destroyed = true;
        }
    }
    for (const WeaponEntry& shot : shots)
        factionEntry(shot.first).countShot(shot.second);
    for (const WeaponEntry& miss : misses)
        factionEntry(miss.first).countMiss(miss.second);

    // Waits until every hit is summed, since a later hit could still change who did the most
    // damage.
    for (const auto& entry : units)
        if (entry.second.destroyed)
            attribute(entry.second, complete);

    // Follows attribution, which adds the kills and losses and may create a faction entry;
    // otherwise the number of factions and the records could be incomplete.
    for (auto& entry : factions) {
        entry.second->factionCount = static_cast<int32_t>(factions.size());
        entry.second->evaluate();
    }

    GameData* game = battle.getGameData();
    if (!game)
        return;
    // Every participant gets the statistics of every participant, its own included: with factions
    // 1 and 2, each receives both. This comes after all evaluations, so that the values handed
    // over contain this battle.
    for (const auto& a : factions) {
        Faction* faction = game->getFaction(a.first);
        if (!faction)
            continue;
        for (const auto& b : factions)
            faction->setBattleStatistics(b.second->managerStatistics, starsystemId, b.first);
    }
}

// Names as killer the shooter with the largest summed hull damage, not the one that landed the
// last hit, and files the result with both factions.
void BattleLogData::attribute(const BattleLogUnit& unit, bool complete)
{
    const auto shooters = damage.find(unit.unitId);
    // A unit marked destroyed without any recorded hit has nothing to attribute; it adds no loss
    // and no row.
    if (shooters == damage.end())
        return;
    // With sums of 0.4 for unit 11 and 0.7 for unit 12, the killer is 12 and the ratio 0.7. If
    // only shields or armor took damage, all sums are 0 and killer stays -1.
    int32_t killer = -1;
    float best = 0.0f;
    // Strictly greater: a zero, negative or NaN sum never wins, and of equal sums the first stays.
    for (const auto& shooter : shooters->second)
        if (shooter.second > best) {
            killer = shooter.first;
            best = shooter.second;
        }
    const GameData* game = battle.getGameData();
    BattleKillRecord record;
    record.lossFaction = unit.factionId;
    record.lossRace = battlelog::raceOf(game, unit.factionId);
    getHullTypeOfLayout(unit.layoutId, record.lossShipClass);
    if (killer == -1) {
        // The loss still counts for the victim's faction, and the killer fields of the record keep
        // their defaults.
        factionEntry(unit.factionId).addLoss(record, false);
    } else {
        const auto killing = units.find(killer);
        // The killer's faction and hull come from its unit entry, so they can be given only for a
        // shooter that was added with addUnit.
        if (killing != units.end()) {
            record.killingFaction = killing->second.factionId;
            record.killingRace = battlelog::raceOf(game, record.killingFaction);
            getHullTypeOfLayout(killing->second.layoutId, record.killingShipClass);
            record.killingShipRatio = best;
            // Looks the factions up without creating them, so attributing a kill to a known
            // shooter adds no new participant.
            const auto killingEntry = factions.find(record.killingFaction);
            if (killingEntry != factions.end())
                killingEntry->second->addKill(record);
            const auto lossEntry = factions.find(record.lossFaction);
            if (lossEntry != factions.end())
                lossEntry->second->addLoss(record, true);
        }
    }
    // Written here and not in evaluate, because this file has one row per destroyed ship, while
    // the other ship logs hold counts per group.
    if (complete)
        writeLog(joinFields({integer(record.killingFaction), raceName(record.killingRace),
                             hullName(record.killingShipClass), formatFloat(record.killingShipRatio),
                             integer(record.lossFaction), raceName(record.lossRace), hullName(record.lossShipClass)},
                            true),
                 SHIPS_LOSSES_ALL);
}
