/*
 * Shows a wreck as an entity on its own scene node and drives its effects and its end. The
 * constructor builds node and entity, and either may be missing, so later steps test for them.
 * startEffects reads the entity's skeleton to place fire, while update counts down once the wreck
 * is flagged destroyed and then calls explode. finishDestruction reaches the same explode without
 * waiting, and the exploded flag keeps the two paths from firing twice.
 */
#include "starsystem/WreckVisual.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/HullFacts.h"
#include "gamedata/ShipWreck.h"
#include "scene/EffectSpawn.h"
#include "scene/SceneCounters.h"
#include "scene/ShipModel.h"
#include "ships/ExplosionTemplate.h"
#include "ships/ShipHull.h"
#include "starsystem/BulletManager.h"
#include "starsystem/MeshExplosionSFXObject.h"
#include "starsystem/Scene3D.h"

namespace {

// Runs in the constructor's initializer list, before any member exists, so it takes its inputs as
// arguments. A null result leaves the visual without a node, and the constructor then stops early.
Ogre::SceneNode* wreckNode(ShipWreck* wreck, Scene* scene)
{
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager || !wreck)
        return nullptr;
    return manager->getRootSceneNode()->createChildSceneNode("Wreck" + makeUniqueName(), wreck->position);
}

std::string partMesh(const ShipWreck* wreck)
{
    // The cast passes null through, so a missing wreck, a missing part model and a model of
    // another type all end as an empty mesh name.
    const auto* model = wreck ? dynamic_cast<const ShipModel*>(static_cast<const ShipModelView*>(wreck->getPartModel()))
                              : nullptr;
    return model ? model->meshName : std::string();
}

} // namespace

WreckVisual::WreckVisual(ShipWreck* wreck, Scene* scene)
    : SpaceUnitVisual(wreck, scene, wreckNode(wreck, scene), nullptr), wreck(wreck)
{
    const std::string mesh = partMesh(wreck);
    if (!node || mesh.empty())
        return;
    try {
        // The entity reuses the node's unique name, so two wrecks with the same mesh do not clash
        // in the scene manager.
        entity = sceneManager->createEntity(node->getName(), mesh);
        node->attachObject(entity);
    } catch (const Ogre::Exception&) {
        entity = nullptr;
        writeLog("WreckVisual: mesh '" + mesh + "' of wreck " + std::to_string(wreck->id) + " not found", "log.txt");
    }
}

WreckVisual::~WreckVisual()
{
    removeAll(false);
    if (entity) {
        // The entity is detached before it is destroyed so that the node keeps no pointer to it.
        if (entity->getParentSceneNode())
            entity->getParentSceneNode()->detachObject(entity);
        sceneManager->destroyEntity(entity);
        entity = nullptr;
    }
}

int32_t WreckVisual::behaviour() const
{
    // -1 differs from BEHAVIOUR_STAY, so a wreck without part data gets no debris field.
    return wreck && wreck->wreckPart ? wreck->wreckPart->type : -1;
}

void WreckVisual::spawn(const std::string& templateName, const Ogre::Vector3& position, const Ogre::Vector3& direction)
{
    const ExplosionTemplate* source =
        ResourceMananger::getSingleton()->getResource<ExplosionTemplate>("ExplosionTemplates", templateName);
    if (source)
        addEffect(new EffectSpawn(direction, position, source), true);
}

void WreckVisual::startEffects(bool fresh)
{
    if (!fresh) {
        if (behaviour() == BEHAVIOUR_STAY)
            spawn(DEBRIS, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z);
        return;
    }
    Ogre::SkeletonInstance* skeleton = entity ? entity->getSkeleton() : nullptr;
    for (unsigned short index = 0; skeleton && index < skeleton->getNumBones(); ++index) {
        Ogre::Bone* bone = skeleton->getBone(index);
        const std::string& name = bone->getName();
        // Splits at the first dash: "sfx-firesmoke_heavy" gives the prefix "sfx" and the kind
        // "firesmoke_heavy". Other kinds leave source null and spawn nothing.
        const size_t dash = name.find('-');
        if (dash == std::string::npos || name.compare(0, dash, "sfx") != 0)
            continue;
        const std::string kind = name.substr(dash + 1);
        const char* source = kind == "firesmoke_heavy" ? FIRE_HEAVY : kind == "firesmoke_light" ? FIRE_MEDIUM : nullptr;
        if (source)
            spawn(source, bone->_getDerivedPosition(), bone->_getDerivedOrientation() * Ogre::Vector3::UNIT_Z);
    }
    if (behaviour() == BEHAVIOUR_STAY)
        spawn(DEBRIS_EXPANDING, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z);
}

bool WreckVisual::update(float dt, GameData* gameData)
{
    // Death is tested again after the base update, which may itself have ended the visual.
    if (isDead() || !SpaceUnitVisual::update(dt, gameData) || isDead())
        return false;
    if (!wreck || !unit || !wreck->destroyed || exploded)
        return true;
    // The wreck's countdown is copied once and then runs here. With 1.0 and steps of 0.4 it goes
    // 0.6, 0.2, -0.2 and explodes on the third update; a countdown of 0 explodes at once.
    if (!countdownStarted) {
        destructionCountdown = wreck->destroyCountdown;
        countdownStarted = true;
    }
    if (destructionCountdown > 0.0f)
        destructionCountdown -= dt;
    if (destructionCountdown <= 0.0f)
        explode();
    return true;
}

void WreckVisual::finishDestruction()
{
    if (wreck && wreck->destroyed && !exploded)
        explode();
}

void WreckVisual::explode()
{
    destructionCountdown = 0.0f;
    // Set before the lookups, so a missing hull, pool or view still counts as exploded and is not
    // retried every frame. Callers have already checked that wreck is not null.
    exploded = true;
    const ShipHull* hull = ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", FINAL_EXPLOSION_HULL);
    BulletManager* pools = BulletManager::getSingletonPtr();
    auto* view = dynamic_cast<Scene3D*>(scene);
    if (!hull || !pools || !view)
        return;
    if (MeshExplosionSFXObject* explosion = pools->popExplosionForUnit(*hull, *wreck, getPosition()))
        view->addPooledEffect(explosion);
}
