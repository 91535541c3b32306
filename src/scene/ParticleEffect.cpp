/*
 * Wraps one particle system and its scene node so that the pair can be used again and again. The
 * constructor builds both; a user then places the effect with attach or attachTo, hangs it under a
 * node with attachToNode, and calls start. The dead flag carries the life cycle: attaching by a
 * spawn or starting clears it, and a kill or the system's stopped event sets it, which update
 * reports. The reset method returns the effect to its hidden, parentless state without destroying
 * anything.
 */
#include "scene/ParticleEffect.h"

#include <cmath>

#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "core/Logging.h"
#include "scene/EffectSpawn.h"
#include "scene/MeshSurfaceEmitter.h"
#include "scene/ParticleLayerSystem.h"
#include "scene/SceneCounters.h"
#include "ships/ExplosionTemplate.h"

namespace {

// Any level other than medium and low gets the high system, "none" (3) included.
const std::string& systemNameOf(const ExplosionTemplate& source, int lod)
{
    if (lod == ParticleEffect::LOD_MEDIUM)
        return source.particleSystemNameMedium;
    if (lod == ParticleEffect::LOD_LOW)
        return source.particleSystemNameLow;
    return source.particleSystemNameHigh;
}

} // namespace

std::string effectLodName(int lod)
{
    switch (lod) {
    case 0:
        return "high";
    case 1:
        return "medium";
    case 2:
        return "low";
    case 3:
        return "none";
    default:
        return "unknown";
    }
}

// The counter is a plain static without a lock, so calls must not overlap between threads.
int nextParticleSystemNumber()
{
    static int counter = 0;
    return ++counter;
}

ParticleEffect::ParticleEffect(const ExplosionTemplate& source, int lod, Ogre::SceneManager* sceneManager, int number)
    : objectId(nextSceneObjectId()), sceneManager(sceneManager), source(source), lod(lod), number(number)
{
    create();
}

// The order matters: the node leaves its parent and lets go of its objects first, then the system
// is destroyed, and the node goes last, so neither refers to something already gone.
ParticleEffect::~ParticleEffect()
{
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        removeReceiver(sounds);
    if (!sceneManager)
        return;
    if (node) {
        if (node->getParentSceneNode())
            node->getParentSceneNode()->removeChild(node);
        node->detachAllObjects();
    }
    ParticleLayerSystem::destroy(system);
    if (node)
        sceneManager->destroySceneNode(node);
}

float ParticleEffect::checkedScale() const
{
    if (std::isfinite(source.scale) && source.scale > 0.0f)
        return source.scale;
    writeLog("ParticleEffect: explosion template '" + source.id + "' has scale " + std::to_string(source.scale) +
                 ", using 1.0",
             "log.txt");
    return 1.0f;
}

void ParticleEffect::create()
{
    // Set before the scene manager is checked, so an effect without a scene still has its key.
    poolKey = source.id + "/" + effectLodName(lod);
    if (!sceneManager)
        return;
    // Must come before the system is created, or a template with a "MeshSurface" emitter would
    // find no factory for it.
    MeshSurfaceEmitterFactory::registerDefault();
    const std::string& systemName = systemNameOf(source, lod);
    system = ParticleLayerSystem::create(sceneManager, systemName, std::to_string(nextParticleSystemNumber()));
    // Made by the scene manager rather than as a child, so it belongs to no parent and is not
    // drawn until attachToNode.
    node = sceneManager->createSceneNode();
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    node->setPosition(Ogre::Vector3::ZERO);
    if (!system) {
        writeLog("ParticleEffect: particle system '" + systemName + "' of explosion template '" + source.id +
                     "' could not be created",
                 "log.txt");
        // Nothing will ever play: it counts as stopped.
        Killable::setDead(true);
    } else {
        system->setQueryFlags(0);
        // The listener is how the effect learns that its system has run out; see onSystemEvent.
        system->setListener(this);
        node->attachObject(system->getSystem());
    }
    applyScale(checkedScale());
    if (MessageReceiver* sounds = getSoundManagerReceiver())
        addReceiver(sounds, false);
}

void ParticleEffect::applyScale(float scale)
{
    if (node)
        node->setScale(scale, scale, scale);
    if (system)
        system->setScale(scale);
}

