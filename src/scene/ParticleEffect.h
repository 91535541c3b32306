#pragma once
// One particle system of an explosion template at one detail level, on a scene node of its own, with its
// life state and its "fire" sound. Made in advance by the battle effect pools (or by a weapon model for its
// muzzles); a user attaches it where a spawn says, starts it, and gives it back once it is dead: dead means
// its system reported that it stopped, or it was stopped with kill.
#include <string>

#include <OgreVector.h>

#include "core/MessageDispatcher.h"
#include "gamedata/Killable.h"
#include "scene/ParticleSystemListener.h"
#include "scene/ToggleableEffect.h"

class EffectSpawn;
class ExplosionTemplate;
class ParticleLayerSystem;

namespace Ogre {
class SceneManager;
class SceneNode;
}

// The detail levels of effects: 0 "high", 1 "medium", 2 "low", 3 "none"; any other value "unknown".
std::string effectLodName(int lod);
// 1, 2, 3 ...: the instance names of the particle systems, process-wide.
int nextParticleSystemNumber();

class ParticleEffect : public Killable, public ToggleableEffect, public ParticleSystemListener, public MessageDispatcher {
public:
    static constexpr int LOD_HIGH = 0;
    static constexpr int LOD_MEDIUM = 1;
    static constexpr int LOD_LOW = 2;
    // The sound category of a "fire" sound whose template names none.
    static constexpr int DEFAULT_SOUND_CATEGORY = 46;

    // Creates the template's system of that level (see create). `number` is the user's running number.
    ParticleEffect(const ExplosionTemplate& source, int lod, Ogre::SceneManager* sceneManager, int number = 0);
    ~ParticleEffect() override;
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;

    // Template id + "/" + the level's name: the key of the pool the effect goes back to.
    const std::string& getPoolKey() const { return poolKey; }
    // The object id, from the counter the visuals and controllers share; it names the effect's sounds.
    int getId() const { return objectId; }
    int getNumber() const { return number; }
    int getLod() const { return lod; }
    const ExplosionTemplate& getTemplate() const { return source; }
    // Null when the layer could not make the system (the effect is then dead from the start).
    ParticleLayerSystem* getSystem() const { return system; }
    Ogre::SceneNode* getNode() const { return node; }
    Ogre::SceneNode* getParentNode() const { return parent; }

    // The system, prepared, without query flags, scaled by the template, on a new unattached node.
    void create();
    // The effect's node becomes a child of the node.
    void attachToNode(Ogre::SceneNode* node);
    // Placed, turned (z axis along the spawn's direction) and sized (the template's scale times the spawn's
    // size factor) as the spawn says, revived; a spawn's mesh goes to the emitters of type exactly "MeshSurface".
    void attach(const EffectSpawn& spawn);
    // Under the parent at the position (in the parent's frame): for users without a spawn.
    void attachTo(Ogre::SceneNode* parent, const Ogre::Vector3& position);
    void detach();
    // The "fire" sound at the parent's place (when the template has one), then the system; revived.
    virtual void start();
    // Started and run on by time in steps of interval, silently; revived.
    virtual void startFastForward(float time, float interval);
    // Emission ends; with kill the effect is dead at once.
    virtual void stop(bool kill);
    // Back to the pooled state: stopped, dead, detached, hidden.
    void reset();

    void show();
    void hide();
    bool isVisible() const { return visible; }

    // True while not dead.
    bool update(float dt, GameData* gameData) override;
    void pause() override;
    void resume() override;
    void onSystemEvent(ParticleLayerSystem* system, int event) override;

private:
    // The scale of the template; a value not finite or not above 0 is logged and read as 1.
    float checkedScale() const;
    // The node and the system at the scale (sprite sizes and speeds).
    void applyScale(float scale);

    int objectId;
    std::string poolKey;
    Ogre::SceneNode* parent = nullptr;
    Ogre::SceneNode* node = nullptr;
    Ogre::SceneManager* sceneManager;
    ParticleLayerSystem* system = nullptr;
    const ExplosionTemplate& source;
    int lod;
    int number;
    bool visible = true;
};
