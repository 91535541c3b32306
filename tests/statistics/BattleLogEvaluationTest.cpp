// The end-of-battle evaluation: who killed whom, what goes into both statistics records of each faction, and
// the battle tables every faction keeps of the battle.
#include <cmath>
#include <limits>
#include <tuple>

#include "statistics/BattleLogWorld.h"

namespace {

class BattleLogEvaluation : public BattleLogWorld {
protected:
    // A new battle in the same match, with the records, tables and files of the last one emptied.
    void freshBattle()
    {
        manager().resetAll();
        for (int32_t id : {1, 2, 3}) {
            own(id).reset();
            game->getFaction(id)->clearBattleStatistics(false);
        }
        for (const char* file : {"logBattle_ships_losses_all.csv", "logBattle_weapons_all.csv"})
            clearLogFile(file);
        battle = startBattle();
    }
    float frigateStrength() const { return frigateLayout->getBattleStrength(); }
    float corvetteStrength() const { return corvetteLayout->getBattleStrength(); }
};

} // namespace

TEST_F(BattleLogEvaluation, TheStartRegistersThePresentFactionsWithTheirStrengthAndTheJoinedUnits)
{
    ASSERT_GT(frigateStrength(), 0.0f);
    ASSERT_GT(corvetteStrength(), frigateStrength());
    ASSERT_EQ(2u, log().factions.size()) << "faction 3 has no unit in the system";
    EXPECT_FLOAT_EQ(2 * frigateStrength(), entry(1).strengthBefore);
    EXPECT_FLOAT_EQ(corvetteStrength(), entry(2).strengthBefore);
    EXPECT_EQ(&own(1), entry(1).factionStatistics);
    EXPECT_EQ(manager().shareFactionStatistics(1), entry(1).managerStatistics);
    EXPECT_TRUE(entry(1).logEnabled);

    // The units carry their layout ids; two ships of one layout share one copy, kept under the source's id.
    ASSERT_EQ(3u, log().units.size());
    EXPECT_EQ(frigateLayout->id, log().units.at(11).layoutId);
    EXPECT_EQ(corvetteLayout->id, log().units.at(20).layoutId);
    ASSERT_EQ(2u, log().layouts.size());
    EXPECT_NE(frigateLayout.get(), log().layouts.at(frigateLayout->id).get()) << "a copy, not the match's layout";
    EXPECT_EQ(FRIGATE, entry(1).getHullTypeOfLayout(frigateLayout->id));
    EXPECT_EQ(-1, entry(1).getHullTypeOfLayout(12345));
    int32_t hullType = 77;
    log().getHullTypeOfLayout(12345, hullType);
    EXPECT_EQ(77, hullType) << "an unknown layout leaves the target alone";
    log().getHullTypeOfLayout(corvetteLayout->id, hullType);
    EXPECT_EQ(CORVETTE, hullType);

    // Marking an unknown unit changes nothing; joining again resets the entry.
    log().markUnit(12345);
    EXPECT_EQ(3u, log().units.size());
    log().markUnit(20);
    log().addUnit(20, 2, -1, nullptr);
    EXPECT_FALSE(log().units.at(20).destroyed);
    EXPECT_EQ(-1, log().units.at(20).layoutId);
}

// One destroyed unit and the hits on it: the kill, the loss and the losses_all row each case gives.
TEST_F(BattleLogEvaluation, TheKillerIsTheShooterWithTheStrictlyGreatestSummedDamage)
{
    enum Outcome { KILL, UNATTRIBUTED, NOTHING };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int32_t target;
        std::vector<std::pair<int32_t, float>> hits; // shooter, hullDamageRel; the last destroys
        Outcome outcome;
        int32_t killingFaction;
        const char* row; // the losses_all row, null for none
    };
    const std::vector<Case> cases = {
        {"strictly greatest sum", 20, {{10, 0.3f}, {11, 0.5f}, {10, 0.1f}}, KILL, 1,
         "1;humans;human_frigate;0.5;2;xor;xor_frigate;"},
        {"equal sums: the first of the shooter table", 11, {{20, 0.25f}, {10, 0.25f}}, KILL, 1,
         "1;humans;human_frigate;0.25;1;humans;human_frigate;"},
        {"a NaN sum never wins", 20, {{10, nan}, {11, 0.2f}}, KILL, 1,
         "1;humans;human_frigate;0.2;2;xor;xor_frigate;"},
        {"only absorbed hits", 20, {{10, 0.0f}, {11, 0.0f}}, UNATTRIBUTED, -1,
         "-1;unknown;unknown;0;2;xor;xor_frigate;"},
        {"the killer never joined", 20, {{99, 0.7f}}, NOTHING, -1, "-1;unknown;unknown;0;2;xor;xor_frigate;"},
        {"destroyed without hits", 20, {}, NOTHING, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBattle();
        for (size_t i = 0; i < c.hits.size(); ++i)
            hit(c.hits[i].first, c.target, 42, c.hits[i].second, i + 1 == c.hits.size());
        if (c.hits.empty())
            log().markUnit(c.target);
        log().writeCsvLogs();

        const int32_t lossFaction = factionOf(c.target);
        const int32_t lostHull = c.target == 20 ? CORVETTE : FRIGATE;
        BattleLogFaction& lost = entry(lossFaction);
        EXPECT_EQ(c.outcome == KILL ? 1u : 0u, lost.lossesByKiller.size());
        EXPECT_EQ(c.outcome == UNATTRIBUTED ? 1u : 0u, lost.lossesUnattributed.size());
        EXPECT_EQ(c.outcome == NOTHING ? 0 : 1, managed(lossFaction).shipLosses[lostHull]);
        EXPECT_EQ(c.outcome == NOTHING ? 0 : 1, own(lossFaction).shipLosses[lostHull]);
        if (c.outcome == KILL) {
            ASSERT_EQ(1u, entry(c.killingFaction).kills.size());
            const BattleKillRecord& kill = entry(c.killingFaction).kills[0];
            EXPECT_EQ(lostHull, kill.lossShipClass);
            EXPECT_EQ(FRIGATE, kill.killingShipClass);
            EXPECT_EQ(1, managed(c.killingFaction).shipKills[lostHull]);
            EXPECT_EQ(1, own(c.killingFaction).shipKills[lostHull]);
        } else {
            EXPECT_TRUE(entry(1).kills.empty());
            EXPECT_TRUE(entry(2).kills.empty());
        }
        if (log().factions.count(3))
            EXPECT_TRUE(entry(3).kills.empty()) << "a killer outside the battle world kills nothing";
        std::vector<std::string> rows = lines("logBattle_ships_losses_all.csv");
        ASSERT_FALSE(rows.empty());
        rows.erase(rows.begin()); // the header
        EXPECT_EQ(c.row ? std::vector<std::string>{c.row} : std::vector<std::string>{}, rows);
    }
}

