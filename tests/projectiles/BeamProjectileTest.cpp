// Beams: creation from a weapon instance, the fire time, the network form's bytes and the client's binding
// of the weapon instance.
#include <limits>
#include <memory>

#include "gamedata/GameData.h"
#include "motion/ShipWorld.h"
#include "ships/BeamProjectile.h"
#include "ships/ProjectileVisual.h"
#include "ships/WeaponInstance.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {

// Follows a beam from its creation out of a weapon instance through its updates to its network
// form. The fixture gives the laser a known fire time and range and builds ships that carry it,
// and a beam takes both values when it is constructed. For the network tests one beam writes
// itself to a bit stream and another reads it, looking up the weapon in the client's game data by
// shooter id and weapon index. The visual used here counts the requests to end it, so a test can
// see that a beam's death reaches its visual.
class CountingVisual : public ProjectileVisual {
public:
    void kill(bool value) override { kills += value ? 1 : 0; }
    void createImpactEffect(const Ogre::Vector3&) override {}
    int kills = 0;
};

class BeamTest : public ShipWorld {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that it cannot replace the values set after it. The tests
        // count on 0.25 and 300.
        ShipWorld::SetUp();
        laser->fireTime = 0.25f;
        laser->range = 300.0f;
    }

    // A ship carrying the laser on mount 0 (and its symmetry copy) and an engine; placed and turned.
    std::unique_ptr<Spaceship> armedShip()
    {
        auto ship = shipOf(layoutWith({laser, engine}));
        ship->position = Ogre::Vector3(100, 0, 0);
        return ship;
    }

    // The instances are of mixed kinds, so the cast picks out the weapons. The result is null when
    // the ship has none, which callers check before use.
    static WeaponInstance* firstWeapon(const Spaceship& ship)
    {
        for (const auto& entry : ship.instances)
            if (auto* weapon = dynamic_cast<WeaponInstance*>(entry.second))
                return weapon;
        return nullptr;
    }

    // Returns the key of the instance, not the instance, because the binding test sends it as a
    // weapon index. The result is -1 when every instance is a weapon.
    static int32_t firstNonWeapon(const Spaceship& ship)
    {
        for (const auto& entry : ship.instances)
            if (!dynamic_cast<WeaponInstance*>(entry.second))
                return entry.first;
        return -1;
    }
};

} // namespace

TEST_F(BeamTest, ANewBeamReachesFromTheMuzzleByTheRangeAndTakesTheFireTime)
{
    auto ship = armedShip();
    WeaponInstance* weapon = firstWeapon(*ship);
    ASSERT_NE(weapon, nullptr);
    // Peeking does not draw an id, so the beam built next must get this one and move the counter
    // on by exactly one.
    const int32_t before = BeamProjectile::peekNextId();
    BeamProjectile beam(weapon, 55);
    EXPECT_EQ(beam.id, before);
    EXPECT_EQ(BeamProjectile::peekNextId(), before + 1);
    EXPECT_EQ(beam.weaponInstance, weapon);
    EXPECT_EQ(beam.targetId, 55);
    EXPECT_EQ(beam.shooterId, ship->id);
    EXPECT_TRUE(beam.updated);
    EXPECT_FALSE(beam.isDead());
    EXPECT_FLOAT_EQ(beam.timeLeft, 0.25f);
    EXPECT_FLOAT_EQ(beam.range, 300.0f);
    // The expected far end is worked out from the weapon's own world position and direction, so
    // the test holds wherever the mount sits on the ship.
    const Ogre::Vector3 far = weapon->getWorldPosition() + weapon->getWorldDirection() * 300.0f;
    EXPECT_TRUE(beam.targetPoint.positionEquals(far));
    EXPECT_EQ(beam.endPoint, beam.targetPoint);

    // The far end follows the weapon while the beam lives.
    ship->position += Ogre::Vector3(0, 50, 0);
    // The step uses 0.1 of the 0.25 seconds, so the beam lives on and its target point must shift
    // by the same 50 as the ship.
    beam.update(0.1f);
    EXPECT_FALSE(beam.isDead());
    EXPECT_TRUE(beam.targetPoint.positionEquals(far + Ogre::Vector3(0, 50, 0)));
}

TEST_F(BeamTest, TheFireTimeRunsOutBelowZero)
{
    auto ship = armedShip();
    WeaponInstance* weapon = firstWeapon(*ship);
    ASSERT_NE(weapon, nullptr);
    // A beam dies when its time falls below zero, not when it reaches it. In steps of 0.1, a time
    // of 0.25 goes to 0.15, 0.05 and -0.05, which makes two updates survived. A time of 0.1
    // reaches exactly 0 and survives one, and 0.0 survives none.
    const struct {
        float fireTime;
        int updatesAlive;
    } cases[] = {{0.0f, 0}, {0.1f, 1}, {0.25f, 2}};
    for (const auto& c : cases) {
        // The fire time must be changed before the beam is built, because the beam copies it into
        // its time left.
        laser->fireTime = c.fireTime;
        BeamProjectile beam(weapon, -1);
        CountingVisual visual;
        beam.visual = &visual;
        int alive = 0;
        // The first update runs before the first check, so only updates that were survived are
        // counted. The limit of 10 ends the loop if a beam never dies.
        for (beam.update(0.1f); !beam.isDead() && alive < 10; beam.update(0.1f))
            ++alive;
        EXPECT_EQ(alive, c.updatesAlive) << c.fireTime;
        EXPECT_GE(visual.kills, 1) << c.fireTime;
    }
}

