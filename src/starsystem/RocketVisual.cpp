/*
 * Keeps the picture and sound of a flying rocket in step with its game data. The constructor
 * borrows a trail from the BulletManager and, once that hangs on the node, starts the loop sound;
 * each update moves the rocket first and then passes the new pose to the visual, the sound and the
 * node; the destructor returns the trail and stops the sound. The play, move and stop messages
 * share one sound object id, which ties them to the same sound source.
 */
#include "starsystem/RocketVisual.h"

#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "gamedata/Rocket.h"
#include "gamedata/UnitPose.h"
#include "scene/SceneCounters.h"
#include "ships/NamedTemplate.h"
#include "ships/RocketTemplate.h"
#include "starsystem/BulletManager.h"

namespace {

// Called while the base class is being initialised, so it can use no member of the visual. Ogre
// refuses a second node of the same name, which limits a scene manager to one such node per rocket
// id.
Ogre::SceneNode* rocketNode(Rocket* rocket, Scene* scene)
{
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager || !rocket)
        return nullptr;
    return manager->getRootSceneNode()->createChildSceneNode("Rocket/" + std::to_string(rocket->id));
}

} // namespace

RocketVisual::RocketVisual(Rocket* rocket, Scene* scene)
    : SpaceUnitVisual(rocket, scene, rocketNode(rocket, scene), nullptr), rocket(rocket),
      soundObjectId(nextSceneObjectId())
{
    if (rocket)
        source = dynamic_cast<const RocketTemplate*>(static_cast<const NamedTemplate*>(rocket->rocketTemplate));
    BulletManager* pools = BulletManager::getSingletonPtr();
    trail = source && pools ? pools->popRocketTrail(source->name) : nullptr;
    // A trail already borrowed stays in the member even when there is no node, so the destructor
    // still returns it.
    if (!trail || !node)
        return; // no particles, and no loop sound either
    node->attachObject(trail);
    trail->setEmitting(true);
    if (MessageReceiver* sounds = getSoundManagerReceiver()) {
        firstDispatcher.addReceiver(sounds, false);
        soundManagerAdded = true;
    }
    const SoundSet::Sound* loop = source->sounds.getActiveSound("loop");
    if (loop && !loop->first.empty() && !loop->second.empty()) {
        SoundMessage message(soundObjectId, loop->first, loop->second, source->loopSoundCategory, rocket->position,
                             soundVelocity(), 1.0f);
        firstDispatcher.broadcast(message, SoundMessage::PLAY_CUE);
    }
}

RocketVisual::~RocketVisual()
{
    // A trail implies a source, as the constructor asks the pool only with a template. It must
    // leave the node before it goes back, because an Ogre object can hang on one node at a time
    // and the next borrower attaches it anew.
    if (trail) {
        trail->setEmitting(false);
        if (trail->getParentSceneNode())
            trail->getParentSceneNode()->detachObject(trail);
        if (BulletManager* pools = BulletManager::getSingletonPtr())
            pools->pushRocketTrail(source->name, trail);
        else if (sceneManager)
            sceneManager->destroyParticleSystem(trail);
    }
    // Sent before the receiver is removed below; the other way round the sound manager would miss
    // the stop.
    SoundMessage stop(soundObjectId, 1.0f);
    firstDispatcher.broadcast(stop, SoundMessage::STOP_OBJECT_SOUNDS);
    if (soundManagerAdded)
        if (MessageReceiver* sounds = getSoundManagerReceiver())
            firstDispatcher.removeReceiver(sounds);
}

Ogre::Vector3 RocketVisual::soundVelocity() const
{
    // With a face of unit length and a velocity of 10, the sound gets a vector of length 30.
    return rocket ? rocket->face * rocket->velocity * SOUND_VELOCITY_FACTOR : Ogre::Vector3::ZERO;
}

bool RocketVisual::update(float dt, GameData* gameData)
{
    if (isDead() || !unit)
        return true;
    rocket->update(static_cast<const GameData*>(gameData), dt);
    if (isDead() || !unit)
        return true; // the flight ended it
    resetFrom(UnitPose::fromVectors(rocket->position, rocket->face, rocket->up));
    SoundMessage move(rocket->position, soundObjectId, soundVelocity());
    firstDispatcher.broadcast(move, SoundMessage::MOVE_OBJECT_SOUNDS);
    SpaceUnitVisual::update(dt, gameData);
    if (node)
        node->setPosition(rocket->position); // outside battles too: the rocket's own flight is the pose
    return true;
}
