/*
 * Casts a segment through a Bullet world and reports the nearest hit in Ogre vectors.
 * castClosestRay builds the callback, the world asks its needsCollision about candidate objects
 * during the ray test, and the values kept by the base class are then copied into the result.
 */
#include "ships/ClosestRayCallback.h"

#include <utility>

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

ClosestRayCallback::ClosestRayCallback(const Ogre::Vector3& from, const Ogre::Vector3& to, RayPassThrough passThrough)
    : btCollisionWorld::ClosestRayResultCallback(toBullet(from), toBullet(to)), passesThrough(std::move(passThrough))
{
    // Gives the getters a defined zero vector when nothing was hit.
    m_hitNormalWorld.setZero();
    m_hitPointWorld.setZero();
}

bool ClosestRayCallback::needsCollision(btBroadphaseProxy* proxy) const
{
    // The group and mask filter comes first, so the pass-through test is asked only about objects
    // that it lets through.
    if (!btCollisionWorld::ClosestRayResultCallback::needsCollision(proxy))
        return false;
    // An empty function would throw when called, so it is checked first and means that nothing is
    // passed through.
    return !passesThrough || !passesThrough(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

Ogre::Vector3 ClosestRayCallback::getHitPoint() const
{
    return toOgre(m_hitPointWorld);
}

Ogre::Vector3 ClosestRayCallback::getHitNormal() const
{
    return toOgre(m_hitNormalWorld);
}

ClosestRayHit castClosestRay(const btCollisionWorld& world, const Ogre::Vector3& from, const Ogre::Vector3& to,
                             const RayPassThrough& passThrough)
{
    ClosestRayHit result;
    // Bullet normalises the ray's direction; a zero-length ray would spread NaN through its box tests.
    if (from == to)
        return result;
    ClosestRayCallback callback(from, to, passThrough);
    world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
    if (!callback.hasHit())
        return result;
    result.hasHit = true;
    result.object = callback.getHitObject();
    result.point = callback.getHitPoint();
    result.normal = callback.getHitNormal();
    // The share of the segment before the hit: 0.25 means a quarter of the way from start to end.
    result.fraction = callback.m_closestHitFraction;
    return result;
}
