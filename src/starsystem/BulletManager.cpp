#include "starsystem/BulletManager.h"

#include <algorithm>
#include <cmath>

#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/Globals.h"
#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "scene/ShipModel.h"
#include "ships/ExplosionTemplate.h"
#include "gamedata/SpaceUnitMotion.h"
#include "ships/ShipHull.h"
#include "starsystem/MeshExplosionSFXObject.h"
#include "starsystem/ShieldEffectOne.h"
#include "ships/NamedTemplate.h"

BulletManager* BulletManager::instance = nullptr;

namespace {

// The name of the mesh a model view shows; empty for a view that is not a loaded model.
std::string meshNameOf(const ShipModelView* view)
{
    const auto* model = dynamic_cast<const ShipModel*>(view);
    return model ? model->meshName : std::string();
}

} // namespace

BulletManager::BulletManager(Ogre::SceneManager* sceneManager) : sceneManager(sceneManager)
{
    instance = this;
    EffectPool::publish(this);
}

BulletManager::~BulletManager()
{
    for (auto& entry : billboardSets) {
        if (entry.second->getParentSceneNode())
            entry.second->getParentSceneNode()->detachObject(entry.second);
        sceneManager->destroyBillboardSet(entry.second);
    }
    for (auto& pool : shieldPools)
        for (Ogre::ParticleSystem* system : pool.second) {
            if (system->getParentSceneNode())
                system->getParentSceneNode()->detachObject(system);
            sceneManager->destroyParticleSystem(system);
        }
    for (auto& pool : rocketPools)
        for (Ogre::ParticleSystem* trail : pool.second) {
            if (trail->getParentSceneNode())
                trail->getParentSceneNode()->detachObject(trail);
            sceneManager->destroyParticleSystem(trail);
        }
    // Mesh explosions first: they give their effects back to the explosion pools as they go.
    for (auto& pool : meshExplosionPools)
        for (MeshExplosionSFXObject* object : pool.second)
            delete object;
    meshExplosionPools.clear();
    for (auto& pool : explosionPools)
        for (ParticleEffect* effect : pool.second)
            delete effect;
    explosionPools.clear();
    if (instance == this)
        instance = nullptr;
}

void BulletManager::preloadExplosions(const std::string& group)
{
    ResourceTable<ExplosionTemplate>* templates =
        ResourceMananger::getSingleton()->getTable<ExplosionTemplate>("ExplosionTemplates");
    if (!templates || !sceneManager)
        return;
    for (ExplosionTemplate* source = templates->first(); source; source = templates->next()) {
        preloadSystem(*source, ParticleEffect::LOD_HIGH, source->particleSystemNameHigh, group);
        preloadSystem(*source, ParticleEffect::LOD_MEDIUM, source->particleSystemNameMedium, group);
        preloadSystem(*source, ParticleEffect::LOD_LOW, source->particleSystemNameLow, group);
    }
}

void BulletManager::preloadSystem(const ExplosionTemplate& source, int lod, const std::string& systemName,
                                  const std::string& group)
{
    const int count = preloadCount(group, systemName);
    for (int number = 0; number < count; ++number) {
        auto* effect = new ParticleEffect(source, lod, sceneManager, number);
        if (!effect->getSystem()) {
            delete effect; // the effect logged it; the next ones would fail the same way
            return;
        }
        effect->hide();
        getSFXPool(effect->getPoolKey()).push_back(effect);
    }
}

int BulletManager::preloadCount(const std::string& group, const std::string& systemName) const
{
    const float value = Globals::getSingleton()->getNumberOrZero("particleSystems", group, systemName);
    int count = value > 0.0f ? static_cast<int>(std::min(value, float(MAX_PRELOAD_COUNT + 1))) : 0;
    if (count > MAX_PRELOAD_COUNT) {
        writeLog("BulletManager::preloadExplosions: count of particle system '" + systemName + "' in group '" +
                     group + "' is above " + std::to_string(MAX_PRELOAD_COUNT) + ", using " +
                     std::to_string(MAX_PRELOAD_COUNT),
                 "log.txt");
        count = MAX_PRELOAD_COUNT;
    }
    return count;
}

