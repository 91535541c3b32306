// The server applies a hit to a ship and writes its record; a second ship built the same way replays the
// record without authority. Both must end equal, with the record read to its last bit, and the server's
// results must be the damage model's.
#include "damage/DamageWorld.h"

#include <cctype>

#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GameData.h"

namespace {

const int BULLET = 0;
const int BEAM = 1;
const int32_t PARTICLE = 0;
const int32_t LASER = 5;
const int32_t LIGHT_TURRET = 2;
// The lowest int32 marks "not checked" because negative hit points are real results in the table,
// such as -6900 and -75.
const int32_t KEEP = std::numeric_limits<int32_t>::min();
// Armour 0 is a case of its own, so only a negative value can mean "leave it alone".
const float KEEP_ARMOR = -1.0f;

// One row holds the set-up for both ships and the results expected of the server's ship alone. The
// client's ship is not compared with the row but with the server's.
struct HitCase {
    const char* name;
    Fit fit;
    int kind;
    int32_t damageType;
    int amount;
    float armorBefore;     // KEEP_ARMOR: as built (100 of 100)
    bool immune;
    bool destroyedBefore;  // with -5 hit points
    // What the server's ship must show afterwards (KEEP / negative: not checked).
    int32_t hitpoints;
    // Negative for the fits whose shield is not looked at. It also switches off the check of
    // shieldHold, which is read only together with the energy.
    float shieldEnergy;
    float shieldHold;
    float armorAfter;
    uint32_t experience;
    int32_t level;
    bool destroyed;
    // Given only for some rows. 33 is the immune bit and the 32-bit damage. 129 adds the shield's
    // energy, hold and remainder. 130 for the empty fit is 33, two armour floats, a count of 0 and
    // the destroyed bit.
    size_t recordBits;     // 0: not checked
};

// Armour first absorbs 0.3 of what reaches it, then catches from the rest what its points allow.
// For "armour above threshold", 200 leaves 140, the armour catches its 100, and 40 come off the
// hull: 100 - 40 = 60. For "shield 100 by 150", 50 pass the shield, 35 are left after absorption,
// and the armour ends at 65. Experience is half the damage, 150 giving 75, counted before shield
// and armour reduce it.
const HitCase CASES[] = {
    // name                  fit            kind    type      amount armour      imm    dead   hp    energy hold armour exp lvl dead  bits
    {"immune faction",       Fit::Plain,    BULLET, PARTICLE, 500,   KEEP_ARMOR, true,  false, 100,  -1,    -1,  100,   0,  1,  false, 1},
    {"beam below ten",       Fit::Plain,    BEAM,   PARTICLE, 9,     KEEP_ARMOR, false, false, 100,  -1,    -1,  100,   0,  1,  false, 33},
    {"shield 100 by 150",    Fit::Shielded, BULLET, PARTICLE, 150,   KEEP_ARMOR, false, false, 100,  0,     5,   65,    75, 2,  false, 0},
    {"shield 100 by 100",    Fit::Shielded, BULLET, PARTICLE, 100,   KEEP_ARMOR, false, false, 100,  0,     0,   100,   50, 2,  false, 129},
    {"type factor 0.5",      Fit::Shielded, BULLET, LASER,    150,   KEEP_ARMOR, false, false, 100,  25,    0,   100,   75, 2,  false, 129},
    {"armour above threshold", Fit::Plain,  BULLET, PARTICLE, 200,   KEEP_ARMOR, false, false, 60,   -1,    -1,  0,     100, 2, false, 0},
    {"armour below threshold", Fit::Plain,  BULLET, PARTICLE, 100,   40,         false, false, KEEP, -1,    -1,  -1,    50, 2,  false, 0},
    {"armour ratio zero",    Fit::Plain,    BULLET, PARTICLE, 100,   0,          false, false, 30,   -1,    -1,  0,     50, 2,  false, 0},
    {"no instances",         Fit::Empty,    BULLET, PARTICLE, 100,   0,          false, false, 30,   -1,    -1,  0,     50, 2,  false, 130},
    {"killing hit",          Fit::Plain,    BULLET, PARTICLE, 10000, 0,          false, false, -6900, -1,   -1,  0,     5000, 2, true, 0},
    {"already destroyed",    Fit::Plain,    BULLET, PARTICLE, 100,   0,          false, true,  -75,  -1,    -1,  0,     50, 1,  true, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HitCase& hitCase, std::ostream* out) { *out << hitCase.name; }

class HitMirrorTest : public DamageWorld, public ::testing::WithParamInterface<HitCase> {
protected:
    // Has to run on both ships with the same case, since the final comparison only means something
    // if they began equal.
    void prepare(Spaceship& target, const HitCase& hitCase)
    {
        if (hitCase.armorBefore != KEEP_ARMOR)
            target.armor->current = hitCase.armorBefore;
        // A destroyed ship still loses hit points: -5 less the 70 that pass empty armour gives the
        // -75 of the last row. Its level stays 1, though the same experience lifts a living ship
        // to 2.
        if (hitCase.destroyedBefore) {
            target.destroyed = true;
            target.hitpoints = -5;
        }
    }
};

// The order matters: the server's hit fills the stream, the immunity data is taken away, and only
// then does the client replay from that same stream. Whatever the client ends up with must
// therefore have come through the record.
TEST_P(HitMirrorTest, ReplayEndsEqualAndReadsTheWholeRecord)
{
    const HitCase& hitCase = GetParam();
    GameData match;
    FactionDefinition definition;
    definition.id = 0;
    Faction* faction = match.createFaction(definition, true);
    ASSERT_NE(faction, nullptr);
    faction->invulnerable = hitCase.immune;
    // Set through the class and not on one ship, while the match is local to this test. The reset
    // to nullptr further down also keeps the pointer from outliving the match.
    Spaceship::setImmunityGameData(&match);

    auto server = ship(hitCase.fit);
    auto client = ship(hitCase.fit);
    prepare(*server, hitCase);
    prepare(*client, hitCase);
    const WeaponComponent& with = weapon(hitCase.kind, hitCase.damageType, LIGHT_TURRET, hitCase.amount);

    BitStream stream;
    BattleHitRecord record;
    hit(*server, with, true, stream, &record);
    EXPECT_TRUE(server->getLastHitReadOk());
    // The client learns immunity only from the record.
    Spaceship::setImmunityGameData(nullptr);
    hit(*client, with, false, stream);

    EXPECT_TRUE(client->getLastHitReadOk());
    // Leftover bits would mean that the server wrote a field the client's path does not read, even
    // if both ships happen to look equal.
    EXPECT_EQ(stream.getNumberOfUnreadBits(), 0u);
    expectSame(*server, *client);

    if (hitCase.recordBits) {
        EXPECT_EQ(stream.getNumberOfBitsUsed(), hitCase.recordBits);
    }
    if (hitCase.hitpoints != KEEP) {
        EXPECT_EQ(server->hitpoints, hitCase.hitpoints);
    }
    if (hitCase.shieldEnergy >= 0) {
        // An ASSERT, because the next lines dereference the shield.
        ASSERT_NE(server->getShield(), nullptr);
        EXPECT_FLOAT_EQ(server->getShield()->energy, hitCase.shieldEnergy);
        EXPECT_FLOAT_EQ(server->getShield()->hold, hitCase.shieldHold);
    }
    if (hitCase.armorAfter >= 0) {
        EXPECT_FLOAT_EQ(server->armor->current, hitCase.armorAfter);
    }
    EXPECT_EQ(server->experience, hitCase.experience);
    EXPECT_EQ(server->level, hitCase.level);
    EXPECT_EQ(server->destroyed, hitCase.destroyed);
    // The record flags the hit that destroys the ship, not the state afterwards. The "already
    // destroyed" row ends destroyed but expects false here.
    EXPECT_EQ(record.targetDestroyed, hitCase.destroyed && !hitCase.destroyedBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitMirrorTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<HitCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "type factor 0.5" becomes "type_factor_0_5". Two case
                             // names that differ only in punctuation would collide.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

using HitRulesTest = DamageWorld;

TEST_F(HitRulesTest, ArmourBelowItsThresholdCatchesOnlyPartOfTheRest)
{
    // 100 arrives, 30 absorbed, 70 rest; at 40 of 100 points (ratio 0.4 below 0.5) a random share up to 0.8
    // of the rest is caught.
    auto target = ship(Fit::Plain);
    target->armor->current = 40.0f;
    BitStream stream;
    BattleHitRecord record;
    hit(*target, weapon(BULLET, PARTICLE, LIGHT_TURRET, 100), true, stream, &record);
    EXPECT_FLOAT_EQ(record.armorAbsorbed, 0.3f);
    EXPECT_FLOAT_EQ(record.armorDamageGone, 30.0f);
    // At most 0.8 of the 70 is caught, so at least 14 must come through. The 0.01 allows for float
    // rounding.
    EXPECT_GT(record.armorWeaponDamageAfter, 70.0f * 0.2f - 0.01f);
    EXPECT_LE(record.armorWeaponDamageAfter, 70.0f);
    // The hull loses whole points: the fraction of the damage passed on is dropped.
    EXPECT_EQ(target->hitpoints, 100 - static_cast<int32_t>(record.armorWeaponDamageAfter));
    // Without resistance the armour loses exactly what it caught, which is the 70 less what came
    // through.
    EXPECT_FLOAT_EQ(record.armorHitpointsAfter, 40.0f - (70.0f - record.armorWeaponDamageAfter));
    EXPECT_EQ(record.armorPuncturedImpactRatio, 0.0f) << "a light mount leaves the puncture ratio alone";
}

TEST_F(HitRulesTest, ResistanceLowersTheArmoursLossAndTheDamageTypeBonusRaisesHullAndSubsystemDamage)
{
    // Plasma: hull factor 1.5, subsystem factor 2. Armour resistance 1 halves the armour's loss.
    auto target = ship(Fit::Plain);
    // The loss is divided by 1 + resistance, here 70 / 2 = 35. The resistance must be for the
    // weapon's own type, 6.
    target->armor->raiseResistance(6, 1.0f);
    BitStream stream;
    BattleHitRecord record;
    hit(*target, weapon(BULLET, 6, LIGHT_TURRET, 100), true, stream, &record);
    EXPECT_FLOAT_EQ(target->armor->current, 65.0f); // caught 70, loss 35
    EXPECT_EQ(target->hitpoints, 100);

    // Empty armour: 70 pass, 105 off the hull, subsystem fraction 1.4 limited to 1: n = 3 hits of 23.
    target->armor->current = 0.0f;
    // With 1000 points each, no instance can run out even if all three hits land on the same one,
    // so the sum below shows the full damage.
    for (const auto& entry : target->getInstances())
        entry.second->maxHitpoints = entry.second->hitpoints = 1000;
    hit(*target, weapon(BULLET, 6, LIGHT_TURRET, 100), true, stream, &record);
    // The first hit left the hull at 100, and 70 * 1.5 = 105 takes it to -5.
    EXPECT_EQ(target->hitpoints, -5);
    EXPECT_FLOAT_EQ(record.hullDamage, 105.0f);
    EXPECT_FLOAT_EQ(record.hullDamageRel, 1.5f);
    // Summed over the whole ship, so the check does not depend on which instances were struck.
    int32_t taken = 0;
    for (const auto& entry : target->getInstances())
        taken += entry.second->maxHitpoints - entry.second->hitpoints;
    EXPECT_EQ(taken, 3 * 23);
    EXPECT_TRUE(target->destroyed);
}

TEST_F(HitRulesTest, AShieldThatCollapsesRestartsItsHoldAndThenRecharges)
{
    auto target = ship(Fit::Shielded);
    ShipShield& shield = *target->getShield();
    EXPECT_EQ(shield.capacity, 100);
    EXPECT_EQ(shield.reloadRate, 10);
    EXPECT_FLOAT_EQ(shield.reloadDelay, 5.0f);
    BitStream stream;
    hit(*target, weapon(BULLET, PARTICLE, LIGHT_TURRET, 150), true, stream);
    EXPECT_FLOAT_EQ(shield.hold, 5.0f);
    // The hold falls from 5 to 1, and while any of it is left no energy comes back.
    shield.update(4.0f);
    EXPECT_FLOAT_EQ(shield.energy, 0.0f);
    shield.update(2.0f); // the hold ends; this step does not recharge yet
    EXPECT_FLOAT_EQ(shield.hold, 0.0f);
    // Two seconds at a reload rate of 10 give 20.
    shield.update(2.0f);
    EXPECT_FLOAT_EQ(shield.energy, 20.0f);
    // 100 seconds would add 1000; the energy stops at the capacity.
    shield.update(100.0f);
    EXPECT_FLOAT_EQ(shield.energy, 100.0f);
}

TEST_F(HitRulesTest, AShieldGeneratorGivesEnergyAndReloadByItsCondition)
{
    auto target = ship(Fit::Shielded);
    ShipComponentInstance* generator = target->getShield()->generators.at(0);
    generator->hitpoints = generator->maxHitpoints / 2;
    // The test writes to the instance directly, so capacity and reload rate have to be derived
    // anew by hand. Half condition turns 100 and 10 into 50 and 5.
    target->getShield()->recompute();
    EXPECT_EQ(target->getShield()->capacity, 50);
    EXPECT_EQ(target->getShield()->reloadRate, 5);
    // No maximum would make the condition a division by zero; it has to count as 0.
    generator->maxHitpoints = 0;
    target->getShield()->recompute();
    EXPECT_EQ(target->getShield()->capacity, 0);
    EXPECT_EQ(target->getShield()->reloadRate, 0);
    // With capacity 0 the ratio must be a plain 0 and not the NaN of 0 / 0.
    EXPECT_EQ(target->getShield()->getRatio(), 0.0f);
}

TEST_F(HitRulesTest, HugeDamageSaturatesHitPointsAndExperience)
{
    auto server = ship(Fit::Plain);
    auto client = ship(Fit::Plain);
    for (Spaceship* target : {server.get(), client.get()}) {
        // Empty armour catches nothing, so 0.7 of the largest int, about 1.5 billion, reaches the
        // hull. From -2 billion that passes the lowest int32, and half the damage passes the
        // experience's maximum from 5 below it. Plain integer arithmetic would overflow or wrap at
        // both places.
        target->armor->current = 0.0f;
        target->hitpoints = -2000000000;
        target->destroyed = true;
        target->experience = std::numeric_limits<uint32_t>::max() - 5;
    }
    BitStream stream;
    hit(*server, weapon(BULLET, PARTICLE, LIGHT_TURRET, std::numeric_limits<int>::max()), true, stream);
    hit(*client, gun, false, stream);
    EXPECT_EQ(server->hitpoints, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(server->experience, std::numeric_limits<uint32_t>::max());
    EXPECT_TRUE(client->getLastHitReadOk());
    expectSame(*server, *client);
}

TEST_F(HitRulesTest, NegativeDamageCountsAsNone)
{
    auto target = ship(Fit::Plain);
    BitStream stream;
    hit(*target, weapon(BULLET, PARTICLE, LIGHT_TURRET, -500), true, stream);
    EXPECT_EQ(target->hitpoints, 100);
    EXPECT_EQ(target->experience, 0u);
    // Immune bit and damage only: with no damage left the record ends there, as for the beam below
    // ten.
    EXPECT_EQ(stream.getNumberOfBitsUsed(), 33u);
}

} // namespace
