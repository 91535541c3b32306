// The per-step messages on the client, fed with what the server's battle physics really sends: unit poses and
// shields (162), bullets from shot to impact (163, then 162's ended list), beams from 165 to their death in
// 162, and rockets (164) built under the client's own ids. Only the client's current battle is touched.
#include "clientbattles/ClientBattleSupport.h"

#include <cmath>
#include <limits>

#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/Rocket.h"
#include "starsystem/WeaponModel.h"

namespace {

// Some tests replay what the server's outlet recorded, others write the bytes by hand to reach
// cases the server would not produce on its own. The server's battle is number 7, so its messages
// take effect only while the client's current battle is 7 too.
class ClientBattleStepTest : public ClientBattleWorld {
protected:
    // The first component instance of the ship that is no weapon.
    static int32_t nonWeaponIndex(const Spaceship& of)
    {
        // The map key is the instance number that the shot and charge messages carry as weapon
        // index. A ship with nothing but weapons gives -1.
        for (const auto& entry : of.getInstances())
            if (!dynamic_cast<WeaponInstance*>(entry.second))
                return entry.first;
        return -1;
    }
    static BitStream bulletFired(int32_t bulletId, int32_t weaponIndex, int32_t shooterId)
    {
        // The order of the writes is the wire layout: message id, battle, bullet, weapon instance,
        // shooter, then two vectors and a float. A field moved here would be read as its
        // neighbour.
        BitStream message;
        message.writeUInt8(163);
        message.writeInt32(7);
        message.writeInt32(bulletId);
        message.writeInt32(weaponIndex);
        message.writeInt32(shooterId);
        writeVector3(message, Ogre::Vector3(1, 2, 3));
        writeVector3(message, Ogre::Vector3::UNIT_X);
        message.writeFloat(250.0f);
        return message;
    }
    // 162 of battle 7 with one unit entry of that position and no bullets, then the beam entries.
    static void writeUnitEntry(BitStream& message, int32_t unitId, const Ogre::Vector3& at, float speed)
    {
        // Only the entry itself is written. The caller first puts the message id, the battle id
        // and the number of entries into the stream, and the bullet and beam parts after the last
        // entry.
        message.writeInt32(unitId);
        writeVector3(message, at);
        // The identity rotation.
        message.writeNormQuat(1, 0, 0, 0);
        message.writeSmallFloat(speed);
        message.writeSmallFloat(0.0f);
        message.writeBit(false);
    }
    void feedEveryNew(size_t& seen, uint8_t id)
    {
        // The list holds every message with this id since the recording began. The caller keeps
        // seen across calls, so each message is fed once and in order, even if one step sent
        // several.
        const std::vector<SentMessage> sent = outlet.withId(id);
        for (; seen < sent.size(); ++seen)
            EXPECT_EQ(PacketResult::Handled, feed(sent[seen]));
    }