void ParticleEffect::attachToNode(Ogre::SceneNode* value)
{
    if (!node || !value)
        return;
    // Ogre does not let a node have two parents, so it leaves the old one before addChild.
    if (node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
    parent = value;
    parent->addChild(node);
    // Undoes the hide of an earlier reset, which would otherwise keep a reused effect invisible.
    show();
}

// Sets place, size and mesh only; it neither gives the node a parent nor starts the system, which
// attachToNode and start do.
void ParticleEffect::attach(const EffectSpawn& spawn)
{
    if (node) {
        Ogre::Vector3 z = spawn.direction;
        // A direction of no length has no axes: the effect faces +Z.
        if (z.squaredLength() < 1e-12f)
            z = Ogre::Vector3::UNIT_Z;
        z.normalise();
        // Any vector at right angles to z will do, so the roll about the spawn's direction is not
        // controlled.
        const Ogre::Vector3 x = z.perpendicular();
        // y = z x x keeps the frame right-handed (x x z would mirror it).
        const Ogre::Vector3 y = z.crossProduct(x);
        node->setPosition(spawn.position);
        node->setOrientation(Ogre::Quaternion(x, y, z));
    }
    // A pooled effect goes from unit to unit: its size is set anew each time.
    float factor = spawn.sizeFactor;
    if (!std::isfinite(factor) || factor <= 0.0f)
        factor = 1.0f;
    // Starts from the template's scale, not the node's current one, so sizes do not pile up: scale
    // 2 with factor 1.5 gives 3, and a later spawn with factor 1 gives 2 again.
    applyScale(checkedScale() * factor);
    Killable::setDead(false);
    if (system && !spawn.meshName.empty())
        for (Ogre::ParticleEmitter* emitter : system->emittersOfType(MeshSurfaceEmitter::TYPE_NAME))
            if (auto* surface = dynamic_cast<MeshSurfaceEmitter*>(emitter))
                surface->setMeshName(spawn.meshName);
}

void ParticleEffect::attachTo(Ogre::SceneNode* value, const Ogre::Vector3& position)
{
    attachToNode(value);
    // Comes after the reparenting because the position counts in the new parent's frame;
    // orientation and scale stay as they were.
    if (node)
        node->setPosition(position);
}

void ParticleEffect::detach()
{
    if (parent && node) {
        // The node may have been moved elsewhere meanwhile; Ogre must not be asked to remove a
        // child the parent does not hold.
        if (node->getParentSceneNode() == parent)
            parent->removeChild(node);
        parent = nullptr;
    }
    if (system)
        system->stop();
}

void ParticleEffect::start()
{
    const SoundSet::Sound* fire = source.sounds.getActiveSound("fire");
    // Both strings of the sound entry must be filled, or the effect starts silently.
    if (fire && !fire->first.empty() && !fire->second.empty()) {
        const int category =
            source.sounds.hasCategory("default") ? source.sounds.getCategory("default") : DEFAULT_SOUND_CATEGORY;
        SoundMessage sound(objectId, fire->first, fire->second, category);
        // Uses the parent's world position, so the effect's own offset from the parent is not
        // counted; without a parent the sound sits at the origin.
        sound.position = parent ? parent->_getDerivedPosition() : Ogre::Vector3::ZERO;
        sound.value = 1.0f;
        broadcast(sound, 0);
    }
    if (system) {
        system->start();
        Killable::setDead(false);
    }
}

void ParticleEffect::startFastForward(float time, float interval)
{
    if (!system)
        return;
    system->start();
    system->fastForward(time, interval);
    Killable::setDead(false);
}

// Without kill the dead flag is left alone, so particles already in flight can fade out until the
// system reports that it stopped.
void ParticleEffect::stop(bool kill)
{
    if (system)
        system->stop();
    if (kill)
        Killable::setDead(true);
}

void ParticleEffect::reset()
{
    stop(true);
    detach();
    // Calling detach clears only a parent set through attachToNode; this also takes the node from
    // one that someone else gave it.
    if (node && node->getParentSceneNode())
        node->getParentSceneNode()->removeChild(node);
    hide();
}

void ParticleEffect::show()
{
    visible = true;
    if (node)
        node->setVisible(true);
}

void ParticleEffect::hide()
{
    visible = false;
    if (node)
        node->setVisible(false);
}

// Only reports the life state; neither the time step nor the game data is used, and the system is
// not moved on here.
bool ParticleEffect::update(float, GameData*)
{
    return !isDead();
}

void ParticleEffect::pause()
{
    ToggleableEffect::pause();
    if (system)
        system->pause();
}

void ParticleEffect::resume()
{
    ToggleableEffect::resume();
    if (system)
        system->resume();
}

void ParticleEffect::onSystemEvent(ParticleLayerSystem*, int event)
{
    // Other events leave the state alone.
    if (event == EVENT_STOPPED)
        Killable::setDead(true);
}
