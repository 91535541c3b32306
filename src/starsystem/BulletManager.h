#pragma once
// The client's store of reusable battle effects for one star-system scene: pools of explosion particle
// effects (preloaded from the global parameters), shield effects, rocket trails and mesh explosions, and one
// billboard set per material for bullets and rocket tails. The star-system scene creates it with its scene
// manager and deletes it with the scene; while it lives it is published in a process-wide pointer (and as
// the scene's EffectPool, through which the effect holders borrow particle effects). Pooled
// objects belong to the manager; a popped one belongs to its user until it is pushed back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <OgreBillboardSet.h>

#include "scene/EffectPool.h"
#include "scene/ParticleEffect.h"

class MeshExplosionSFXObject;
class ShipHull;
class SpaceUnitMotion;

namespace Ogre {
class ParticleSystem;
class SceneManager;
class SceneNode;
}

class BulletManager : public EffectPool {
public:
    // Last in, first out: push_back and take from the back.
    using ExplosionPool = std::vector<ParticleEffect*>;
    using ShieldPool = std::vector<Ogre::ParticleSystem*>;
    using RocketPool = std::vector<Ogre::ParticleSystem*>;
    using MeshExplosionPool = std::vector<MeshExplosionSFXObject*>;

    // A billboard set requested with a negative pool size gets this many billboards.
    static constexpr int DEFAULT_BILLBOARD_POOL_SIZE = 20;
    // Mesh explosion pools are kept for at most this many mesh names (see pushSFXObject).
    static constexpr size_t MESH_POOL_NAME_LIMIT = 10;
    // A count in the global parameters above this is taken as this (and logged): a broken value must not
    // build thousands of particle systems.
    static constexpr int MAX_PRELOAD_COUNT = 256;
    // The explosion kind of the template a hull needs for its mesh explosion.
    static constexpr int32_t MESH_EXPLOSION_TEMPLATE_TYPE = 7;

    explicit BulletManager(Ogre::SceneManager* sceneManager);
    ~BulletManager() override;
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;

    // The manager of the scene shown; null while none lives.
    static BulletManager* getSingletonPtr() { return instance; }

    // For every explosion template and each of its three particle systems, as many hidden effects as
    // "particleSystems" / group / system name gives (0 when missing).
    void preloadExplosions(const std::string& group);
    // The last pooled effect of the template at the highest level that has one; null when none has.
    ParticleEffect* popExplosion(const std::string& templateId);
    // Back into the pool of its key (stopped, dead, detached, hidden); an effect whose key has no pool is
    // deleted.
    void pushExplosionSFXObject(ParticleEffect* effect);
    // The effect holders' side: the last effect of exactly that pool; pushing is pushExplosionSFXObject.
    ParticleEffect* popEffect(const std::string& key) override;
    void pushEffect(ParticleEffect* effect) override { pushExplosionSFXObject(effect); }

    // The destroyed hull's mesh explosion, started with the unit's last motion at the node's position (the
    // motion's without a node): from the pool of the hull's collision mesh, else new from the hull's
    // template of kind 7; null (logged) without such a template. A started one may be dead at once (its
    // effect found no particle system): the scene then hands it straight back.
    MeshExplosionSFXObject* popMeshExplosionSFXObject(const ShipHull& hull, const SpaceUnitMotion& motion,
                                                      Ogre::SceneNode* node);
    // How large the hull's explosions are drawn against their templates: its half length against a frigate's
    // (3 units), from 0.25 to 4; 1 for a hull without a model. A corvette's end stays near the corvette.
    static float effectSizeFactor(const ShipHull& hull);
    // The same at a position: for a ship's end, its modules and the wrecks; sized by the hull.
    MeshExplosionSFXObject* popExplosionForUnit(const ShipHull& hull, const SpaceUnitMotion& motion,
                                                const Ogre::Vector3& position);
    // Detached and pooled when its mesh has no pool yet or fewer than 10 mesh names have pools; else deleted.
    void pushSFXObject(MeshExplosionSFXObject* object);

    // The set of the material, made on its first request (pool size 20 for a negative value) and attached
    // to the root node; later requests get the same set whatever type or size they give.
    Ogre::BillboardSet* getBillboardSet(const std::string& materialName, Ogre::BillboardType type,
                                        int poolSize = -1);

    // The pool of the key, created empty on first use.
    ExplosionPool& getSFXPool(const std::string& key);
    ShieldPool& getShieldPool(const std::string& name);
    RocketPool& getRocketPool(const std::string& name);
    MeshExplosionPool& getMeshExplosionPool(const std::string& meshName);
    bool hasSFXPool(const std::string& key) const { return explosionPools.count(key) > 0; }
    size_t getMeshExplosionPoolCount() const { return meshExplosionPools.size(); }

    // Shield flashes and rocket trails: particle systems of the template of that name, lent out last in
    // first out (null when the pool is empty), taken back detached, cleared and not emitting.
    Ogre::ParticleSystem* popShieldEffect(const std::string& name);
    void pushShieldEffect(const std::string& name, Ogre::ParticleSystem* system);
    Ogre::ParticleSystem* popRocketTrail(const std::string& name);
    void pushRocketTrail(const std::string& name, Ogre::ParticleSystem* trail);
    // The shield pool "ShieldEffectOne" and one rocket pool per rocket template (by its id, which is also
    // its particle system's name) filled with "particleSystems" / group / name systems (the name's slashes
    // as dots; 0 when missing; a template the engine does not know is logged once and fills nothing).
    void preloadParticleSystems(const std::string& group);

    Ogre::SceneManager* getSceneManager() const { return sceneManager; }

private:
    void preloadSystem(const ExplosionTemplate& source, int lod, const std::string& systemName,
                       const std::string& group);
    std::string meshNameForExplosion(const ShipHull& hull) const;
    int preloadCount(const std::string& group, const std::string& systemName) const;
    void preloadPool(std::vector<Ogre::ParticleSystem*>& pool, const std::string& templateName, int count);
    static void parkSystem(Ogre::ParticleSystem* system);

    static BulletManager* instance;

    std::map<std::string, ExplosionPool> explosionPools;
    std::map<std::string, ShieldPool> shieldPools;
    std::map<std::string, RocketPool> rocketPools;
    std::map<std::string, MeshExplosionPool> meshExplosionPools;
    std::map<std::string, Ogre::BillboardSet*> billboardSets;
    Ogre::SceneManager* sceneManager;
    int pooledSystemCounter = 0;
};
