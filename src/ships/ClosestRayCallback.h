#pragma once
// The hit test of bullets and beams: Bullet's closest-hit ray callback, which keeps the collision object of
// the nearest hit (default filter: group 1, mask all), and a cast through a battle's world that reports it
// in the game's vector type. Stack objects of the battle physics; the hit object belongs to the world.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <OgreVector.h>

class ClosestRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestRayCallback(const Ogre::Vector3& from, const Ogre::Vector3& to);

    const btCollisionObject* getHitObject() const { return m_collisionObject; }
    Ogre::Vector3 getHitPoint() const;
    Ogre::Vector3 getHitNormal() const;
};

struct ClosestRayHit {
    bool hasHit = false;
    const btCollisionObject* object = nullptr;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    float fraction = 1.0f;
};

// The nearest object on the segment; a segment of no length (a bullet that did not move) hits nothing.
ClosestRayHit castClosestRay(const btCollisionWorld& world, const Ogre::Vector3& from, const Ogre::Vector3& to);
