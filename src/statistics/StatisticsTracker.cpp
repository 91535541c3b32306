/*
 * Turns game events into counts on two records per faction: the match record taken from the
 * faction and, where the statistics manager has one, its record of counts since the last send.
 * Most updates wrap their change in a small function and give it to apply, which finds both
 * records and runs it on them. The updates for rounds, galaxy size and time walk both maps
 * themselves. registerFactions has to run first, because apply ignores a faction that is not
 * registered. Float amounts are cut to whole numbers by toCount before they are stored.
 */
#include "statistics/StatisticsTracker.h"

#include <cmath>
#include <limits>

#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ResourceSet.h"
#include "statistics/LayoutStatistics.h"
#include "statistics/StatisticsManager.h"

namespace {
// A field at 2147483647 stays there instead of turning negative.
void plusOne(int32_t& field) { field = FactionStatistics::saturatedAdd(field, 1); }
void plus(int32_t& field, int32_t amount) { field = FactionStatistics::saturatedAdd(field, amount); }
// Keeps a peak: with 40 stored, 35 changes nothing and 52 replaces it.
void raise(int32_t& field, int32_t value)
{
    if (value > field)
        field = value;
}
} // namespace

StatisticsTracker::StatisticsTracker(GameData* gameData, bool loadedFromFile)
    : gameData(gameData), loadedFromFile(loadedFromFile)
{
}

StatisticsTracker::~StatisticsTracker() { records.clear(); }

void StatisticsTracker::registerFactions()
{
    if (!gameData)
        return;
    // Registering again refreshes the entries of the factions present; entries of factions no
    // longer in the game data stay until the tracker goes.
    for (const auto& entry : gameData->getFactions())
        if (entry.second)
            records[entry.first] = entry.second->getStatistics();
}

// Casting a double outside the int32 range is undefined in C++, so large values are clamped first:
// 3e9 gives 2147483647. NaN and both infinities give 0. The cast cuts toward zero, so 7.9 becomes
// 7 and -7.9 becomes -7.
int32_t StatisticsTracker::toCount(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    if (amount >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (amount <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(amount);
}

// The change can run twice, once per record, so it must work only on the record it is given and
// carry no state from the first run to the second. The match record is the gate: without it the
// manager's record is not touched either. The manager is asked with create off, so an event for a
// faction without a record there does not make one.
template <class Change>
void StatisticsTracker::apply(int32_t factionId, Change change)
{
    if (!enabled)
        return;
    const auto found = records.find(factionId);
    if (found == records.end() || !found->second)
        return;
    change(*found->second);
    if (StatisticsManager* manager = StatisticsManager::getSingletonPtr())
        if (FactionStatistics* record = manager->getFactionStatistics(factionId, false))
            change(*record);
}

void StatisticsTracker::updateStatConstructedPlanetComponent(int32_t factionId, int32_t category)
{
    apply(factionId, [category](FactionStatistics& r) { r.addConstructedPlanetComponent(category); });
}

void StatisticsTracker::updateStatConstructedShip(int32_t factionId, int32_t hullType, int32_t layoutId)
{
    apply(factionId, [hullType](FactionStatistics& r) { r.addConstructedHull(hullType); });
    if (!enabled)
        return;
    // Layouts exist only in the match record, and apply hands out the base type, so the id needs a
    // second lookup. It repeats the guards because apply does not report whether it found a
    // record.
    const auto found = records.find(factionId);
    if (found != records.end() && found->second)
        found->second->addLayout(layoutId);
}

void StatisticsTracker::updateStatConstructedDeepspaceStructure(int32_t factionId, int32_t hullType)
{
    apply(factionId, [hullType](FactionStatistics& r) { r.addConstructedStructure(hullType); });
}

void StatisticsTracker::updateStatConstructedColonies(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.constructedColonies); });
}

void StatisticsTracker::updateStatColonizedStarsystems(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.colonizedStarsystems); });
}

void StatisticsTracker::updateStatGalaxyDomination(int32_t factionId, float ratio)
{
    // An infinite ratio would stay the best for good, as no later value could beat it.
    if (!std::isfinite(ratio))
        return;
    apply(factionId, [ratio](FactionStatistics& r) {
        if (ratio > r.bestGalaxyDominationRatio)
            r.bestGalaxyDominationRatio = ratio;
    });
}

