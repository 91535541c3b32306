#pragma once
// One bullet in flight on the client: a tail billboard turned along the flight and a glowing head, in the
// battle effect pools' billboard sets of the bullet template's material, with the shot's loop, impact and
// stop sounds. Its update moves the bullet record (nothing else moves bullets on the client). Owned by the
// star-system scene's beams; the record belongs to the bullet pool and is never touched once it has ended
// the visual, as the pool re-uses it.
#include <cstdint>

#include "core/MessageDispatcher.h"
#include "gamedata/Killable.h"
#include "scene/ToggleableEffect.h"
#include "ships/ProjectileVisual.h"

class BulletProjectile;
class BulletTemplate;

namespace Ogre {
class Billboard;
class BillboardSet;
}

class BeamVisual : public Killable, public ToggleableEffect, public ProjectileVisual {
public:
    static constexpr int BILLBOARD_POOL = 500;
    // The head sits this many template scales ahead of the tail.
    static constexpr float HEAD_OFFSET = 0.4f;
    static constexpr float LOOP_VOLUME = 3.0f;

    // Becomes the shot's visual. A shot without a bullet template, or no battle effect pools, draws nothing.
    explicit BeamVisual(BulletProjectile* shot);
    ~BeamVisual() override;
    BeamVisual(const BeamVisual&) = delete;
    BeamVisual& operator=(const BeamVisual&) = delete;

    // Moves the shot and the billboards; false once dead. A paused visual waits (true) without moving.
    bool update(float dt, GameData* gameData) override;
    // The shot has hit: its impact sound.
    void createBeamImpactEffect();

    // The record's side: it has ended (the visual lets go of it) or struck.
    void kill(bool value) override;
    void createImpactEffect(const Ogre::Vector3& point) override;

    int32_t getSoundObjectId() const { return soundObjectId; }
    BulletProjectile* getShot() const { return shot; }
    Ogre::Billboard* getTail() const { return tail; }
    Ogre::Billboard* getHead() const { return head; }

    MessageDispatcher dispatcher;

private:
    void place();

    int32_t soundObjectId;
    BulletProjectile* shot;
    const BulletTemplate* source = nullptr;
    Ogre::BillboardSet* tailSet = nullptr;
    Ogre::BillboardSet* headSet = nullptr;
    Ogre::Billboard* tail = nullptr;
    Ogre::Billboard* head = nullptr;
    Ogre::Vector3 lastPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 lastVelocity = Ogre::Vector3::ZERO;
    bool soundManagerAdded = false;
};
