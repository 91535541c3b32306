/*
 * Borrows a particle system from the pool, hangs it on a new node at the hit and counts frame time
 * until the effect reports itself finished. The destructor undoes this in reverse: detach, give
 * the system back, destroy the node.
 */
#include "starsystem/ShieldEffectOne.h"

#include <cmath>

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "scene/SceneCounters.h"
#include "starsystem/BulletManager.h"

ShieldEffectOne::ShieldEffectOne(std::unique_ptr<ShieldHitEvent> hit, Ogre::SceneNode* parentNode,
                                 Ogre::SceneManager* sceneManager)
    : BattleHitEffect(std::move(hit), parentNode, sceneManager)
{
    BulletManager* pool = BulletManager::getSingletonPtr();
    // Taken before the parent check, so the destructor has a system to return even when no node
    // was made.
    if (pool)
        system = pool->popShieldEffect(POOL_NAME);
    if (!parentNode || !sceneManager)
        return;
    const Ogre::Vector3 position = event ? event->position : Ogre::Vector3::ZERO;
    node = parentNode->createChildSceneNode("ShieldEffff" + makeUniqueName(), position);
    node->setOrientation(orientationFor(event ? event->normal : Ogre::Vector3::UNIT_X));
    if (system) {
        node->attachObject(system);
        system->setEmitting(true);
    }
    node->setScale(Ogre::Vector3(SCALE));
}

ShieldEffectOne::~ShieldEffectOne()
{
    // The system must be off this node before it is pooled, since an attached object cannot be
    // attached to another node.
    if (node)
        node->detachAllObjects();
    if (system) {
        if (BulletManager* pool = BulletManager::getSingletonPtr())
            pool->pushShieldEffect(POOL_NAME, system);
        else if (sceneManager)
            sceneManager->destroyParticleSystem(system);
    }
    if (node && sceneManager)
        sceneManager->destroySceneNode(node);
}

void ShieldEffectOne::update(float dt)
{
    elapsed += dt;
    // The limit itself still counts as running: with steps of 0.5 the fourth call finishes it, not
    // the third.
    setFinished(elapsed > LIFETIME);
}

Ogre::Quaternion ShieldEffectOne::orientationFor(const Ogre::Vector3& normal)
{
    // A NaN or infinite component would spread into the node's orientation, and a zero vector has
    // no direction to normalise.
    if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z) || normal.isZeroLength())
        return Ogre::Quaternion::IDENTITY;
    const Ogre::Vector3 n = normal.normalisedCopy();
    // Both vectors have unit length and stand at right angles, so their cross product completes
    // the right-handed axes a rotation needs.
    const Ogre::Vector3 p = n.perpendicular();
    return Ogre::Quaternion(n, p, n.crossProduct(p));
}