void BulletManager::preloadParticleSystems(const std::string& group)
{
    if (!sceneManager)
        return;
    preloadPool(getShieldPool(ShieldEffectOne::POOL_NAME), ShieldEffectOne::POOL_NAME,
                preloadCount(group, ShieldEffectOne::POOL_NAME));
    // The weapon template reader keeps rockets as named templates.
    ResourceTable<NamedTemplate>* templates =
        ResourceMananger::getSingleton()->getTable<NamedTemplate>("RocketTemplates");
    for (NamedTemplate* rocket = templates ? templates->first() : nullptr; rocket; rocket = templates->next()) {
        // A key of the global parameters cannot hold a slash: the count is kept under dots.
        std::string key = rocket->name;
        std::replace(key.begin(), key.end(), '/', '.');
        preloadPool(getRocketPool(rocket->name), rocket->name, preloadCount(group, key));
    }
}

void BulletManager::preloadPool(std::vector<Ogre::ParticleSystem*>& pool, const std::string& templateName, int count)
{
    for (int number = 0; number < count; ++number) {
        Ogre::ParticleSystem* system = nullptr;
        try {
            system = sceneManager->createParticleSystem(
                templateName + "/pool/" + std::to_string(++pooledSystemCounter), templateName);
        } catch (const Ogre::Exception&) {
            writeLog("BulletManager::preloadParticleSystems: particle system template '" + templateName + "' not found",
                     "log.txt");
            return;
        }
        parkSystem(system);
        pool.push_back(system);
    }
}

void BulletManager::parkSystem(Ogre::ParticleSystem* system)
{
    if (system->getParentSceneNode())
        system->getParentSceneNode()->detachObject(system);
    system->setEmitting(false);
    system->clear();
}

ParticleEffect* BulletManager::popExplosion(const std::string& templateId)
{
    for (int lod : {ParticleEffect::LOD_HIGH, ParticleEffect::LOD_MEDIUM, ParticleEffect::LOD_LOW}) {
        auto found = explosionPools.find(templateId + "/" + effectLodName(lod));
        if (found == explosionPools.end() || found->second.empty())
            continue;
        ParticleEffect* effect = found->second.back();
        found->second.pop_back();
        return effect;
    }
    return nullptr;
}

ParticleEffect* BulletManager::popEffect(const std::string& key)
{
    auto found = explosionPools.find(key);
    if (found == explosionPools.end() || found->second.empty())
        return nullptr;
    ParticleEffect* effect = found->second.back();
    found->second.pop_back();
    return effect;
}

void BulletManager::pushExplosionSFXObject(ParticleEffect* effect)
{
    if (!effect)
        return;
    auto found = explosionPools.find(effect->getPoolKey());
    if (found == explosionPools.end()) {
        delete effect;
        return;
    }
    effect->reset();
    found->second.push_back(effect);
}

std::string BulletManager::meshNameForExplosion(const ShipHull& hull) const
{
    if (hull.collisionModel)
        return meshNameOf(hull.collisionModel);
    writeLog("BulletManager::popMeshExplosionSFXObject: no collision mesh found for hull '" + hull.id +
                 "', using standard mesh instead",
             "log.txt");
    return meshNameOf(hull.model);
}

MeshExplosionSFXObject* BulletManager::popMeshExplosionSFXObject(const ShipHull& hull, const SpaceUnitMotion& motion,
                                                                 Ogre::SceneNode* node)
{
    return popExplosionForUnit(hull, motion, node ? node->_getDerivedPosition() : motion.position);
}

float BulletManager::effectSizeFactor(const ShipHull& hull)
{
    constexpr float FRIGATE_HALF_LENGTH = 3.0f;
    if (!hull.model)
        return 1.0f;
    const Ogre::Vector3 half = hull.model->getMeshHalfSize() * hull.model->getScaling();
    const float length = std::max({half.x, half.y, half.z});
    if (!std::isfinite(length) || length <= 0.0f)
        return 1.0f;
    return std::clamp(length / FRIGATE_HALF_LENGTH, 0.25f, 4.0f);
}

