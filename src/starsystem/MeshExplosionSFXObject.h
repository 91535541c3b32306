#pragma once
// The large explosion of a destroyed hull: an explosion template's effect emitting from the hull's collision
// mesh, on a node of its own that drifts and turns on with the unit's last motion. Lent out by the
// BulletManager's mesh explosion pools (created, or taken and started anew, for each destroyed unit) and run
// by the star-system scene as a pooled effect; the node belongs to the scene manager and goes with the object.
#include <cstdint>
#include <string>

#include "gamedata/SpaceUnitMotion.h"
#include "scene/EffectHolder.h"
#include "scene/PoseInterpolator.h"
#include "starsystem/PooledEffect.h"

class ExplosionTemplate;

namespace Ogre {
class SceneManager;
class SceneNode;
}

class MeshExplosionSFXObject : public PooledEffect {
public:
    // The motion is stepped this often; the interpolator smooths the node between the steps.
    static constexpr float MOTION_STEP = 0.1f;

    // Makes the node "MeshExplosionSFXObject/" + n (n the process-wide count, the first being 1), not
    // attached; the object is dead until createMeshExplosion starts it.
    MeshExplosionSFXObject(const ExplosionTemplate& source, const std::string& meshName,
                           Ogre::SceneManager* sceneManager);
    ~MeshExplosionSFXObject() override;
    MeshExplosionSFXObject(const MeshExplosionSFXObject&) = delete;
    MeshExplosionSFXObject& operator=(const MeshExplosionSFXObject&) = delete;

    // Takes the unit's last motion, goes to the position and starts the template's effect with the mesh
    // name; alive and under the root node only when the effect got a particle system, else dead.
    void createMeshExplosion(const SpaceUnitMotion& motion, const Ogre::Vector3& position, float sizeFactor = 1.0f);
    // Drift and turn, finished effects removed; false once dead (also when its last effect is over).
    bool update(float dt, GameData* gameData) override;
    void pause() override;
    void resume() override;
    Ogre::Vector3 getPosition() const;
    // Out from under the root node (the pooled state); the effects stay until release.
    void detach();
    // Every effect cleared and the node destroyed.
    void release();

    bool isDead() const override { return dead; }
    void start() override;
    void stop() override;
    const void* getOwner() const override { return nullptr; }
    void returnToPool() override;

    bool isAttached() const { return attached; }
    const std::string& getMeshName() const { return meshName; }
    const ExplosionTemplate& getTemplate() const { return source; }
    Ogre::SceneNode* getNode() const { return node; }
    const SpaceUnitMotion& getMotion() const { return motion; }
    const EffectHolder& getHolder() const { return holder; }
    static int32_t peekNextNumber();

private:
    const ExplosionTemplate& source;
    std::string meshName;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* node = nullptr;
    SpaceUnitMotion motion;
    PoseInterpolator interpolator;
    EffectHolder holder;
    float stepTimer = 0.0f;
    bool attached = false;
    bool dead = true;
};
