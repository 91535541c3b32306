// A client replaying hit records it cannot trust: short streams, non-finite values, counts out of bounds and
// unknown instance numbers end the hit safely, say so, and apply nothing past the fault. Also the armour's
// network form.
#include "damage/DamageWorld.h"

#include <cmath>
#include <functional>

#include "ships/ShipArmor.h"

namespace {

const float NOT_A_NUMBER = std::nanf("");

// The instance hit points by number.
std::map<int32_t, int32_t> instancePoints(const Spaceship& target)
{
    // Holds copies of the values and not the instances, so a snapshot taken before a hit stays as
    // it was and two of them can be compared as maps.
    std::map<int32_t, int32_t> points;
    for (const auto& entry : target.getInstances())
        points[entry.first] = entry.second->hitpoints;
    return points;
}

// The first bits of a stream as a stream of their own.
BitStream cut(BitStream& source, size_t bits)
{
    BitStream part;
    // Rewinds the source, so each call copies from its first bit wherever the last reader stopped.
    // The source's read position is moved by this; callers must not ask for more bits than were
    // written.
    source.setReadOffset(0);
    for (size_t index = 0; index < bits; ++index) {
        bool bit = false;
        source.readBit(bit);
        part.writeBit(bit);
    }
    return part;
}

using HitRecordInputTest = DamageWorld;

// Replays every proper prefix of one record, so a cut falls inside and between all its fields.
// Each round needs a new client, because a cut replay may already have applied the fields before
// the cut.
TEST_F(HitRecordInputTest, ATruncatedRecordIsRefusedAndAppliesNothingAfterTheCut)
{
    // A killing hit through the shield: immune, damage, shield, armour, n, numbers, destroyed, rates.
    auto server = ship(Fit::Shielded);
    // With the armour empty, 9900 pass the shield and 6930 reach the hull, enough to destroy the
    // ship. Only then does the record end with the rotation rates.
    server->armor->current = 0.0f;
    BitStream full;
    const WeaponComponent& with = weapon(0, 0, 2, 10000);
    hit(*server, with, true, full);
    ASSERT_TRUE(server->destroyed);
    const size_t length = full.getNumberOfBitsUsed();

    for (size_t bits = 0; bits < length; ++bits) {
        SCOPED_TRACE("record cut after " + std::to_string(bits) + " of " + std::to_string(length) + " bits");
        auto client = ship(Fit::Shielded);
        client->armor->current = 0.0f;
        const std::map<int32_t, int32_t> pointsBefore = instancePoints(*client);
        BitStream part = cut(full, bits);
        EXPECT_EQ(hit(*client, with, false, part), 0);
        EXPECT_FALSE(client->getLastHitReadOk());
        // Holds even when the destroyed bit itself was read and the cut lies in the rates after
        // it: the ship is destroyed only once all three are there.
        EXPECT_FALSE(client->destroyed);
        EXPECT_EQ(client->rotation, Ogre::Vector3::ZERO);
        // 33 is the immune bit and the 32-bit damage. From there on experience may already have
        // been given, so it is not checked.
        if (bits < 33) { // before the damage was read: nothing at all
            EXPECT_EQ(client->experience, 0u);
        }
        // 129 is those 33 bits and three shield values of 32.
        if (bits < 129) { // before the shield's three values: shield and hull as built
            EXPECT_FLOAT_EQ(client->getShield()->energy, 100.0f);
            EXPECT_EQ(client->hitpoints, 100);
        }
        // The subsystem count is checked against the bits left, so no subsystem hit is applied partly.
        const std::map<int32_t, int32_t> pointsAfter = instancePoints(*client);
        // The last 97 bits are the destroyed bit and three 32-bit rates, so length - 97 is where
        // the last instance number ends.
        if (pointsAfter != pointsBefore) {
            EXPECT_GE(bits, length - 97) << "subsystem hits only once all their numbers were there";
        }
    }
}

// A record written by hand, for the plain ship (no shield): immune 0, damage, armour current and remainder,
// then whatever the case adds.
struct Forged {
    const char* name;
    int32_t damage;
    float armorCurrent;
    float remainder;
    // Writes what follows the remainder. An empty function ends the stream there.
    std::function<void(BitStream&)> rest;
    // Not the same as "nothing odd in the record": an unknown instance number is skipped and the
    // read still succeeds.
    bool readOk;
    int32_t hitpoints;      // after the replay
    // False in all the cases, as none of them may touch an instance.
    bool instancesChanged;
};

// The parameter is an index into the table in forged().
class ForgedRecordTest : public DamageWorld, public ::testing::WithParamInterface<int> {};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The index is not checked.
const Forged& forged(int index)
{
    static const Forged cases[] = {
        {"non-finite damage never reached: NaN armour", 100, NOT_A_NUMBER, 70.0f, [](BitStream&) {}, false, 100, false},
        {"infinite remainder", 100, 0.0f, INFINITY, [](BitStream&) {}, false, 100, false},
        {"huge subsystem count", 100, 0.0f, 70.0f, [](BitStream& s) { s.writeInt32(1000000); }, false, 30, false},
        {"count above instances + 1", 100, 0.0f, 70.0f,
         [](BitStream& s) {
             // All four numbers and the destroyed bit are present, so the stream is long enough
             // and only the limit of instances + 1 can refuse the count.
             s.writeInt32(4);
             for (int i = 0; i < 4; ++i)
                 s.writeInt32(0);
             s.writeBit(false);
         },
         false, 30, false},
        {"negative count", 100, 0.0f, 70.0f, [](BitStream& s) { s.writeInt32(-1); s.writeBit(false); }, false, 30, false},
        {"unknown instance number", 100, 0.0f, 70.0f,
         [](BitStream& s) {
             s.writeInt32(1);
             s.writeInt32(999);
             s.writeBit(false);
         },
         true, 30, false},
        {"NaN rotation rate", 100, 0.0f, 70.0f,
         [](BitStream& s) {
             // No subsystem hits, destroyed set, and a NaN as the middle rate. The hull has
             // already lost its 70 by then, but the ship must be neither destroyed nor set
             // turning.
             s.writeInt32(0);
             s.writeBit(true);
             s.writeFloat(1.0f);
             s.writeFloat(NOT_A_NUMBER);
             s.writeFloat(2.0f);
         },
         false, 30, false},
        {"negative remainder passes nothing", 100, 50.0f, -70.0f, [](BitStream&) {}, true, 100, false},
    };
    return cases[index];
}

TEST_P(ForgedRecordTest, IsReadSafely)
{
    const Forged& record = forged(GetParam());
    SCOPED_TRACE(record.name);
    auto client = ship(Fit::Plain);
    const std::map<int32_t, int32_t> pointsBefore = instancePoints(*client);
    BitStream stream;
    // Field order is the format: immune, damage, armour current, remainder. A shielded ship would
    // expect its three shield values before the armour's.
    stream.writeBit(false);
    stream.writeInt32(record.damage);
    stream.writeFloat(record.armorCurrent);
    stream.writeFloat(record.remainder);
    record.rest(stream);

    // The weapon's own amount is 0, so any damage seen below can only come from the record.
    hit(*client, weapon(0, 0, 2, 0), false, stream);
    EXPECT_EQ(client->getLastHitReadOk(), record.readOk);
    EXPECT_EQ(client->hitpoints, record.hitpoints);
    EXPECT_EQ(instancePoints(*client) != pointsBefore, record.instancesChanged);
    EXPECT_FALSE(client->destroyed);
    // A NaN or infinity from the stream must not be stored, as it would spread into every later
    // armour calculation.
    EXPECT_TRUE(std::isfinite(client->armor->current));
    EXPECT_EQ(client->rotation, Ogre::Vector3::ZERO);
}

// The end of the range is exclusive and must equal the number of cases in forged(); a case added
// there is not run until it is raised.
INSTANTIATE_TEST_SUITE_P(Records, ForgedRecordTest, ::testing::Range(0, 8));

TEST_F(HitRecordInputTest, ANonFiniteShieldValueLeavesTheShieldAsItWas)
{
    auto client = ship(Fit::Shielded);
    BitStream stream;
    stream.writeBit(false);
    stream.writeInt32(150);
    // Energy, hold and remainder, the last an integer, unlike the armour's float remainder. Hold
    // and remainder are valid here, yet nothing of the three may be applied once the energy is
    // refused.
    stream.writeFloat(NOT_A_NUMBER);
    stream.writeFloat(5.0f);
    stream.writeInt32(50);
    hit(*client, weapon(0, 0, 2, 0), false, stream);
    EXPECT_FALSE(client->getLastHitReadOk());
    EXPECT_FLOAT_EQ(client->getShield()->energy, 100.0f);
    EXPECT_FLOAT_EQ(client->getShield()->hold, 0.0f);
    EXPECT_FLOAT_EQ(client->armor->current, 100.0f);
    EXPECT_EQ(client->experience, 75u) << "the damage was read before the fault";
}

TEST_F(HitRecordInputTest, AnEmptyStreamIsAnIgnoredHit)
{
    auto client = ship(Fit::Plain);
    BitStream empty;
    // Not even the immune bit can be read, so the hit returns 0 before any experience is given.
    EXPECT_EQ(hit(*client, weapon(0, 0, 2, 0), false, empty), 0);
    EXPECT_FALSE(client->getLastHitReadOk());
    EXPECT_EQ(client->hitpoints, 100);
    EXPECT_EQ(client->experience, 0u);
}

// ---- the armour's network form ----

using ArmorFormTest = DamageWorld;

TEST_F(ArmorFormTest, RoundTripKeepsEveryValueAndEndsWhereItBegan)
{
    auto owner = ship(Fit::Plain);
    ShipArmor armor(nullptr, owner->getLayout());
    armor.current = 42.5f;
    armor.hitpointsFactor = 0.25f;
    armor.massFactor = 0.5f;
    armor.absorbBonus = 0.125f;
    armor.raiseResistance(5, 0.3f);
    armor.raiseResistance(0, 0.1f);
    armor.raiseResistance(5, 0.2f); // keeps the larger
    BitStream stream;
    armor.writeToBitStream(stream);
    // Five floats, then for each resistance a continue bit, the type and the value, then a closing
    // 0 bit: 160 + 130 + 1 = 291.
    EXPECT_EQ(stream.getNumberOfBitsUsed(), 5u * 32 + 2 * (1 + 32 + 32) + 1);

    ShipArmor read(stream, owner->getLayout());
    ASSERT_TRUE(read.wasReadOk());
    EXPECT_EQ(stream.getNumberOfUnreadBits(), 0u);
    EXPECT_EQ(read.maximum, armor.maximum);
    // Compared exactly, since the floats travel as their 32 bits and are not rounded.
    EXPECT_EQ(read.current, 42.5f);
    EXPECT_EQ(read.hitpointsFactor, 0.25f);
    EXPECT_EQ(read.massFactor, 0.5f);
    EXPECT_EQ(read.absorbBonus, 0.125f);
    EXPECT_EQ(read.resistances, (std::map<int32_t, float>{{0, 0.1f}, {5, 0.3f}}));
    EXPECT_FLOAT_EQ(read.lightThreshold, 0.5f) << "thresholds come from the globals";
    EXPECT_FLOAT_EQ(read.heavyThreshold, 0.8f);
}

TEST_F(ArmorFormTest, RefusesTypesOutsideZeroToSixNonFiniteValuesAndShortStreams)
{
    auto owner = ship(Fit::Plain);
    // Builds a form with one resistance by hand: maximum 100, the given current, three factors of
    // 0, the entry and the closing bit. Each test below changes one value of it.
    const auto form = [](int32_t type, float value, float current) {
        BitStream stream;
        for (float field : {100.0f, current, 0.0f, 0.0f, 0.0f})
            stream.writeFloat(field);
        stream.writeBit(true);
        stream.writeInt32(type);
        stream.writeFloat(value);
        stream.writeBit(false);
        return stream;
    };
    // Type 6 is the highest one allowed. That this form is accepted shows the refusals below come
    // from the changed value and not from the layout.
    BitStream good = form(6, 0.5f, 10.0f);
    EXPECT_TRUE(ShipArmor(good, owner->getLayout()).wasReadOk());
    for (int32_t type : {-1, 7, 1 << 30}) {
        BitStream bad = form(type, 0.5f, 10.0f);
        EXPECT_FALSE(ShipArmor(bad, owner->getLayout()).wasReadOk()) << type;
    }
    BitStream nanValue = form(1, NOT_A_NUMBER, 10.0f);
    EXPECT_FALSE(ShipArmor(nanValue, owner->getLayout()).wasReadOk());
    BitStream nanCurrent = form(1, 0.5f, INFINITY);
    EXPECT_FALSE(ShipArmor(nanCurrent, owner->getLayout()).wasReadOk());

    BitStream whole = form(3, 0.5f, 10.0f);
    // Runs up to the form that lacks only its closing bit, which must be refused too.
    for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); ++bits) {
        BitStream part = cut(whole, bits);
        ShipArmor armor(nullptr, owner->getLayout());
        EXPECT_FALSE(armor.readFromBitStream(part)) << bits;
        // The form carries a current of 10, so 100 shows that nothing was stored before the whole
        // form had been read.
        EXPECT_FLOAT_EQ(armor.current, 100.0f) << "a refused form leaves the armour as it was";
    }
}

TEST_F(ArmorFormTest, NoMaximumMeansRatioZeroAndAnAbsorptionAboveOneStopsTheHit)
{
    auto target = ship(Fit::Plain);
    // Current over maximum would be 0 / 0 here, and a NaN ratio would fail every threshold
    // comparison.
    target->armor->maximum = 0.0f;
    target->armor->current = 0.0f;
    BitStream stream;
    BattleHitRecord record;
    // ratio 0 below the light threshold: nothing caught, the 70 left after absorption reach the hull.
    EXPECT_EQ(target->armor->absorb(100, 0, 2, true, stream, &record), 70);
    EXPECT_TRUE(std::isfinite(record.armorWeaponDamageAfter));

    // The bonus adds to the basic 0.3. 100 * (1 - 2.3) would be -130, which has to be limited to
    // 0.
    target->armor->absorbBonus = 2.0f; // absorption 2.3
    target->armor->current = 10.0f;
    EXPECT_EQ(target->armor->absorb(100, 0, 2, true, stream, &record), 0);
    // Taking a rest of -130 off the armour would raise it from 10 to 140.
    EXPECT_FLOAT_EQ(target->armor->current, 10.0f) << "no negative rest adds armour";
}

} // namespace