MeshExplosionSFXObject* BulletManager::popExplosionForUnit(const ShipHull& hull, const SpaceUnitMotion& motion,
                                                           const Ogre::Vector3& position)
{
    const std::string meshName = meshNameForExplosion(hull);
    MeshExplosionSFXObject* object = nullptr;
    auto found = meshExplosionPools.find(meshName);
    if (found != meshExplosionPools.end() && !found->second.empty()) {
        object = found->second.back();
        found->second.pop_back();
    } else {
        const ExplosionTemplate* source = hull.getExplosionTemplate(MESH_EXPLOSION_TEMPLATE_TYPE);
        if (!source) {
            writeLog("no explosion template found for hull '" + hull.id + "'", "log.txt");
            return nullptr;
        }
        object = new MeshExplosionSFXObject(*source, meshName, sceneManager);
    }
    object->createMeshExplosion(motion, position, effectSizeFactor(hull));
    return object;
}

void BulletManager::pushSFXObject(MeshExplosionSFXObject* object)
{
    if (!object)
        return;
    const bool hasPool = meshExplosionPools.count(object->getMeshName()) > 0;
    if (!hasPool || meshExplosionPools.size() < MESH_POOL_NAME_LIMIT) {
        object->stop();
        object->detach();
        getMeshExplosionPool(object->getMeshName()).push_back(object);
        return;
    }
    delete object;
}

Ogre::BillboardSet* BulletManager::getBillboardSet(const std::string& materialName, Ogre::BillboardType type,
                                                   int poolSize)
{
    auto found = billboardSets.find(materialName);
    if (found != billboardSets.end())
        return found->second;
    const unsigned int size = poolSize < 0 ? DEFAULT_BILLBOARD_POOL_SIZE : static_cast<unsigned int>(poolSize);
    Ogre::BillboardSet* set = sceneManager->createBillboardSet(materialName, size);
    sceneManager->getRootSceneNode()->attachObject(set);
    try {
        set->setMaterialName(materialName, Ogre::RGN_AUTODETECT);
    } catch (const Ogre::Exception&) {
        // The engine's default material in its place: the set must never draw without one.
        set->setMaterial(Ogre::MaterialManager::getSingleton().getDefaultMaterial(false));
        writeLog("BulletManager::getBillboardSet: material '" + materialName + "' not found", "log.txt");
    }
    set->setBillboardType(type);
    set->setCommonUpVector(Ogre::Vector3::UNIT_Y);
    set->setBounds(Ogre::AxisAlignedBox(Ogre::AxisAlignedBox::EXTENT_INFINITE), 0.0f);
    billboardSets[materialName] = set;
    return set;
}

BulletManager::ExplosionPool& BulletManager::getSFXPool(const std::string& key) { return explosionPools[key]; }

BulletManager::ShieldPool& BulletManager::getShieldPool(const std::string& name) { return shieldPools[name]; }

BulletManager::RocketPool& BulletManager::getRocketPool(const std::string& name) { return rocketPools[name]; }

BulletManager::MeshExplosionPool& BulletManager::getMeshExplosionPool(const std::string& meshName)
{
    return meshExplosionPools[meshName];
}

Ogre::ParticleSystem* BulletManager::popShieldEffect(const std::string& name)
{
    ShieldPool& pool = getShieldPool(name);
    if (pool.empty())
        return nullptr;
    Ogre::ParticleSystem* system = pool.back();
    pool.pop_back();
    return system;
}

void BulletManager::pushShieldEffect(const std::string& name, Ogre::ParticleSystem* system)
{
    if (!system)
        return;
    parkSystem(system);
    getShieldPool(name).push_back(system);
}

Ogre::ParticleSystem* BulletManager::popRocketTrail(const std::string& name)
{
    RocketPool& pool = getRocketPool(name);
    if (pool.empty())
        return nullptr;
    Ogre::ParticleSystem* trail = pool.back();
    pool.pop_back();
    return trail;
}

void BulletManager::pushRocketTrail(const std::string& name, Ogre::ParticleSystem* trail)
{
    if (!trail)
        return;
    parkSystem(trail);
    getRocketPool(name).push_back(trail);
}
