#include "ships/ClosestRayCallback.h"

namespace {

btVector3 toBullet(const Ogre::Vector3& v)
{
    return btVector3(v.x, v.y, v.z);
}

Ogre::Vector3 toOgre(const btVector3& v)
{
    return Ogre::Vector3(v.x(), v.y(), v.z());
}

} // namespace

ClosestRayCallback::ClosestRayCallback(const Ogre::Vector3& from, const Ogre::Vector3& to)
    : btCollisionWorld::ClosestRayResultCallback(toBullet(from), toBullet(to))
{
    m_hitNormalWorld.setZero();
    m_hitPointWorld.setZero();
}

Ogre::Vector3 ClosestRayCallback::getHitPoint() const
{
    return toOgre(m_hitPointWorld);
}

Ogre::Vector3 ClosestRayCallback::getHitNormal() const
{
    return toOgre(m_hitNormalWorld);
}

ClosestRayHit castClosestRay(const btCollisionWorld& world, const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    ClosestRayHit result;
    // Bullet normalises the ray's direction; a zero-length ray would spread NaN through its box tests.
    if (from == to)
        return result;
    ClosestRayCallback callback(from, to);
    world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    if (!callback.hasHit())
        return result;
    result.hasHit = true;
    result.object = callback.getHitObject();
    result.point = callback.getHitPoint();
    result.normal = callback.getHitNormal();
    result.fraction = callback.m_closestHitFraction;
    return result;
}
