#pragma once
// The statistics log of one server battle: the units that joined it, every resolved hit, every fired shot and
// every miss, as the battle physics reports them. When the battle ends it is evaluated once: every destroyed
// unit is attributed to a killer, each faction's counts and strengths go into its statistics records, and the
// battle CSV logs are written when the switches ask for them. Owned by the battle's record; recording only
// appends, all lookups and formatting wait for the evaluation.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "statistics/BattleHitRecord.h"

class BattleRecord;
class FactionStatistics;
class GameData;
class LayoutStatistics;
class SpaceshipLayout;
class WeaponComponent;

struct BattleLogUnit {
    int32_t unitId = -1;
    int32_t layoutId = -1;
    int32_t factionId = -1;
    bool destroyed = false;
};

// The attribution of one destroyed unit.
struct BattleKillRecord {
    int32_t killingFaction = -1;
    int32_t killingRace = 99; // no race: prints as "unknown"
    int32_t killingShipClass = -1;
    float killingShipRatio = 0.0f;
    int32_t lossFaction = -1;
    int32_t lossRace = 99;
    int32_t lossShipClass = -1;
};

// The blueprints of the battle's units by layout id, copied when an id is first seen.
using BattleLogLayouts = std::map<int32_t, std::unique_ptr<SpaceshipLayout>>;

// The summed hit figures of one (hit faction, weapon id, hit hull type) of a faction: the first hit's record
// with the damage figures of every later one added; weaponDamage and the identity stay the first hit's.
struct WeaponHitAggregate {
    using Key = std::tuple<int32_t, int32_t, int32_t>;

    BattleHitRecord sum;
    int32_t hitCount = 1;

    void add(const BattleHitRecord& hit)
    {
        ++hitCount;
        sum.armorDamageGone += hit.armorDamageGone;
        sum.armorDamageGoneResistance += hit.armorDamageGoneResistance;
        sum.armorHitpointsMax += hit.armorHitpointsMax;
        sum.armorHitpointsBefore += hit.armorHitpointsBefore;
        sum.armorWeaponDamageBefore += hit.armorWeaponDamageBefore;
        sum.armorPuncturedImpactRatio += hit.armorPuncturedImpactRatio;
        sum.armorWeaponDamageAfter += hit.armorWeaponDamageAfter;
        sum.armorHitpointsAfter += hit.armorHitpointsAfter;
        sum.armorAbsorbed += hit.armorAbsorbed;
        sum.shieldEnergy += hit.shieldEnergy;
        sum.shieldEnergyPimped += hit.shieldEnergyPimped;
        sum.shieldHitpointLoss += hit.shieldHitpointLoss;
        sum.hullDamage += hit.hullDamage;
        sum.hullComponentDamage += hit.hullComponentDamage;
    }
};

// One faction of a battle: what its weapons did, what it destroyed and lost, its strength before and after.
class BattleLogFaction {
public:
    // Without skipStrength the faction's ships in the battle's star system give strengthBefore.
    BattleLogFaction(const BattleRecord& battle, int32_t factionId, const BattleLogLayouts& layouts,
                     bool skipStrength);

    void addHit(const BattleHitRecord& record) { hits.push_back(record); }
    void countShot(int32_t weaponId) { ++shotsByWeapon[weaponId]; }
    void countMiss(int32_t weaponId) { ++missesByWeapon[weaponId]; }
    void addKill(const BattleKillRecord& record) { kills.push_back(record); }
    void addLoss(const BattleKillRecord& record, bool byKiller)
    {
        (byKiller ? lossesByKiller : lossesUnattributed).push_back(record);
    }
    // -1 for a layout the battle never saw.
    int32_t getHullTypeOfLayout(int32_t layoutId) const;

    // The statistics (only with both records), then this faction's rows of the logs (only when logEnabled).
    void evaluate();
    // The rows of the aggregates in ascending key; clears their near-zero figures.
    void writeWeaponsOverview();
    void writeShipLog(const std::vector<BattleKillRecord>& records, bool kill, bool byKiller) const;

