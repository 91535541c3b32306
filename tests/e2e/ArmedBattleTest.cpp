// Battles of the shipped warships on the server's physics: two fleets of each faction's own armed design face
// each other within reach of their weapons and fight by themselves (no orders: the weapons pick their targets).
// Their shots hit, the hits take strength from the side hit, and ships are lost; four factions at once fight
// round the ring, with bullets and with beams. Ships ordered at a planet fight the ships around it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "E2eMatchTest.h"
#include "e2e/support/ArmedBattle.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "ships/BattleRecord.h"
#include "ships/BulletDatas.h"
#include "ships/Spaceship.h"
#include "gamedata/UnitCommandType.h"
#include "statistics/BattleHitRecord.h"
#include "statistics/BattleLogData.h"

namespace {

constexpr float TICK = 0.05f;

class ArmedBattleTest : public E2eMatchTest {};

struct Case {
    int factions;
    int shipsEach;
    float seconds;
    bool beams; // every second ship with beams for its bullet weapons
};

TEST_F(ArmedBattleTest, ShippedWarshipsHitEachOtherAndTakeStrength)
{
    for (const Case& c : {Case{2, 1, 30.0f, false}, Case{4, 3, 30.0f, false}, Case{4, 2, 30.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.factions) + " factions, " + std::to_string(c.shipsEach) + " ships each" +
                     (c.beams ? ", beams" : ""));
        ArmedBattle battle;
        if (c.beams)
            battle.withBeams();
        ASSERT_TRUE(battle.build(c.factions, c.shipsEach)) << battle.error();
        std::map<int32_t, double> before;
        for (const auto& entry : battle.match()->getFactions())
            before[entry.first] = battle.strengthOf(entry.first);
        const size_t ships = battle.shipsLeft();
        ASSERT_EQ(ships, static_cast<size_t>(c.factions * c.shipsEach));
        for (float t = 0.0f; t < c.seconds; t += TICK)
            battle.step(TICK);
        std::map<int32_t, int> hitsOn;
        std::map<int32_t, int> hitsBy;
        for (const BattleHitRecord& hit : battle.record()->log->hits) {
            ++hitsOn[hit.toFactionId];
            ++hitsBy[hit.fromFactionId];
            EXPECT_NE(hit.fromFactionId, hit.toFactionId) << "a faction hit its own";
        }
        std::cout << "  " << c.factions << "x" << c.shipsEach << ": " << battle.shots() << " shots, "
                  << battle.hits() << " hits, " << battle.shipsLeft() << " of " << ships << " ships left\n";
        EXPECT_GT(battle.shots(), 0u) << "the weapons fired";
        if (c.beams)
            EXPECT_FALSE(battle.physics()->beams.empty()) << "beams in flight";
        EXPECT_GT(battle.hits(), battle.shots() / 2) << "most shots hit";
        // The weapons all take the first enemy in id order that they reach: not every fleet is shot at.
        EXPECT_GE(hitsOn.size(), 2u) << "two fleets at least were hit";
        for (const auto& entry : battle.match()->getFactions()) {
            const int32_t faction = entry.first;
            SCOPED_TRACE("faction " + std::to_string(faction));
            EXPECT_GT(hitsBy[faction], 0) << "its shots hit";
            if (hitsOn[faction] > 0)
                EXPECT_LT(battle.strengthOf(faction), before[faction]) << "the hits took its strength";
        }
    }
}

// Close enough, a duel ends with a ship lost: the hits do the damage their record says, to the end.
TEST_F(ArmedBattleTest, AWarshipDuelEndsWithAShipLost)
{
    ArmedBattle battle;
    ASSERT_TRUE(battle.build(2, 1, 0.3f)) << battle.error();
    float t = 0.0f;
    while (t < 600.0f && battle.shipsLeft() == 2 && !battle.physics()->finished) {
        battle.step(TICK);
        t += TICK;
    }
    std::cout << "  duel: " << battle.shots() << " shots, " << battle.hits() << " hits in " << t << " s\n";
    EXPECT_LT(battle.shipsLeft(), 2u) << "after " << t << " s, " << battle.hits() << " hits";
}

// The computer opponents' attack plans order their ships at an enemy's planet. A planet has no body in the
// battle's world for a shot to strike: the ships' weapons fight the enemy ships around it instead.
TEST_F(ArmedBattleTest, ShipsOrderedAtAnEnemyPlanetHitTheShipsAroundIt)
{
    ArmedBattle battle;
    ASSERT_TRUE(battle.build(2, 2, 0.5f, 1)) << battle.error();
    GameData& match = *battle.match();
    const int32_t planet = match.getFaction(1)->homePlanetID;
    for (const auto& entry : battle.physics()->units)
        if (auto* ship = dynamic_cast<Spaceship*>(entry.second); ship && ship->factionID == 0)
            ship->setCommand(UNITCOMMAND_ATTACK, planet, Ogre::Vector3::ZERO, -1);
    const double before = battle.strengthOf(1);
    for (float t = 0.0f; t < 30.0f; t += TICK)
        battle.step(TICK);
    int hitsByAttacker = 0;
    for (const BattleHitRecord& hit : battle.record()->log->hits)
        hitsByAttacker += hit.fromFactionId == 0 ? 1 : 0;
    int shotsByAttacker = 0;
    for (const auto& shot : battle.record()->log->shots)
        shotsByAttacker += shot.first == 0 ? 1 : 0;
    std::cout << "  ordered at a planet: " << shotsByAttacker << " shots, " << hitsByAttacker << " hits\n";
    EXPECT_GT(shotsByAttacker, 0);
    EXPECT_GE(hitsByAttacker * 10, shotsByAttacker * 9) << "nine shots in ten at least hit the defenders";
    EXPECT_LT(battle.strengthOf(1), before);
}

} // namespace
