/*
 * Shows one stargate in a star system: its mesh, and outside the editor an idle particle effect.
 * createStargateVisual makes the scene node, hands it to the constructor and then applies what the
 * local faction may see or use. The constructor builds the entity first and the effect second, and
 * each may be missing, so the other methods test their pointers before using them. Whether the
 * effect runs depends on two states together, the visibility and lockedLook. activate, deactivate
 * and setLockedLook keep it stopped while either forbids it.
 */
#include "scene/StargateVisual.h"

#include <OgreBone.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreException.h>
#include <OgreMesh.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>

#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "gamedata/LocalFaction.h"
#include "gamedata/Stargate.h"
#include "scene/ParticleLayerSystem.h"
#include "scene/ShipModel.h"

namespace {

// Without startup options the program counts as not being the editor, so the effect is made.
bool editorMode()
{
    const StartupOptions* options = StartupOptions::getSingleton();
    return options && options->editor;
}

} // namespace

StargateVisual::StargateVisual(Scene* scene, Stargate* stargate, Ogre::SceneNode* node, float positionScale)
    : SpaceUnitVisual(stargate, scene, node, nullptr)
{
    const std::string id = std::to_string(stargate->id);
    // The star-system models are registered as the read-only view the ship models share.
    const auto* model = dynamic_cast<const ShipModel*>(stargate->getStargateModel<ShipModelView>());
    // A gate without a model gets a null mesh and the scale 1. The log line below is only for a
    // model that exists but has no mesh.
    Ogre::MeshPtr mesh = model ? model->getMesh() : Ogre::MeshPtr();
    if (model && !mesh)
        writeLog("StargateVisual: model '" + stargate->modelID + "' of stargate " + id + " has no mesh", "log.txt");
    node->setPosition(stargate->position * positionScale);
    node->setScale(Ogre::Vector3(model ? model->getScaling() : 1.0f));
    // Read back after the scaling, so the stored position is in scene units, not in those of the
    // game data.
    storedPosition = node->getPosition();
    if (mesh && sceneManager) {
        // Entity names must be unique within a scene manager, or Ogre throws; the stargate's id
        // makes this one so.
        gateEntity = sceneManager->createEntity("entities/Stargate/" + id, mesh->getName(), Ogre::RGN_AUTODETECT);
        // The mesh carries the engine's plain white, which shows black from the side away from the sun.
        if (!model->materialName.empty())
            applyGateMaterial(model->materialName);
        node->attachObject(gateEntity);
    }
    if (!editorMode() && sceneManager)
        createIdleEffect(*stargate, mesh);
}

void StargateVisual::applyGateMaterial(const std::string& name)
{
    // Asked first so that an unknown name leaves the entity's present material in place and is
    // logged by name.
    if (!Ogre::MaterialManager::getSingleton().resourceExists(name, Ogre::RGN_AUTODETECT)) {
        writeLog("StargateVisual: material '" + name + "' of the stargate model not found, the mesh's own kept",
                 "log.txt");
        return;
    }
    gateEntity->setMaterialName(name, Ogre::RGN_AUTODETECT);
}

void StargateVisual::createIdleEffect(const Stargate& stargate, const Ogre::MeshPtr& mesh)
{
    const std::string id = std::to_string(stargate.id);
    particles = ParticleLayerSystem::create(sceneManager, IDLE_TEMPLATE, "stargateStandby" + id);
    if (!particles) {
        writeLog("StargateVisual: particle system '" + std::string(IDLE_TEMPLATE) + "' could not be made", "log.txt");
        return;
    }
    // Scene queries compare these flags with their mask; zero matches no mask, so the particles do
    // not get in the way of picking.
    particles->setQueryFlags(0);
    Ogre::SkeletonPtr skeleton;
    try {
        skeleton = mesh ? mesh->getSkeleton() : Ogre::SkeletonPtr();
    } catch (const Ogre::Exception&) {
        // The skeleton stays null here, so a failed load continues like a mesh without the effect
        // bone.
        writeLog("StargateVisual: skeleton of stargate " + id + " could not be loaded", "log.txt");
    }
    // Without the bone the effect runs but hangs on no node, so nothing shows.
    if (skeleton && skeleton->hasBone(EFFECT_BONE)) {
        const Ogre::Bone* bone = skeleton->getBone(EFFECT_BONE);
        // As a child of the gate's node it inherits the position and scaling set in the
        // constructor, so the bone's offset grows with the model.
        soundNode = node->createChildSceneNode("Node/sfx-stargate0/sgID" + id, bone->getPosition(),
                                               bone->getOrientation());
        soundNode->attachObject(particles->getSystem());
    }
    particles->start();
}

StargateVisual::~StargateVisual()
{
    if (particles) {
        particles->stop();
        // The system hangs on soundNode only if the bone was found. It is taken off before it is
        // destroyed, and before that node is removed below.
        if (particles->getSystem()->isAttached())
            particles->getSystem()->detachFromParent();
        ParticleLayerSystem::destroy(particles);
        particles = nullptr;
    }
    // Only a gate whose skeleton has the effect bone made the node: removing a node that was never made throws.
    if (soundNode) {
        node->removeAndDestroyChild(soundNode);
        soundNode = nullptr;
    }
    if (gateEntity && sceneManager) {
        node->detachObject(gateEntity);
        sceneManager->destroyEntity(gateEntity);
        gateEntity = nullptr;
    }
}

void StargateVisual::deactivate()
{
    setVisible(false);
    if (particles)
        particles->stop();
}

void StargateVisual::activate()
{
    setVisible(true);
    // A locked gate becomes visible again without its effect; setLockedLook(false) starts it
    // later.
    if (particles && !lockedLook)
        particles->start();
}

void StargateVisual::setLockedLook(bool locked)
{
    lockedLook = locked;
    if (!particles)
        return;
    // Unlocking a hidden gate only stores the flag: the effect waits for activate, which then
    // finds the lock gone.
    if (locked || !isVisible())
        particles->stop();
    else
        particles->start();
}

StargateVisual* createStargateVisual(Scene* scene, float positionScale, Stargate* stargate)
{
    Ogre::SceneManager* manager = scene ? scene->getSceneManager() : nullptr;
    if (!manager || !stargate)
        return nullptr;
    Ogre::SceneNode* node =
        manager->getRootSceneNode()->createChildSceneNode("nodes/Stargate/" + std::to_string(stargate->id));
    auto* visual = new StargateVisual(scene, stargate, node, positionScale);
    const int32_t local = LocalFaction::getId();
    // A negative id means no local faction, and then the gate is neither hidden nor locked. A gate
    // in both sets is hidden with lockedLook set, so showing it later still leaves the effect off.
    if (local >= 0 && stargate->hiddenFactions.count(local))
        visual->deactivate();
    if (local >= 0 && stargate->lockedFactions.count(local))
        visual->setLockedLook(true);
    return visual;
}
