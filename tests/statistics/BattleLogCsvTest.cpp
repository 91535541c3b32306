// The five battle CSV logs of one fixture battle, line by line, with and without decimal commas; what the
// switches decide; and the lines of the failure paths.
#include <filesystem>

#include "statistics/BattleLogWorld.h"

namespace {

// Feeds one small battle of shots, misses and hits into the battle log, has it write its CSV files
// and compares them with the expected text. The headers here fix the column order, and the
// position of a name in the file list is the number by which the tests read that file. The log
// appends to its files, so a test that expects exact contents clears them first. Further tests
// cover the switches, an aggregate without its weapon and the rounding away of tiny figures.
const char* const WEAPONS_ALL_HEADER =
    "fromFactionID;$toFactionID;$weaponID;$weaponType;$mountType;$weaponDamage;$weaponFireTime;$weaponCoolDownTime;"
    "$hitShipClass;$hitByShipClass;$armorDamageGone;$armorDamageGoneResistance;$armorHitpointsMax;"
    "$armorHitpointsBefore;$armorWeaponDamageBefore;$armorPuncturedImpactRatio;$armorWeaponDamageAfter;"
    "$armorHitpointsAfter;$armorAbsorbed;$shieldEnergy;$shieldEnergyPimped;$shieldHitpointLoss;$hullDamage;"
    "$hullDamageRel;$hullComponentDamage;$targetDestroyed";
const char* const LOSSES_ALL_HEADER =
    "$killingFaction;$killingRace;$killingShipClass;$killingShipRatio;$lossFaction;$lossRace;$lossShipClass";
// In the three summary files a title line with the star system comes before the header, and both
// are repeated for each battle.
const char* const OVERVIEW_HEADER =
    "$fromFaction;$fromFactionRace;$hitFaction;$hitFactionRace;$weaponId;$weaponType;$mountType;$weaponDamage;"
    "$weaponFireTime;$weaponCoolDownTime;$fireCount;$correctFireCount;$missedCount;$hitShipClass;$hitCount;"
    "$hitRatio;$armorDamageGone;$armorDamageGoneResistance;$armorHitPointsMax;$armorHitpointsBefore;"
    "$armorWeaponDamageBefore;$armorPuncturedImpactRatio;$armorWeaponDamageAfter;$armorHitpointsAfter;"
    "$armorAbsorbed;$shieldEnergy;$shieldEnergyPimped;$shieldHitpointLoss;$hullComponentDamage";
const char* const KILLS_HEADER =
    "$faction;$factionRace;$killingShipClass;$killedFaction;$killedByFactionRace;$killedShipClass;$counter";
// Here the row belongs to the faction that lost the ship, and the killer's columns follow; in the
// kills file the row belongs to the killer.
const char* const LOSSES_HEADER =
    "$faction;$factionRace;$killedShipClass;$killedByFaction;$killedByFactionRace;$killedByShipclass;$counter";

// The order matters: read(0) is the list of single hits, read(1) to read(3) are the summaries and
// read(4) is the list of single losses.
const std::vector<std::string> FILES = {"logBattle_weapons_all.csv", "logBattle_weapons_overview.csv",
                                        "logBattle_ships_kills.csv", "logBattle_ships_losses.csv",
                                        "logBattle_ships_losses_all.csv"};

using Lines = std::vector<std::string>;

class BattleLogCsv : public BattleLogWorld {
protected:
    // Faction 1 fires three cannon shots, one missing, and hits ship 20 twice (the second destroys it) and
    // twice more with ids that are no weapon; ship 20's laser destroys ship 11 and only grazes ship 10, which
    // is lost without a killer. Faction 3 fires once and hits nothing.
    void fightFixtureBattle()
    {
        // Three shots with two valid hits give the hit ratio 2 / 3 = 0.666667. The laser hits
        // without a recorded shot, so its ratio is written as -1.
        for (int shot = 0; shot < 3; ++shot)
            log().recordShot(1, 42);
        log().recordMiss(1, 42);
        log().recordShot(3, 42);
        hit(10, 20, 42, 0.25f);
        // Gives the first hit armour figures that hit() cannot set. This has to happen before the
        // next hit, since amendLastHit replaces the newest entry. The 0.0004 shows up in the list
        // of single hits but is cleared to 0 in the overview.
        BattleHitRecord first = lastHit;
        first.armorDamageGone = 0.0004f;
        first.armorHitpointsMax = 50.0f;
        amendLastHit(first);
        // Ship 11 becomes the killer of ship 20 with 0.5, as ship 10 has done less to it.
        hit(11, 20, 42, 0.5f, true);
        hit(10, 20, 77, 0.1f); // no such component
        hit(10, 20, 44, 0.0f); // an engine
        hit(20, 11, 43, 1.0f, true, 20.0f);
        // A hit without hull damage never makes its shooter the killer, so ship 10, marked as
        // destroyed below, counts as an unattributed loss.
        hit(20, 10, 43, 0.0f, false, 20.0f);
        log().markUnit(10);
        log().writeCsvLogs();
    }
    static Lines read(size_t file) { return lines(FILES[file]); }
};

} // namespace