TEST_F(BattleLogEvaluation, BothRecordsGetShotsKillsLossesStrengthsAndTheFactionCount)
{
    for (int shot = 0; shot < 3; ++shot)
        log().recordShot(1, 42);
    log().recordShot(1, 44); // an engine: not a weapon
    log().recordShot(1, 44);
    log().recordShot(1, 77); // no such component
    log().recordShot(2, 43);
    log().recordShot(2, 43);
    log().recordShot(3, 42);  // a faction that only fired
    log().recordShot(-1, 42); // a shooter gone before its shot was recorded
    hit(11, 20, 42, 0.6f, true);
    hit(20, 11, 43, 1.0f, true);
    // The destroyed ships have left the system by the battle's end.
    game->getSpaceUnit(11)->locationID = 99;
    game->getSpaceUnit(20)->locationID = 99;
    own(1).bestBattleStrength = 100.0f;
    own(2).maxFactionsPerBattle = 9;
    log().writeCsvLogs();

    for (FactionStatistics* record : {&managed(1), static_cast<FactionStatistics*>(&own(1))}) {
        EXPECT_EQ(FactionStatistics::CountMap({{0, 3}}), record->weaponShots) << "bullets only";
        EXPECT_EQ(FactionStatistics::CountMap({{CORVETTE, 1}}), record->shipKills);
        EXPECT_EQ(FactionStatistics::CountMap({{FRIGATE, 1}}), record->shipLosses);
        EXPECT_FLOAT_EQ(2 * frigateStrength(), record->lastBattleStrengthStart);
        EXPECT_FLOAT_EQ(frigateStrength(), record->lastBattleStrengthEnd);
        EXPECT_EQ(4, record->maxFactionsPerBattle) << "-1, 1, 2 and 3";
    }
    EXPECT_FLOAT_EQ(2 * frigateStrength(), managed(1).bestBattleStrength);
    EXPECT_FLOAT_EQ(100.0f, own(1).bestBattleStrength) << "never lowered";
    for (FactionStatistics* record : {&managed(2), static_cast<FactionStatistics*>(&own(2))}) {
        EXPECT_EQ(FactionStatistics::CountMap({{1, 2}}), record->weaponShots) << "beams";
        EXPECT_EQ(FactionStatistics::CountMap({{FRIGATE, 1}}), record->shipKills);
        EXPECT_EQ(FactionStatistics::CountMap({{CORVETTE, 1}}), record->shipLosses);
        EXPECT_FLOAT_EQ(corvetteStrength(), record->lastBattleStrengthStart);
        EXPECT_FLOAT_EQ(0.0f, record->lastBattleStrengthEnd);
        EXPECT_FLOAT_EQ(corvetteStrength(), record->bestBattleStrength);
    }
    EXPECT_EQ(4, managed(2).maxFactionsPerBattle);
    EXPECT_EQ(9, own(2).maxFactionsPerBattle) << "never lowered";

    // The faction that only fired: an entry without strength, counted, with its shot in its records.
    EXPECT_FLOAT_EQ(0.0f, entry(3).strengthBefore);
    EXPECT_EQ(4, entry(3).factionCount);
    EXPECT_EQ(FactionStatistics::CountMap({{0, 1}}), own(3).weaponShots);
    EXPECT_EQ(4, managed(3).maxFactionsPerBattle);
    // Faction -1 has an entry but no faction object, so no statistics.
    EXPECT_EQ(nullptr, entry(-1).factionStatistics);
    EXPECT_EQ(0, managed(-1).maxFactionsPerBattle);
    EXPECT_TRUE(managed(-1).weaponShots.empty());
}

TEST_F(BattleLogEvaluation, EveryFactionsBattleTableHoldsEveryFactionOfTheBattle)
{
    log().recordShot(3, 42);
    log().recordShot(-1, 42);
    log().writeCsvLogs();
    for (int32_t id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        const auto& tables = game->getFaction(id)->battleStatistics;
        ASSERT_EQ(1u, tables.count(SYSTEM));
        const auto& table = tables.at(SYSTEM);
        ASSERT_EQ(4u, table.size());
        for (int32_t other : {-1, 1, 2, 3})
            EXPECT_EQ(manager().shareFactionStatistics(other), table.at(other)) << other;
    }
}
