#pragma once
// A continuous beam on the client: an engine billboard chain from the weapon's mount to its target unit's
// visual (or the target point, swept over anew with each shot), in the beam template's material and start
// colour. Made and owned by the firing weapon's WeaponModel, which deletes it once the beam record has ended
// it; the chain and its node belong to the scene manager and go with the visual.
#include <cstdint>

#include <OgreVector.h>

#include "gamedata/Killable.h"
#include "scene/ToggleableEffect.h"
#include "ships/ProjectileVisual.h"

class BeamProjectile;
class BeamTemplate;
class WeaponModel;

namespace Ogre {
class BillboardChain;
class SceneManager;
class SceneNode;
}

class BeamChainVisual : public Killable, public ToggleableEffect, public ProjectileVisual {
public:
    static constexpr int ELEMENT_COUNT = 2;
    static constexpr int MAX_ELEMENTS = 20;
    // The sweep runs at five target distances per second and stops at twice the distance.
    static constexpr float SWEEP_RATE = 5.0f;
    static constexpr float SWEEP_LIMIT = 2.0f;

    // Becomes the weapon model's beam; the chain starts at the mount and ends at the model's target point.
    BeamChainVisual(WeaponModel* weaponModel, Ogre::SceneNode* parentNode, const Ogre::Vector3& mountOffset,
                    Ogre::SceneManager* sceneManager);
    ~BeamChainVisual() override;
    BeamChainVisual(const BeamChainVisual&) = delete;
    BeamChainVisual& operator=(const BeamChainVisual&) = delete;

    // The end point and the chain's two elements; false when dead, without a living weapon model or paused.
    bool update(float dt, GameData* gameData) override;

    // The beam record it shows now (the previous one lets go of it); the record's end follows the record.
    void bind(BeamProjectile* record);
    void kill(bool value) override;
    void createImpactEffect(const Ogre::Vector3&) override {}

    // "BBChain" + the process-wide count of chains made so far, the first being 1.
    static int32_t peekNextChainNumber();

    Ogre::BillboardChain* getChain() const { return chain; }
    Ogre::SceneNode* getBeamNode() const { return beamNode; }
    const Ogre::Vector3& getEndPoint() const { return endPoint; }
    bool isSweeping() const { return sweeping; }
    BeamProjectile* getRecord() const { return record; }

private:
    Ogre::Vector3 targetEnd(GameData* gameData, float k) const;
    void setElements(const Ogre::Vector3& localEnd);

    WeaponModel* weaponModel;
    const BeamTemplate* source = nullptr;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* parentNode;
    Ogre::Vector3 mountOffset;
    Ogre::Vector3 sweepStart = Ogre::Vector3::ZERO;
    Ogre::Vector3 endPoint = Ogre::Vector3::ZERO;
    float sweepTime = 0.0f;
    bool sweeping = false;
    Ogre::SceneNode* beamNode = nullptr;
    Ogre::BillboardChain* chain = nullptr;
    BeamProjectile* record = nullptr;
};