TEST_F(BattleLogCsv, OneBattleWritesTheFiveFilesLineByLine)
{
    struct Case {
        bool comma;
        Lines weaponsAll;
        Lines overview;
    };
    // The decimal comma replaces the point in the weapon name too, so T/Cannon.mk2 is expected as
    // T/Cannon,mk2. The hits with ids 77 and 44 appear in neither file.
    const std::vector<Case> cases = {
        {false,
         {WEAPONS_ALL_HEADER,
          "1;2;T/Cannon.mk2;bullet;turret_light;12.5;0.8;1.25;xor_frigate;human_frigate;0.0004;0;50;0;0;0;0;0;0;0;0;0;"
          "25;0.25;0;false",
          "1;2;T/Cannon.mk2;bullet;turret_light;12.5;0.8;1.25;xor_frigate;human_frigate;0;0;0;0;0;0;0;0;0;0;0;0;50;0."
          "5;0;true",
          "2;1;T/Laser;beam;turret_light;20;5;2;human_frigate;xor_frigate;0;0;0;0;0;0;0;0;0;0;0;0;100;1;0;true",
          "2;1;T/Laser;beam;turret_light;20;5;2;human_frigate;xor_frigate;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;false"},
         {"BATTLE LOG WEAPONS for battle at starsystem 5", OVERVIEW_HEADER,
          "1;humans;2;xor;T/Cannon.mk2;bullet;turret_light;12.5;0.8;1.25;3;3;1;xor_frigate;2;0.666667;0;0;50;0;0;0;0;"
          "0;0;0;0;0;0;",
          "2;xor;1;humans;T/Laser;beam;turret_light;20;5;2;0;2;0;human_frigate;2;-1;0;0;0;0;0;0;0;0;0;0;0;0;0;"}},
        {true,
         {WEAPONS_ALL_HEADER,
          "1;2;T/Cannon,mk2;bullet;turret_light;12,5;0,8;1,25;xor_frigate;human_frigate;0,0004;0;50;0;0;0;0;0;0;0;0;0;"
          "25;0,25;0;false",
          "1;2;T/Cannon,mk2;bullet;turret_light;12,5;0,8;1,25;xor_frigate;human_frigate;0;0;0;0;0;0;0;0;0;0;0;0;50;0,"
          "5;0;true",
          "2;1;T/Laser;beam;turret_light;20;5;2;human_frigate;xor_frigate;0;0;0;0;0;0;0;0;0;0;0;0;100;1;0;true",
          "2;1;T/Laser;beam;turret_light;20;5;2;human_frigate;xor_frigate;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;false"},
         {"BATTLE LOG WEAPONS for battle at starsystem 5", OVERVIEW_HEADER,
          "1;humans;2;xor;T/Cannon,mk2;bullet;turret_light;12,5;0,8;1,25;3;3;1;xor_frigate;2;0,666667;0;0;50;0;0;0;0;"
          "0;0;0;0;0;0;",
          "2;xor;1;humans;T/Laser;beam;turret_light;20;5;2;0;2;0;human_frigate;2;-1;0;0;0;0;0;0;0;0;0;0;0;0;0;"}},
    };
    // The ship files never take commas.
    const Lines kills = {"BATTLE LOG SHIP KILLS for battle at starsystem 5", KILLS_HEADER,
                         "1;humans;human_frigate;2;xor;xor_frigate;1", "2;xor;xor_frigate;1;humans;human_frigate;1"};
    // The row with empty killer columns is ship 10; it comes after the faction's losses with a
    // known killer.
    const Lines losses = {"BATTLE LOG SHIP LOSSES for battle at starsystem 5", LOSSES_HEADER,
                          "1;humans;human_frigate;2;xor;xor_frigate;1", "1;humans;human_frigate;;;;1",
                          "2;xor;xor_frigate;1;humans;human_frigate;1"};
    // One row per lost ship, in the order of the unit ids 10, 11, 20. The number after the killing
    // class is the killer's summed relative hull damage, 0 when there is no killer.
    const Lines lossesAll = {LOSSES_ALL_HEADER, "-1;unknown;unknown;0;1;humans;human_frigate;",
                             "2;xor;xor_frigate;1;1;humans;human_frigate;",
                             "1;humans;human_frigate;0.5;2;xor;xor_frigate;"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comma ? "decimal commas" : "decimal points");
        for (const std::string& file : FILES)
            clearLogFile(file);
        setSwitches(true, true, c.comma);
        // A new battle starts with an empty log; otherwise the second round would still hold the
        // hits of the first.
        battle = startBattle();
        fightFixtureBattle();
        EXPECT_EQ(c.weaponsAll, read(0));
        EXPECT_EQ(c.overview, read(1));
        EXPECT_EQ(kills, read(2));
        EXPECT_EQ(losses, read(3));
        EXPECT_EQ(lossesAll, read(4));
        // Both rounds are fought in star system 5, and a faction's battle table refuses a second
        // record for the same system and faction.
        for (int32_t id : {1, 2, 3})
            game->getFaction(id)->clearBattleStatistics(false);
    }
}

