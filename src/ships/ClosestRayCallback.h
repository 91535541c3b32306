#pragma once
// The hit test of bullets and beams: Bullet's closest-hit ray callback, which keeps the collision object of
// the nearest hit (default filter: group 1, mask all; objects the pass-through test takes are not looked
// at), and a cast through a battle's world that reports it in the game's vector type. Stack objects of the
// battle physics; the hit object belongs to the world.
#include <functional>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <OgreVector.h>

// True for an object the ray passes through as if it were not there.
using RayPassThrough = std::function<bool(const btCollisionObject*)>;

class ClosestRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestRayCallback(const Ogre::Vector3& from, const Ogre::Vector3& to, RayPassThrough passThrough = {});

    bool needsCollision(btBroadphaseProxy* proxy) const override;

    const btCollisionObject* getHitObject() const { return m_collisionObject; }
    Ogre::Vector3 getHitPoint() const;
    Ogre::Vector3 getHitNormal() const;

private:
    RayPassThrough passesThrough;
};

struct ClosestRayHit {
    bool hasHit = false;
    const btCollisionObject* object = nullptr;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    float fraction = 1.0f;
};

// The nearest object on the segment that the pass-through test (when given) does not take; a segment of no
// length (a bullet that did not move) hits nothing.
ClosestRayHit castClosestRay(const btCollisionWorld& world, const Ogre::Vector3& from, const Ogre::Vector3& to,
                             const RayPassThrough& passThrough = {});
