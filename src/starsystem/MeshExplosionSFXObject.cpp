/*
 * Plays a mesh explosion on a scene node that keeps moving with the motion of the unit it came
 * from. createMeshExplosion copies the motion, fills the effect holder and attaches the node.
 * update then advances the motion in coarse steps, lets the interpolator smooth the pose between
 * them, and reports false once the holder has run empty. detach takes the node out of the scene
 * but keeps it for another use, while release destroys it for good.
 */
#include "starsystem/MeshExplosionSFXObject.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "scene/EffectSpawn.h"
#include "starsystem/BulletManager.h"

namespace {

// Counts up with each object made, also without a scene manager, so that node names stay unique.
int32_t objectCounter = 0;

Ogre::Quaternion orientationOf(const UnitPose& pose)
{
    const Ogre::Vector3 face = pose.face.normalisedCopy();
    // The cross product is zero when up and face are parallel or one of them is zero; no axes can
    // be built then. Up (0, 1, 0) with face (0, 0, 1) gives side (1, 0, 0), the identity
    // orientation.
    Ogre::Vector3 side = pose.up.crossProduct(face);
    if (side.isZeroLength())
        return Ogre::Quaternion::IDENTITY;
    side.normalise();
    return Ogre::Quaternion(side, face.crossProduct(side), face);
}

} // namespace

int32_t MeshExplosionSFXObject::peekNextNumber()
{
    return objectCounter + 1;
}

MeshExplosionSFXObject::MeshExplosionSFXObject(const ExplosionTemplate& source, const std::string& meshName,
                                               Ogre::SceneManager* sceneManager)
    : source(source), meshName(meshName), sceneManager(sceneManager)
{
    const std::string name = "MeshExplosionSFXObject/" + std::to_string(++objectCounter);
    // The node is created outside the scene tree, so nothing is drawn before createMeshExplosion
    // attaches it.
    if (sceneManager)
        node = sceneManager->createSceneNode(name);
    holder.setEffectNode(node);
}

MeshExplosionSFXObject::~MeshExplosionSFXObject()
{
    release();
}

void MeshExplosionSFXObject::createMeshExplosion(const SpaceUnitMotion& from, const Ogre::Vector3& position,
                                                 float sizeFactor)
{
    motion.copyFrom(from);
    motion.position = from.position;
    const UnitPose pose = motion.getPose();
    interpolator.setSource(pose);
    interpolator.setDead(false);
    stepTimer = 0.0f;
    if (!node) {
        dead = true;
        return;
    }
    // This place holds until the first update, which sets the node from the interpolated pose.
    node->setPosition(position);
    holder.setEffectNode(node);
    auto* spawn = new EffectSpawn(Ogre::Vector3::UNIT_Y, Ogre::Vector3::ZERO, &source, meshName);
    spawn->sizeFactor = sizeFactor;
    holder.addEffect(spawn, true);
    bool bound = false;
    // One bound effect is enough to go on. With none there is nothing to play, so the holder is
    // emptied and the object stays dead.
    for (const auto& entry : holder.getEffects())
        bound = bound || entry.second;
    if (!bound) {
        holder.removeAll(false);
        dead = true;
        return;
    }
    // Ogre refuses a child that already has a parent, and a reused object's node may still be
    // attached.
    if (!node->getParentSceneNode())
        sceneManager->getRootSceneNode()->addChild(node);
    attached = true;
    dead = false;
}

bool MeshExplosionSFXObject::update(float dt, GameData* gameData)
{
    if (dead)
        return false;
    const UnitPose& current = interpolator.getCurrentPose();
    // The pose shown is the one reached in the previous frame; the interpolator moves on only at
    // the end of this call.
    node->setPosition(current.position);
    node->setOrientation(orientationOf(current));
    holder.removeFinishedEffects();
    if (holder.getEffects().empty()) {
        dead = true; // the explosion is over
        return false;
    }
    stepTimer += dt;
    if (stepTimer >= MOTION_STEP) {
        // The motion gets the whole time gathered, so the overshoot is not lost when the timer
        // restarts at 0. If the step were 0.1, frames of 0.04 would trigger it on the third with
        // 0.12.
        motion.update(stepTimer);
        interpolator.setTarget(motion.getPose(), false);
        stepTimer = 0.0f;
    }
    interpolator.update(dt, gameData);
    return true;
}

void MeshExplosionSFXObject::pause()
{
    PooledEffect::pause();
    holder.pauseAll();
}

void MeshExplosionSFXObject::resume()
{
    PooledEffect::resume();
    holder.resumeAll();
}

Ogre::Vector3 MeshExplosionSFXObject::getPosition() const
{
    return node ? node->getPosition() : Ogre::Vector3::ZERO;
}

void MeshExplosionSFXObject::start()
{
    holder.startAll();
}

void MeshExplosionSFXObject::stop()
{
    holder.stopAll();
}

void MeshExplosionSFXObject::detach()
{
    if (attached && node && node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
    attached = false;
}

void MeshExplosionSFXObject::release()
{
    // The effects go while their node still exists. A second call finds no node and stops below,
    // so the destructor may follow an explicit release.
    holder.removeAll(false);
    if (!node)
        return;
    if (node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
    if (sceneManager)
        sceneManager->destroySceneNode(node);
    node = nullptr;
    // The holder would otherwise keep a pointer to the destroyed node.
    holder.setEffectNode(nullptr);
    attached = false;
    dead = true;
}

// Callers must not touch the object afterwards: without a BulletManager it deletes itself, so it
// has to come from new.
void MeshExplosionSFXObject::returnToPool()
{
    if (BulletManager* pools = BulletManager::getSingletonPtr())
        pools->pushSFXObject(this);
    else
        delete this;
}