TEST_F(BattleLogCsv, BattlelogAloneWritesTheThreeSummariesAndTwoBattlesAppendTwoBlocks)
{
    setSwitches(true, false, false);
    fightFixtureBattle();
    for (int32_t id : {1, 2, 3})
        game->getFaction(id)->clearBattleStatistics(false);
    battle = startBattle(); // a second battle without any hit
    log().writeCsvLogs();

    EXPECT_TRUE(read(0).empty());
    EXPECT_TRUE(read(4).empty());
    const Lines overview = read(1);
    // Title, header and two rows make four lines, so the second battle's title is at index 4 and
    // its header at 5. Likewise the kills file has 4 + 2 lines and the losses file 5 + 2.
    ASSERT_EQ(6u, overview.size()) << "two rows in the first block, none in the second";
    EXPECT_EQ("BATTLE LOG WEAPONS for battle at starsystem 5", overview[4]);
    EXPECT_EQ(OVERVIEW_HEADER, overview[5]);
    EXPECT_EQ(6u, read(2).size());
    EXPECT_EQ(7u, read(3).size());
}

TEST_F(BattleLogCsv, WithoutTheLogSwitchNoFileIsTouchedButTheRecordsChange)
{
    const std::string folder = getLogFolder();
    // Removed rather than emptied, so that the mere existence of a file shows a write.
    for (const std::string& file : FILES)
        std::filesystem::remove(folder + file);
    // SetUp turned the battle log options on and they stay on here; this call alone makes the
    // difference.
    resetLoggingForTest();
    fightFixtureBattle();
    for (const std::string& file : FILES)
        EXPECT_FALSE(std::filesystem::exists(folder + file)) << file;
    EXPECT_EQ(1, managed(1).shipKills[CORVETTE]);
    // Ship 11 and the unattributed ship 10 both count as losses.
    EXPECT_EQ(2, own(1).shipLosses[FRIGATE]);
}

TEST_F(BattleLogCsv, AnAggregateWhoseWeaponIsGoneWritesError)
{
    clearLogFile(FILES[1]);
    BattleLogFaction& faction = entry(1);
    BattleHitRecord gone;
    gone.weaponId = 77;
    // Put straight into the table, because a hit with an unknown weapon id yields no overview row
    // when it comes through the log.
    faction.aggregates.emplace(WeaponHitAggregate::Key(2, 77, CORVETTE), WeaponHitAggregate{gone, 1});
    faction.writeWeaponsOverview();
    // The single word stands in place of the whole block, without title or header.
    EXPECT_EQ(Lines({"error"}), read(1));
}

TEST_F(BattleLogCsv, NearZeroFiguresClearExceptTheRelativeHullDamage)
{
    BattleHitRecord record;
    record.weaponDamage = -0.0005f;
    record.armorAbsorbed = 0.0005f;
    record.shieldEnergy = 0.0006f;
    record.hullDamageRel = 0.0001f;
    record.hullComponentDamage = 0.0004f;
    // The sign does not matter: -0.0005 and 0.0005 both become 0, while 0.0006 is kept. The
    // relative hull damage stays even at 0.0001.
    record.clearNearZero();
    EXPECT_EQ(0.0f, record.weaponDamage);
    EXPECT_EQ(0.0f, record.armorAbsorbed);
    EXPECT_EQ(0.0006f, record.shieldEnergy);
    EXPECT_EQ(0.0001f, record.hullDamageRel);
    EXPECT_EQ(0.0f, record.hullComponentDamage);
}
