#pragma once
// The shield's flash where a shot struck it: a pooled "ShieldEffectOne" particle system on a node of its own
// under the ship's node, turned to the hit normal, for 1.5 s of frame time. Owned by the ship visual's hit
// effects; the particle system goes back to the battle effect pool when the effect is deleted.
#include "starsystem/BattleHitEffect.h"

namespace Ogre {
class ParticleSystem;
class Quaternion;
}

class ShieldEffectOne : public BattleHitEffect {
public:
    static constexpr const char* POOL_NAME = "ShieldEffectOne";
    static constexpr float LIFETIME = 1.5f;
    static constexpr float SCALE = 10.0f;

    // Without a pooled system (or without a parent node) the effect shows nothing but still runs its time.
    ShieldEffectOne(std::unique_ptr<ShieldHitEvent> event, Ogre::SceneNode* parentNode, Ogre::SceneManager* sceneManager);
    ~ShieldEffectOne() override;

    void update(float dt) override;

    // The rotation whose x, y and z axes are the normal, a vector perpendicular to it and their cross
    // product; identity for a zero or broken normal.
    static Ogre::Quaternion orientationFor(const Ogre::Vector3& normal);

    Ogre::ParticleSystem* getSystem() const { return system; }
    Ogre::SceneNode* getNode() const { return node; }
    float getElapsed() const { return elapsed; }

private:
    Ogre::ParticleSystem* system = nullptr;
    Ogre::SceneNode* node = nullptr;
    float elapsed = 0.0f;
};