    // One weapon and one part that is none, so tests can name either kind of instance.
    SpaceshipLayout armed() { return layoutWith({laser, engine}); }
};

TEST_F(ClientBattleStepTest, SyncOfAnotherBattleChangesNothingAndOfTheCurrentOneMovesTheUnit)
{
    auto ships = twin(30, 0, Ogre::Vector3::ZERO, layoutWith({shieldGenerator, engine}));
    Spaceship* server = ships.first;
    Spaceship* mirror = ships.second;
    auto* visual = new PoseVisual();
    mirror->setVisual(visual);
    // These values differ from the mirror's zero position, zero speed and shield of 100, so an
    // applied sync is visible. The later checks read the server's fields again instead of
    // repeating the numbers, because the step may change them.
    server->position = Ogre::Vector3(5, 6, 7);
    server->velocity = 3.0f;
    server->getShield()->energy = 40.0f;
    server->getShield()->hold = 0.0f;
    start();
    steps(1);
    const SentMessage sync = outlet.last(162);

    // Battle 7 is entered first for its registry, then battle 8 becomes the current one. The same
    // recorded sync is fed under both, so the current battle id is the only thing that differs.
    BattleProjectileRegistry& registry = enterBattle(7);
    ProjectileListener listener;
    registry.eventSource.addReceiver(&listener, false);
    enterBattle(8);
    EXPECT_EQ(PacketResult::Handled, feed(sync));
    EXPECT_EQ(Ogre::Vector3::ZERO, mirror->position);
    EXPECT_EQ(0.0f, mirror->velocity);
    EXPECT_EQ(100.0f, mirror->getShield()->energy);
    EXPECT_TRUE(visual->poses.empty());
    EXPECT_EQ(0, listener.poseEvents);

    // Set directly, because entering battle 7 again would send a second announcement for it.
    client->mCurrentBattle = 7;
    EXPECT_EQ(PacketResult::Handled, feed(sync));
    EXPECT_EQ(server->position, mirror->position);
    EXPECT_FLOAT_EQ(server->velocity, mirror->velocity);
    EXPECT_FLOAT_EQ(server->getShield()->energy, mirror->getShield()->energy);
    EXPECT_EQ(1, listener.poseEvents);
    ASSERT_EQ(1u, visual->poses.size());
    EXPECT_EQ(server->position, visual->poses[0].position);
    // The position travels as plain floats and compares exactly, but the rotation is packed on the
    // wire, so face and up come back slightly rounded.
    EXPECT_NEAR(0.0f, (visual->poses[0].face - server->face).length(), 1e-3f);
    EXPECT_NEAR(0.0f, (visual->poses[0].up - server->up).length(), 1e-3f);
    // The listener lives on this stack frame while the registry lasts beyond the test body, so it
    // has to be taken out before it goes.
    registry.eventSource.removeReceiver(&listener);
}

TEST_F(ClientBattleStepTest, NonFinitePoseLeavesTheUnitAsItWas)
{
    Spaceship* broken = twin(30, 0, Ogre::Vector3(1, 1, 1), layoutWith({engine})).second;
    Spaceship* sound = twin(31, 0, Ogre::Vector3::ZERO, layoutWith({engine})).second;
    enterBattle(7);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One vector has a NaN in x, the other an infinity in y, so a check of a single component or
    // of NaN alone would not do.
    for (const Ogre::Vector3& bad : {Ogre::Vector3(nan, 0, 0), Ogre::Vector3(0, inf, 0)}) {
        BitStream message;
        message.writeUInt8(162);
        message.writeInt32(7);
        message.writeInt32(2);
        // The bad entry comes first on purpose: it must still be read to its end, or the entry of
        // unit 31 behind it would be decoded from the wrong bits.
        writeUnitEntry(message, 30, bad, 4.0f);
        writeUnitEntry(message, 31, Ogre::Vector3(1, 2, 3), 4.0f);
        // No bullet part, then a count of zero beams.
        message.writeBit(false);
        message.writeInt32(0);
        EXPECT_EQ(PacketResult::Handled, feed(message));
        EXPECT_EQ(Ogre::Vector3(1, 1, 1), broken->position);
        EXPECT_EQ(0.0f, broken->velocity);
        EXPECT_EQ(Ogre::Vector3(1, 2, 3), sound->position);
        EXPECT_FLOAT_EQ(4.0f, sound->velocity);
    }
}

TEST_F(ClientBattleStepTest, BulletLivesFromItsShotToItsImpact)
{
    Spaceship* shooter = twin(30, 0, Ogre::Vector3::ZERO, armed()).first;
    twin(31, 1, Ogre::Vector3(60, 0, 0), layoutWith({engine}));
    start();
    BattleProjectileRegistry& registry = enterBattle(7);
    ProjectileListener listener;
    registry.dispatcher.addReceiver(&listener, false);

    WeaponEvent event;
    // The server fires with cannon, while the ship carries laser. The shot message names only the
    // weapon instance, so the client's bullet must show laser, looked up on its own ship.
    event.component = cannon;
    event.ship = shooter;
    event.weaponIndex = weaponOf(*shooter)->instanceNumber;
    event.start = Ogre::Vector3(5, 0, 0);
    event.direction = Ogre::Vector3::UNIT_X;
    physics->onWeaponFired(event);
    ASSERT_EQ(1u, physics->bullets.size());
    const BulletProjectile* served = physics->bullets[0];
    ASSERT_EQ(PacketResult::Handled, feed(outlet.last(163)));

    // Bullets keep the server's id, which is how the ended list in 162 finds them again; rockets
    // do not.
    BulletProjectile* bullet = registry.findBullet(served->id);
    ASSERT_NE(nullptr, bullet);
    EXPECT_EQ(laser, bullet->component) << "the component of the client's own weapon instance";
    EXPECT_EQ(30, bullet->shooterId);
    EXPECT_EQ(served->speed, bullet->speed);
    ASSERT_EQ(1u, listener.announced.size());
    EXPECT_EQ(std::make_pair(static_cast<void*>(bullet), 1), listener.announced[0]);

    size_t seen = 0;
    Ogre::Vector3 impact = Ogre::Vector3::ZERO;
    // Five steps are the limit, so a bullet that never ends fails the count below instead of
    // looping forever. The impact is looked up before and after each step, because the server may
    // drop a hit bullet from its list during the step.
    for (int step = 0; step < 5 && registry.bulletCount() > 0; ++step) {
        if (!physics->bullets.empty() && physics->bullets[0]->hit)
            impact = physics->bullets[0]->impactPoint;
        steps(1);
        if (!physics->bullets.empty() && physics->bullets[0]->hit)
            impact = physics->bullets[0]->impactPoint;
        feedEveryNew(seen, 162);
    }
    EXPECT_EQ(0u, registry.bulletCount());
    // The pointer from before the impact is still read here and below, which works only because
    // the registry keeps ended bullets for reuse.
    EXPECT_TRUE(bullet->isDead()) << "back in the pool, not deleted";
    EXPECT_NE(Ogre::Vector3::ZERO, impact) << "the server's bullet hit";
    EXPECT_NEAR(0.0f, (bullet->impactPoint - impact).length(), 0.05f);
    registry.dispatcher.removeReceiver(&listener);
}

TEST_F(ClientBattleStepTest, ShotFromWhatIsNoWeaponMakesNoBullet)
{
    const Spaceship* shooter = twin(30, 0, Ogre::Vector3::ZERO, armed()).second;
    BattleProjectileRegistry& registry = enterBattle(7);
    struct Case {
        const char* name;
        int32_t weaponIndex;
        int32_t shooterId;
        size_t bullets;
    };
    // The counts are running totals in one registry: the three refused shots leave it at 0, the
    // last brings it to 1. A refused shot still counts as Handled, not as a malformed message.
    const Case cases[] = {
        {"engine instance", nonWeaponIndex(*shooter), 30, 0},
        {"no such instance", 999, 30, 0},
        {"unknown shooter", weaponOf(*shooter)->instanceNumber, 77, 0},
        {"weapon instance", weaponOf(*shooter)->instanceNumber, 30, 1},
    };
    int32_t bulletId = 100;
    for (const Case& c : cases) {
        EXPECT_EQ(PacketResult::Handled, feed(bulletFired(++bulletId, c.weaponIndex, c.shooterId))) << c.name;
        EXPECT_EQ(c.bullets, registry.bulletCount()) << c.name;
    }
    // The id is raised before each shot, so the four shots had 101 to 104 and this looks up 104,
    // the only one accepted.
    EXPECT_EQ(laser, registry.findBullet(bulletId)->component);
}

TEST_F(ClientBattleStepTest, DeadBeamIsGoneWithinItsMessage)
{
    Spaceship* shooter = twin(30, 0, Ogre::Vector3::ZERO, armed()).first;
    Spaceship* mirror = static_cast<Spaceship*>(clientGame->getSpaceUnit(30));
    twin(31, 1, Ogre::Vector3(100, 0, 0), layoutWith({engine}));
    start();
    BattleProjectileRegistry& registry = enterBattle(7);
    ProjectileListener listener;
    registry.dispatcher.addReceiver(&listener, false);
    fireBeam(shooter, 31);
    ASSERT_EQ(1u, physics->beams.size());
    const BeamProjectile* served = physics->beams.begin()->second;

    ASSERT_EQ(PacketResult::Handled, feed(outlet.last(165)));
    BeamProjectile* beam = registry.findBeam(served->id);
    ASSERT_NE(nullptr, beam);
    // The beam hangs on the weapon of the client's twin, never on the server's instance, although
    // both have the same number.
    EXPECT_EQ(weaponOf(*mirror), beam->weaponInstance);
    ASSERT_EQ(1u, listener.announced.size());
    EXPECT_EQ(2, listener.announced[0].second);

    steps(1);
    ASSERT_EQ(PacketResult::Handled, feed(outlet.last(162)));
    EXPECT_EQ(served->endPoint, beam->endPoint);
    EXPECT_TRUE(beam->updated);

    // Written by hand, as the server's beam is still there: no units, no bullet part, one beam
    // entry with its id and the bit that marks it dead. No update runs between the feed and the
    // count, so the removal has to happen while the message is handled.
    BitStream death;
    death.writeUInt8(162);
    death.writeInt32(7);
    death.writeInt32(0);
    death.writeBit(false);
    death.writeInt32(1);
    death.writeInt32(served->id);
    death.writeBit(true);
    EXPECT_EQ(PacketResult::Handled, feed(death));
    EXPECT_EQ(0u, registry.beamCount());
    registry.dispatcher.removeReceiver(&listener);
}

TEST_F(ClientBattleStepTest, RocketNeedsItsShooterAndTargetAndTakesAClientId)
{
    const Spaceship* shooter = twin(30, 0, Ogre::Vector3::ZERO, armed()).second;
    twin(31, 1, Ogre::Vector3(100, 0, 0), layoutWith({engine}));
    BattleProjectileRegistry& registry = enterBattle(7);
    ProjectileListener listener;
    registry.dispatcher.addReceiver(&listener, false);
    auto launch = [&](int32_t shooterId, int32_t targetId) {
        BitStream message;
        message.writeUInt8(164);
        message.writeInt32(7);
        // The server's id for the rocket. The lookup of 555 below must find nothing, since the
        // client gives the rocket an id of its own.
        message.writeInt32(555);
        message.writeInt32(weaponOf(*shooter)->instanceNumber);
        message.writeInt32(shooterId);
        message.writeInt32(targetId);
        message.writeCompressedString("T/Laser");
        writeVector3(message, Ogre::Vector3(1, 2, 3));
        writeVector3(message, Ogre::Vector3::UNIT_X);
        writeVector3(message, Ogre::Vector3::UNIT_Y);
        message.writeFloat(20.0f);
        return feed(message);
    };

    // Each refused launch has just one unknown unit, 77 as shooter and then 78 as target, so each
    // log line can come from one check only.
    EXPECT_EQ(PacketResult::Handled, launch(77, 31));
    EXPECT_TRUE(networkLogged("Client: Rocket: unknown source unit 77"));
    EXPECT_EQ(PacketResult::Handled, launch(30, 78));
    EXPECT_TRUE(networkLogged("Client: Rocket: unknown target unit 78"));
    EXPECT_EQ(0u, registry.rocketCount());

    EXPECT_EQ(PacketResult::Handled, launch(30, 31));
    ASSERT_EQ(1u, registry.rocketCount());
    EXPECT_EQ(nullptr, registry.findRocket(555));
    // The last used id is the rocket's only as long as nothing else takes an id after the launch,
    // so no unit may be created in between.
    auto* rocket = dynamic_cast<Rocket*>(registry.findRocket(SpaceUnitIDManager::getLastUsedID()));
    ASSERT_NE(nullptr, rocket);
    EXPECT_EQ(31, rocket->targetID);
    EXPECT_EQ(Ogre::Vector3(1, 2, 3), rocket->position);
    EXPECT_FLOAT_EQ(20.0f, rocket->velocity);
    ASSERT_EQ(1u, listener.announced.size());
    EXPECT_EQ(std::make_pair(static_cast<void*>(rocket), 3), listener.announced[0]);
    registry.dispatcher.removeReceiver(&listener);
}

TEST_F(ClientBattleStepTest, ChargeReachesTheWeaponModelOnlyInTheCurrentBattle)
{
    Spaceship* mirror = twin(30, 0, Ogre::Vector3::ZERO, armed()).second;
    WeaponInstance* weapon = weaponOf(*mirror);
    // The constructor enters the model in weapon->model, which the next line confirms; the charge
    // message reaches the model through that pointer.
    auto model = std::make_unique<WeaponModel>(weapon, nullptr, nullptr, nullptr);
    ASSERT_EQ(model.get(), weapon->model);
    enterBattle(7);
    // Entered last, so battle 8 is the current one for all three calls.
    enterBattle(8);
    auto charge = [&](int32_t battleId, int32_t weaponIndex) {
        BitStream message;
        message.writeUInt8(195);
        message.writeInt32(battleId);
        message.writeInt32(weaponIndex);
        message.writeInt32(30);
        return feed(message);
    };

    // The first two calls each break one condition, the battle and then the weapon, and must leave
    // the flag false, so only the third can have set it.
    EXPECT_EQ(PacketResult::Handled, charge(7, weapon->instanceNumber));
    EXPECT_FALSE(model->chargeSoundPlaying) << "battle 8 is the current one";
    EXPECT_EQ(PacketResult::Handled, charge(8, nonWeaponIndex(*mirror)));
    EXPECT_FALSE(model->chargeSoundPlaying);
    EXPECT_EQ(PacketResult::Handled, charge(8, weapon->instanceNumber));
    EXPECT_TRUE(model->chargeSoundPlaying);
}

} // namespace
