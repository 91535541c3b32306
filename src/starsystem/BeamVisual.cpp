#include "starsystem/BeamVisual.h"

#include <OgreBillboard.h>
#include <OgreBillboardSet.h>

#include "audio/AudioManagers.h"
#include "audio/SoundMessage.h"
#include "scene/SceneCounters.h"
#include "ships/BulletProjectile.h"
#include "ships/BulletTemplate.h"
#include "starsystem/BulletManager.h"

namespace {

Ogre::Billboard* makeBillboard(Ogre::BillboardSet* set, const Ogre::Vector3& position, float scale,
                               const Ogre::Vector3& direction)
{
    Ogre::Billboard* billboard = set ? set->createBillboard(position, Ogre::ColourValue::White) : nullptr;
    if (!billboard)
        return nullptr; // the set is full
    billboard->setDimensions(scale, scale);
    billboard->mDirection = direction;
    return billboard;
}

} // namespace

BeamVisual::BeamVisual(BulletProjectile* shot) : soundObjectId(nextSceneObjectId()), shot(shot)
{
    if (!shot)
        return;
    source = dynamic_cast<const BulletTemplate*>(shot->getWeaponTemplate());
    shot->visual = this;
    lastPosition = shot->position;
    lastVelocity = shot->direction * shot->speed;
    BulletManager* pools = BulletManager::getSingletonPtr();
    if (source && pools) {
        tailSet = pools->getBillboardSet(source->material + "/Tail", Ogre::BBT_ORIENTED_SELF, BILLBOARD_POOL);
        headSet = pools->getBillboardSet(source->material + "/Head", Ogre::BBT_POINT, BILLBOARD_POOL);
        tail = makeBillboard(tailSet, shot->position, source->scale, shot->direction);
        head = makeBillboard(headSet, shot->position + shot->direction * (HEAD_OFFSET * source->scale), source->scale,
                             shot->direction);
    }
    if (MessageReceiver* sounds = getSoundManagerReceiver()) {
        dispatcher.addReceiver(sounds, false);
        soundManagerAdded = true;
    }
    const SoundSet::Sound* loop = source ? source->sounds.getActiveSound("loop") : nullptr;
    if (loop && !loop->first.empty() && !loop->second.empty()) {
        SoundMessage message(soundObjectId, loop->first, loop->second, source->loopSoundCategory, shot->position,
                             lastVelocity, LOOP_VOLUME);
        dispatcher.broadcast(message, SoundMessage::PLAY_MOVING_CUE);
    }
}

BeamVisual::~BeamVisual()
{
    SoundMessage stop(soundObjectId, 1.0f);
    dispatcher.broadcast(stop, SoundMessage::STOP_OBJECT_SOUNDS);
    if (soundManagerAdded)
        if (MessageReceiver* sounds = getSoundManagerReceiver())
            dispatcher.removeReceiver(sounds);
    // The sets belong to the pools of this scene, which outlive its beams.
    if (tail && tailSet)
        tailSet->removeBillboard(tail);
    if (head && headSet)
        headSet->removeBillboard(head);
    if (shot && shot->visual == this)
        shot->visual = nullptr;
}

bool BeamVisual::update(float dt, GameData*)
{
    if (isDead() || !shot)
        return false;
    if (paused)
        return true;
    shot->update(dt); // may end the record, and with it this visual
    if (isDead() || !shot)
        return false;
    place();
    return true;
}

void BeamVisual::place()
{
    lastPosition = shot->position;
    lastVelocity = shot->direction * shot->speed;
    const float scale = source ? source->scale : 0.0f;
    if (tail) {
        tail->setPosition(shot->position);
        tail->mDirection = shot->direction;
    }
    if (head) {
        head->setPosition(shot->position + shot->direction * (HEAD_OFFSET * scale));
        head->mDirection = shot->direction;
    }
}

void BeamVisual::createBeamImpactEffect()
{
    const SoundSet::Sound* impact = source ? source->sounds.getActiveSound("impact") : nullptr;
    if (!impact || impact->first.empty() || impact->second.empty())
        return;
    const Ogre::Vector3 position = shot ? shot->position : lastPosition;
    const Ogre::Vector3 velocity = shot ? shot->direction * shot->speed : lastVelocity;
    SoundMessage message(-1, impact->first, impact->second, source->impactSoundCategory, position, velocity, 1.0f);
    dispatcher.broadcast(message, SoundMessage::PLAY_CUE);
}

void BeamVisual::kill(bool value)
{
    if (!value)
        return;
    setDead(true);
    if (shot) {
        lastPosition = shot->position;
        lastVelocity = shot->direction * shot->speed;
        if (shot->visual == this)
            shot->visual = nullptr;
    }
    shot = nullptr;
}

void BeamVisual::createImpactEffect(const Ogre::Vector3&)
{
    createBeamImpactEffect();
}
