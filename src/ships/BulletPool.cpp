/*
 * Recycles bullets through a stack of free pointers: acquire pops the last one and initialises it
 * again, release pushes it back. A bullet in flight is not in the list, so the destructor deletes
 * just those that were given back.
 */
#include "ships/BulletPool.h"

#include "ships/BulletProjectile.h"

BulletPool::BulletPool()
{
    freeBullets.reserve(INITIAL_BULLETS);
    for (size_t i = 0; i < INITIAL_BULLETS; ++i)
        freeBullets.push_back(new BulletProjectile());
}

BulletPool::~BulletPool()
{
    for (BulletProjectile* bullet : freeBullets)
        delete bullet;
}

BulletProjectile* BulletPool::acquire(const ShipComponent* component, int32_t weaponIndex,
                                      const Ogre::Vector3& start, const Ogre::Vector3& direction,
                                      int32_t shooterId, int32_t id, int32_t shooterFaction,
                                      int32_t shooterLayoutId)
{
    // With the first 500 all in flight, the 501st is built here; once released it joins the list,
    // which thus grows to the peak demand.
    if (freeBullets.empty()) {
        ++extraBuilt;
        return new BulletProjectile(component, weaponIndex, start, direction, shooterId, id, shooterFaction,
                                    shooterLayoutId);
    }
    BulletProjectile* bullet = freeBullets.back();
    freeBullets.pop_back();
    bullet->initialise(component, weaponIndex, start, direction, shooterId, id, shooterFaction, shooterLayoutId);
    return bullet;
}

void BulletPool::release(BulletProjectile* bullet)
{
    if (bullet)
        freeBullets.push_back(bullet);
}
