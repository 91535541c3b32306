#pragma once
// The client's projectiles of one battle: bullets, rockets and beams built from the server's shot messages,
// announced to the battle view's projectile pools as data events (bullet channel 1, beam 2, rocket 3), and
// retired by the per-step synchronisation. One per battle record on the client, owned by the record.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include <OgreVector.h>

#include "core/EventSource.h"
#include "core/MessageDispatcher.h"

class BeamProjectile;
class BitStream;
class BulletProjectile;
class RemoteServer;
class SpaceUnit;

class BattleProjectileRegistry {
public:
    static constexpr int BULLET_CHANNEL = 1;
    static constexpr int BEAM_CHANNEL = 2;
    static constexpr int ROCKET_CHANNEL = 3;
    // The channel of the unit-pose event that opens a synchronisation step.
    static constexpr int POSE_CHANNEL = 1;

    // The caps on live bullets and beams (rockets share the bullets' cap); beyond them a new one is logged
    // and dropped.
    BattleProjectileRegistry(RemoteServer* owner, size_t maxBullets, size_t maxBeams);
    // Bullets go back to the pool; beams and rockets are deleted.
    ~BattleProjectileRegistry();
    BattleProjectileRegistry(const BattleProjectileRegistry&) = delete;
    BattleProjectileRegistry& operator=(const BattleProjectileRegistry&) = delete;

    // False (and the projectile released or deleted) when the cap is reached or the id is taken.
    bool addBullet(BulletProjectile* bullet);
    bool addBeam(BeamProjectile* beam);
    bool addRocket(SpaceUnit* rocket);
    // The flagged list of ended bullets of a synchronisation step, read whole before any bullet ends;
    // false (nothing changed, nothing consumed) on a failed read.
    bool readEndedBullets(BitStream& stream);
    // The beam list of a synchronisation step, read whole, then applied and every dead beam deleted; false
    // (nothing changed, nothing consumed) on a failed read.
    bool readBeams(BitStream& stream);

    // One ended bullet of a step, when registered: the impact point when given, then it is deactivated,
    // given back to the pool and removed. False for a bullet the registry does not hold.
    bool endBullet(int32_t id, const Ogre::Vector3* impactPoint);
    // One beam of a step, when registered and alive: dead marks it dead, otherwise the end point is set and
    // the beam flagged updated.
    void updateBeam(int32_t id, bool dead, const Ogre::Vector3& endPoint);
    // Deletes and removes every dead beam; returns how many went.
    size_t removeDeadBeams();

    size_t bulletCount() const { return bullets.size(); }
    size_t beamCount() const { return beams.size(); }
    size_t rocketCount() const { return rockets.size(); }
    BulletProjectile* findBullet(int32_t id) const;
    BeamProjectile* findBeam(int32_t id) const;
    SpaceUnit* findRocket(int32_t id) const;
    RemoteServer* getOwner() const { return owner; }

    // Unit-pose events of a synchronisation step (channel 1).
    EventSource eventSource;
    // Data events for the projectile pools: a new bullet, beam or rocket on its channel.
    MessageDispatcher dispatcher;

private:
    void announce(void* projectile, int channel);

    RemoteServer* owner;
    size_t maxBullets;
    size_t maxBeams;
    std::unordered_map<int32_t, BulletProjectile*> bullets;
    std::map<int32_t, SpaceUnit*> rockets;
    std::map<int32_t, BeamProjectile*> beams;
};