void StatisticsTracker::updateStatGalaxySize(int32_t size)
{
    if (!enabled)
        return;
    for (auto& entry : records)
        if (entry.second)
            entry.second->galaxySize = size;
    // Manager records get the size even for factions not registered here.
    if (StatisticsManager* manager = StatisticsManager::getSingletonPtr())
        for (const auto& entry : manager->getRecords())
            entry.second->galaxySize = size;
}

void StatisticsTracker::updateStatSeizedPlanets(int32_t winnerId, int32_t loserId)
{
    // An untracked winner cancels the whole event, including the loser's lost planet. An untracked
    // loser does not: the winner's count stands.
    if (!enabled || records.count(winnerId) == 0)
        return;
    apply(winnerId, [](FactionStatistics& r) { plusOne(r.seizedPlanets); });
    apply(loserId, [](FactionStatistics& r) { plusOne(r.lostPlanets); });
}

void StatisticsTracker::updateStatRepelledInvasions(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.repelledInvasions); });
}

void StatisticsTracker::updateStatExploredStarsystems(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.exploredStarsystems); });
}

void StatisticsTracker::updateStatInvestigatedXenoRuins(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.investigatedXenoRuins); });
}

void StatisticsTracker::updateStatPlayedRounds()
{
    if (!enabled)
        return;
    // The match records must advance first, since the loop below compares their new value with 10.
    for (auto& entry : records)
        if (entry.second)
            plusOne(entry.second->playedRounds);
    StatisticsManager* manager = StatisticsManager::getSingletonPtr();
    if (!manager)
        return;
    for (const auto& entry : manager->getRecords()) {
        FactionStatistics& record = *entry.second;
        plusOne(record.playedRounds);
        if (loadedFromFile)
            continue;
        const auto tracked = records.find(entry.first);
        // The played race counts once, in the call that takes the match record from 9 to 10
        // rounds; at 11 the test fails again. A shorter match adds nothing, nor does one loaded
        // from a file. The count goes only to the manager's record, which must exist at that
        // moment.
        if (tracked == records.end() || !tracked->second || tracked->second->playedRounds != 10)
            continue;
        const Faction* faction = gameData ? gameData->getFaction(entry.first) : nullptr;
        if (!faction)
            continue;
        // Races other than 0, 1 and 2 have no counter and leave the record as it is.
        if (faction->race == 0)
            plusOne(record.playedAsHuman);
        else if (faction->race == 1)
            plusOne(record.playedAsXor);
        else if (faction->race == 2)
            plusOne(record.playedAsArthrox);
    }
}

void StatisticsTracker::updateStatMaxEmpirePopulation(int32_t factionId, int64_t population)
{
    // A double holds whole numbers exactly up to 2^53, far beyond int32, so the detour loses
    // nothing that clamping would keep. A population of 3,000,000,000 is stored as 2147483647.
    const int32_t value = toCount(static_cast<double>(population));
    apply(factionId, [value](FactionStatistics& r) { raise(r.maxEmpirePopulation, value); });
}

void StatisticsTracker::updateStatFarmedTax(int32_t factionId, float amount)
{
    // The fraction is dropped per call, not from the sum: two amounts of 2.7 add 4, not 5.
    const int32_t value = toCount(amount);
    apply(factionId, [value](FactionStatistics& r) { plus(r.farmedTax, value); });
}

void StatisticsTracker::updateStatUsedTax(int32_t factionId, float amount)
{
    const int32_t value = toCount(amount);
    apply(factionId, [value](FactionStatistics& r) { plus(r.usedTax, value); });
}

void StatisticsTracker::updateStatMaxTaxDifference(int32_t factionId, float amount)
{
    // The field starts at 0, so a negative difference leaves a fresh record unchanged.
    const int32_t value = toCount(amount);
    apply(factionId, [value](FactionStatistics& r) { raise(r.maxTaxDifference, value); });
}