    int32_t factionId;
    std::vector<BattleHitRecord> hits;
    std::map<int32_t, int32_t> shotsByWeapon;
    std::map<int32_t, int32_t> missesByWeapon;
    std::vector<BattleKillRecord> kills;
    std::vector<BattleKillRecord> lossesByKiller;
    std::vector<BattleKillRecord> lossesUnattributed;
    const BattleLogLayouts& layouts;
    // The manager's record (the counts since the last send), shared with the factions' battle tables.
    std::shared_ptr<FactionStatistics> managerStatistics;
    // The faction's own match record; none when the faction is not in the server's match.
    LayoutStatistics* factionStatistics = nullptr;
    int32_t factionCount = 0;
    int32_t starsystemId;
    bool logEnabled;
    float strengthBefore = 0.0f;
    float strengthAfter = 0.0f;
    // Built by evaluate from the hits of known weapons, for the overview.
    std::map<WeaponHitAggregate::Key, WeaponHitAggregate> aggregates;

private:
    const BattleRecord& battle;
};

class BattleLogData {
public:
    using WeaponEntry = std::pair<int32_t, int32_t>; // faction id, the weapon component's numberId

    BattleLogData(const BattleRecord& battle, int32_t starsystemId);
    ~BattleLogData();
    BattleLogData(const BattleLogData&) = delete;
    BattleLogData& operator=(const BattleLogData&) = delete;

    // Every faction owning a ship, structure or deep-space structure in the battle's system, with its strength.
    void collectParticipants();
    // Copies the layout when its id is new; resets an earlier entry of the unit.
    void addUnit(int32_t unitId, int32_t factionId, int32_t layoutId, const SpaceshipLayout* layout);
    // An id that never joined is ignored.
    void markUnit(int32_t unitId);
    void recordShot(int32_t factionId, int32_t weaponId) { shots.emplace_back(factionId, weaponId); }
    void recordMiss(int32_t factionId, int32_t weaponId) { misses.emplace_back(factionId, weaponId); }
    void recordBulletHit(const BattleHitRecord& record) { hits.push_back(record); }
    // The end-of-battle evaluation and the battle CSV logs; run once, when the battle ends.
    void writeCsvLogs();
    // Leaves hullType as it is for a layout the battle never saw.
    void getHullTypeOfLayout(int32_t layoutId, int32_t& hullType) const;

    int32_t starsystemId;
    std::map<int32_t, std::unique_ptr<BattleLogFaction>> factions;
    std::vector<BattleHitRecord> hits;
    std::vector<WeaponEntry> shots;
    std::vector<WeaponEntry> misses;
    BattleLogLayouts layouts;
    std::map<int32_t, BattleLogUnit> units;
    // Target unit id -> shooter unit id -> summed hullDamageRel, filled by the evaluation.
    std::map<int32_t, std::map<int32_t, float>> damage;

private:
    BattleLogFaction& factionEntry(int32_t factionId);
    void attribute(const BattleLogUnit& unit, bool complete);

    const BattleRecord& battle;
};

// Helpers of the evaluation, shared with its tests and the battle log screen.
namespace battlelog {
// The weapon component of a numberId from "ShipComponentsByNumberID"; null when missing or not a weapon.
const WeaponComponent* findWeapon(int32_t weaponId);
// The race of a faction of the match; 99 when the faction is not there.
int32_t raceOf(const GameData* game, int32_t factionId);
// The summed battle strength of the faction's spaceships in the star system; 0 without the faction.
float strengthOf(const GameData* game, int32_t factionId, int32_t starsystemId);
// "%.6g", and "%d".
std::string formatFloat(float value);
// Every "." becomes "," when the battlelogusecomma switch is on.
std::string replaceDecimalPoints(std::string row);
} // namespace battlelog
