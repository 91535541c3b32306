#pragma once
// One particle system of an explosion template at one detail level, on a scene node of its own: prepared
// hidden, scaled by the template, shown where a user attaches it and aged until the template's lifetime is
// over. Owned by the effect pools of the BulletManager or by the weapon model that made it.
#include <string>

#include <OgreVector.h>

#include "gamedata/Killable.h"

class ExplosionTemplate;

namespace Ogre {
class ParticleSystem;
class SceneManager;
class SceneNode;
}

// The detail levels of effects: 0 "high", 1 "medium", 2 "low", 3 "none"; any other value "unknown".
std::string effectLodName(int lod);

class ParticleEffect : public Killable {
public:
    static constexpr int LOD_HIGH = 0;
    static constexpr int LOD_MEDIUM = 1;
    static constexpr int LOD_LOW = 2;

    // Creates the template's particle system of that level in the scene manager; a system the engine cannot
    // make is logged and leaves the effect without one (getSystem() is null).
    ParticleEffect(const ExplosionTemplate& source, int lod, Ogre::SceneManager* sceneManager, int number);
    ~ParticleEffect() override;
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;

    // Template id + "/" + the level's name: the key of the pool the effect goes back to.
    const std::string& getPoolKey() const { return poolKey; }
    // A process-wide running number: the key of the effect in its user's tables.
    int getId() const { return id; }
    int getNumber() const { return number; }
    int getLod() const { return lod; }
    const ExplosionTemplate& getTemplate() const { return source; }
    Ogre::ParticleSystem* getSystem() const { return system; }
    Ogre::SceneNode* getNode() const { return node; }

    // No particles yet, hidden, on its own detached node.
    void prepare();
    void show();
    void hide();
    bool isVisible() const { return visible; }
    void setScale(float value);
    // Puts the effect's node under the parent at the position (in the parent's frame).
    void attachTo(Ogre::SceneNode* parent, const Ogre::Vector3& position);
    void detach();
    // Ages the effect; once it has lived the template's lifetime it is hidden and dead.
    void update(float dt);
    float getAge() const { return age; }
    // Back to the pooled state: prepared, detached, age 0, alive.
    void reset();

private:
    const ExplosionTemplate& source;
    int lod;
    int number;
    int id;
    std::string poolKey;
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* node = nullptr;
    Ogre::ParticleSystem* system = nullptr;
    float age = 0.0f;
    bool visible = false;
};