void StatisticsTracker::updateStatPaidCosts(int32_t factionId, const ResourceSet& costs)
{
    // Checked here once, so that the costs are not walked for a faction apply would ignore anyway.
    if (!enabled || records.count(factionId) == 0)
        return;
    const Faction* faction = gameData ? gameData->getFaction(factionId) : nullptr;
    if (!faction || !faction->resources)
        return;
    // Entries of several resource types flow into the one usedTax total, but only those whose type
    // the faction's own resources have. Fractions go per entry: costs of 10.9 and 5.2 add 10 and
    // 5, so 15.
    for (const auto& item : costs.entries())
        if (faction->resources->resources.has(static_cast<ResourceType>(item.first)))
            updateStatUsedTax(factionId, std::trunc(item.second));
}

void StatisticsTracker::updateStatFarmedChoxid(int32_t factionId, int32_t amount)
{
    // The amount is whole already and goes through the record's own method instead of plus,
    // because that method also writes the output line.
    apply(factionId, [amount](FactionStatistics& r) { r.addFarmedChoxid(amount); });
}

void StatisticsTracker::updateStatFarmedBoronium(int32_t factionId, int32_t amount)
{
    apply(factionId, [amount](FactionStatistics& r) { r.addFarmedBoronium(amount); });
}

void StatisticsTracker::updateStatUsedChoxid(int32_t factionId, float amount)
{
    // Converted once before apply, so both records receive the same whole amount: 12.8 adds 12 to
    // each.
    const int32_t value = toCount(amount);
    apply(factionId, [value](FactionStatistics& r) { plus(r.usedChoxid, value); });
}

void StatisticsTracker::updateStatMekmeranPayedChoxid(int32_t factionId, float amount)
{
    // Payments to a guild add up, unlike its reputation below, which keeps only the peak.
    const int32_t value = toCount(amount);
    apply(factionId, [value](FactionStatistics& r) { plus(r.mekmeran_payed_choxid, value); });
}

void StatisticsTracker::updateStatKrogulPayedChoxid(int32_t factionId, float amount)
{
    const int32_t value = toCount(amount);
    apply(factionId, [value](FactionStatistics& r) { plus(r.krogul_payed_choxid, value); });
}

void StatisticsTracker::updateStatLlellPayedChoxid(int32_t factionId, float amount)
{
    const int32_t value = toCount(amount);
    apply(factionId, [value](FactionStatistics& r) { plus(r.llell_payed_choxid, value); });
}

void StatisticsTracker::updateStatXelshokPayedChoxid(int32_t factionId, float amount)
{
    const int32_t value = toCount(amount);
    apply(factionId, [value](FactionStatistics& r) { plus(r.xelshok_payed_choxid, value); });
}

void StatisticsTracker::updateStatMekmeranMaxReputation(int32_t factionId, float reputation)
{
    // The peak is compared after cutting: 49.9 is stored as 49, and a later 49.5 does not change
    // it. Both records keep their own peak, so the manager's can be lower after a reset.
    const int32_t value = toCount(reputation);
    apply(factionId, [value](FactionStatistics& r) { raise(r.mekmeran_max_reputation, value); });
}

void StatisticsTracker::updateStatKrogulMaxReputation(int32_t factionId, float reputation)
{
    const int32_t value = toCount(reputation);
    apply(factionId, [value](FactionStatistics& r) { raise(r.krogul_max_reputation, value); });
}

void StatisticsTracker::updateStatLlellMaxReputation(int32_t factionId, float reputation)
{
    const int32_t value = toCount(reputation);
    apply(factionId, [value](FactionStatistics& r) { raise(r.llell_max_reputation, value); });
}

void StatisticsTracker::updateStatXelshokMaxReputation(int32_t factionId, float reputation)
{
    const int32_t value = toCount(reputation);
    apply(factionId, [value](FactionStatistics& r) { raise(r.xelshok_max_reputation, value); });
}

void StatisticsTracker::updateStatMekmeranUsedBonus(int32_t factionId)
{
    // One call counts one use; how large the bonus was is not recorded.
    apply(factionId, [](FactionStatistics& r) { plusOne(r.mekmeran_used_bonus); });
}

void StatisticsTracker::updateStatKrogulUsedBonus(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.krogul_used_bonus); });
}

void StatisticsTracker::updateStatLlellUsedBonus(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.llell_used_bonus); });
}

void StatisticsTracker::updateStatXelshokUsedBonus(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.xelshok_used_bonus); });
}