TEST_F(BeamTest, TheNetworkFormIsFourInt32AndFourFloat32BigEndian)
{
    auto ship = armedShip();
    WeaponInstance* weapon = firstWeapon(*ship);
    ASSERT_NE(weapon, nullptr);
    BeamProjectile beam(weapon, 0x01020304);
    // Four different bytes make a wrong byte order visible, which a small number such as 7 would
    // show less clearly.
    beam.id = 0x0A0B0C0D;
    beam.shooterId = 7;
    beam.timeLeft = 1.0f;                    // 0x3F800000
    beam.endPoint = Ogre::Vector3(2, -2, 0); // 0x40000000, 0xC0000000, 0
    // The target point differs from the end point so that the bytes show which one is sent. No 5
    // appears in the expected form: the end point travels.
    beam.targetPoint = Ogre::Vector3(5, 5, 5);
    BitStream stream;
    beam.write(stream);
    // The expected form holds three zero bytes and then the index in a single byte, so this
    // comparison needs an index from 0 to 255.
    const int32_t index = weapon->getWeaponIndex();
    const uint8_t expected[] = {0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 7, 0x01, 0x02, 0x03, 0x04, 0, 0, 0,
                                static_cast<uint8_t>(index), 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0xC0, 0, 0, 0,
                                0, 0, 0, 0};
    ASSERT_EQ(stream.getNumberOfBitsUsed(), 8u * sizeof(expected));
    EXPECT_EQ(std::vector<uint8_t>(stream.getData(), stream.getData() + sizeof(expected)),
              std::vector<uint8_t>(expected, expected + sizeof(expected)));
}

TEST_F(BeamTest, TheClientBindsOnlyAWeaponInstanceOfTheShooter)
{
    GameData client;
    auto owned = armedShip();
    owned->factionID = -1; // the client's data here holds no factions
    ASSERT_TRUE(client.addSpaceUnit(owned.get(), false));
    // The unique pointer lets go only after the add has succeeded. From here the client's data
    // owns the ship, and the raw pointers are good as long as the client lives.
    Spaceship* ship = owned.release();
    WeaponInstance* weapon = firstWeapon(*ship);
    ASSERT_NE(weapon, nullptr);
    const int32_t engineNumber = firstNonWeapon(*ship);
    ASSERT_NE(engineNumber, -1);

    const struct {
        int32_t shooterId;
        int32_t weaponIndex;
        bool bound;
    } cases[] = {
        {ship->id, weapon->getWeaponIndex(), true},
        {ship->id, engineNumber, false}, // an instance, but no weapon
        {ship->id, 999, false},          // no such instance
        {ship->id + 1, weapon->getWeaponIndex(), false}, // unknown shooter
    };
    for (const auto& c : cases) {
        BeamProjectile sent(weapon, 3);
        sent.shooterId = c.shooterId;
        // With no instance set, the beam sends the index stored in the next line. This lets the
        // cases send numbers that belong to no weapon.
        sent.weaponInstance = nullptr;
        sent.weaponIndex = c.weaponIndex;
        sent.timeLeft = 0.5f;
        sent.endPoint = Ogre::Vector3(4, 5, 6);
        BitStream stream;
        sent.write(stream);

        BeamProjectile received;
        // Reading succeeds in all four cases. A shooter or weapon that cannot be found leaves the
        // instance null but does not refuse the beam.
        ASSERT_TRUE(received.read(stream, &client)) << c.weaponIndex;
        EXPECT_EQ(received.id, sent.id);
        EXPECT_EQ(received.shooterId, c.shooterId);
        EXPECT_EQ(received.targetId, 3);
        EXPECT_EQ(received.weaponIndex, c.weaponIndex);
        EXPECT_FLOAT_EQ(received.timeLeft, 0.5f);
        // One point is sent and fills both the target point and the end point of the beam that
        // reads it.
        EXPECT_EQ(received.targetPoint, Ogre::Vector3(4, 5, 6));
        EXPECT_EQ(received.endPoint, Ogre::Vector3(4, 5, 6));
        EXPECT_EQ(received.weaponInstance, c.bound ? weapon : nullptr) << c.weaponIndex;
        // The reader must use up the form exactly, or whatever follows it in a stream would be
        // read from the wrong place.
        EXPECT_EQ(stream.getNumberOfUnreadBits(), 0u);
    }
}

TEST_F(BeamTest, ACutOrNonFiniteFormIsRefused)
{
    BeamProjectile sent;
    sent.endPoint = Ogre::Vector3(1, 2, 3);
    BitStream whole;
    sent.write(whole);
    // The full form has 256 bits, so the cuts run from 0 to 248 in steps of one byte. Each falls
    // short, the last by a single byte.
    for (size_t bits = 0; bits < whole.getNumberOfBitsUsed(); bits += 8) {
        BitStream cut = firstBitsOf(whole, bits);
        BeamProjectile received;
        EXPECT_FALSE(received.read(cut, nullptr)) << bits;
    }
    // This form has its full length, so the refusal can come only from the value that is not a
    // number.
    sent.endPoint.y = std::numeric_limits<float>::quiet_NaN();
    BitStream poisoned;
    sent.write(poisoned);
    BeamProjectile received;
    EXPECT_FALSE(received.read(poisoned, nullptr));
}
