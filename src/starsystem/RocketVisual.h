#pragma once
// A rocket in flight (unit kind 7): a node "Rocket/" + id carrying a trail particle system lent by the battle
// effect pools under the rocket template's id, and the rocket's looping flight sound. Its update flies the
// rocket (nothing else moves rockets on the client). Owned by the star-system scene (its objects or its
// rockets); the particle system goes back to the pool with the visual.
#include "scene/SpaceUnitVisual.h"

class Rocket;
class RocketTemplate;

namespace Ogre {
class ParticleSystem;
}

class RocketVisual : public SpaceUnitVisual {
public:
    static constexpr float SOUND_VELOCITY_FACTOR = 3.0f;

    RocketVisual(Rocket* rocket, Scene* scene);
    ~RocketVisual() override;

    // The rocket's flight, the node and the sound follow; a dead visual stays for its owner to delete.
    bool update(float dt, GameData* gameData) override;

    Ogre::ParticleSystem* getTrail() const { return trail; }
    int32_t getSoundObjectId() const { return soundObjectId; }
    const RocketTemplate* getTemplate() const { return source; }

private:
    Ogre::Vector3 soundVelocity() const;

    Rocket* rocket;
    const RocketTemplate* source = nullptr;
    Ogre::ParticleSystem* trail = nullptr;
    int32_t soundObjectId;
    bool soundManagerAdded = false;
};