void StatisticsTracker::updateStatGuildPayedChoxid(int32_t factionId, int32_t guild, float amount)
{
    // Guild numbers 1 to 4 stand for Mekmeran, Krogul, Llell and Xelshok. The two switches below
    // use the same order, so a changed number has to change in all three. An unknown number counts
    // nothing.
    switch (guild) {
    case 1: updateStatMekmeranPayedChoxid(factionId, amount); break;
    case 2: updateStatKrogulPayedChoxid(factionId, amount); break;
    case 3: updateStatLlellPayedChoxid(factionId, amount); break;
    case 4: updateStatXelshokPayedChoxid(factionId, amount); break;
    default: break;
    }
}

void StatisticsTracker::updateStatGuildMaxReputation(int32_t factionId, int32_t guild, float reputation)
{
    // The same float reaches the guild's own update uncut; toCount is applied there.
    switch (guild) {
    case 1: updateStatMekmeranMaxReputation(factionId, reputation); break;
    case 2: updateStatKrogulMaxReputation(factionId, reputation); break;
    case 3: updateStatLlellMaxReputation(factionId, reputation); break;
    case 4: updateStatXelshokMaxReputation(factionId, reputation); break;
    default: break;
    }
}

void StatisticsTracker::updateStatGuildUsedBonus(int32_t factionId, int32_t guild)
{
    switch (guild) {
    case 1: updateStatMekmeranUsedBonus(factionId); break;
    case 2: updateStatKrogulUsedBonus(factionId); break;
    case 3: updateStatLlellUsedBonus(factionId); break;
    case 4: updateStatXelshokUsedBonus(factionId); break;
    default: break;
    }
}

void StatisticsTracker::updateStatWar(int32_t factionId)
{
    // One call counts for one faction, so the other side of a war needs a call of its own. The
    // same holds for peace and armistice.
    apply(factionId, [](FactionStatistics& r) { plusOne(r.war); });
}

void StatisticsTracker::updateStatPeace(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.peace); });
}

void StatisticsTracker::updateStatArmistice(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.armistice); });
}

void StatisticsTracker::updateStatMaxResearchOutput(int32_t factionId, float output)
{
    // A peak, not a sum: outputs of 120.6 and then 90 leave 120.
    const int32_t value = toCount(output);
    apply(factionId, [value](FactionStatistics& r) { raise(r.maxResearchOutput, value); });
}

void StatisticsTracker::updateStatMainTechs(int32_t factionId)
{
    // The tech counters are independent: this one does not raise overallTechs, which has its own
    // update.
    apply(factionId, [](FactionStatistics& r) { plusOne(r.mainTechs); });
}

void StatisticsTracker::updateStatExtraTechs(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.extraTechs); });
}

void StatisticsTracker::updateStatOverallTechs(int32_t factionId)
{
    apply(factionId, [](FactionStatistics& r) { plusOne(r.overallTechs); });
}

void StatisticsTracker::updateStatLosses(int32_t factionId, int32_t hullType)
{
    // The hull type is passed on unchecked; sorting it into a loss map is left to the record.
    apply(factionId, [hullType](FactionStatistics& r) { r.addLoss(hullType); });
}

void StatisticsTracker::updateStatTimePlayed(double seconds)
{
    // NaN or infinity must not reach the running sum, because it would stay there and spoil later
    // calls. Time reported while tracking is disabled is dropped, but a fraction collected before
    // that is kept.
    if (!enabled || !std::isfinite(seconds) || seconds <= 0.0)
        return;
    mUncountedSeconds += seconds;
    if (mUncountedSeconds < 1.0)
        return;
    // Only whole seconds are handed out and the rest waits for the next call. Three calls of 0.4
    // bring the sum to 1.2: the third adds 1 and leaves 0.2. Cutting each call by itself would add
    // 0 every time.
    const double whole = std::floor(mUncountedSeconds);
    mUncountedSeconds -= whole;
    const int32_t added = toCount(whole);
    // The one remainder serves both maps, so their records receive the same seconds in the same
    // call.
    for (auto& entry : records)
        if (entry.second)
            plus(entry.second->timePlayed, added);
    if (StatisticsManager* manager = StatisticsManager::getSingletonPtr())
        for (const auto& entry : manager->getRecords())
            if (entry.second)
                plus(entry.second->timePlayed, added);
}
