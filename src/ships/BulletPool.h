#pragma once
// The pool of bullet records that battles draw from: 500 made in advance, taken and given back last in,
// first out, so a battle allocates no bullets unless more are in flight at once. One per process, created
// on first use; it owns every bullet it holds and deletes them when it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <OgreVector.h>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"

class BulletProjectile;
class ShipComponent;

class BulletPool : public SingletonBase, public LazySingleton<BulletPool> {
public:
    static constexpr size_t INITIAL_BULLETS = 500;

    BulletPool();
    ~BulletPool() override;
    BulletPool(const BulletPool&) = delete;
    BulletPool& operator=(const BulletPool&) = delete;

    // The last bullet given back, initialised, or a new one when none is free; the caller gives it back.
    BulletProjectile* acquire(const ShipComponent* component, int32_t weaponIndex, const Ogre::Vector3& start,
                              const Ogre::Vector3& direction, int32_t shooterId, int32_t id,
                              int32_t shooterFaction, int32_t shooterLayoutId);
    // Takes the bullet back (null is ignored); the pool deletes it when the pool goes.
    void release(BulletProjectile* bullet);

    size_t freeCount() const { return freeBullets.size(); }
    // Bullets built because the free list was empty.
    int64_t builtBeyondPool() const { return extraBuilt; }

private:
    std::vector<BulletProjectile*> freeBullets;
    int64_t extraBuilt = 0;
};
