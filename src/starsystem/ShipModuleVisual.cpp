/*
 * Builds the 3-D object of one ship module and keeps it in step with its ship. The constructor
 * makes the entity from the hull's model, then the nodes that place it, then a child object for
 * each module of the binding's sub-layout, and colours its own entity last. Calls for animation,
 * colours, picking, bounds and explosions pass down through children; the ghosts in holoChildren
 * take no part in them. Without a usable model or mesh the entity stays null, but entityNode still
 * exists and carries the children.
 */
#include "starsystem/ShipModuleVisual.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>

#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitMotion.h"
#include "scene/ShipModel.h"
#include "scene/SpaceUnitVisual.h"
#include "ships/HullTables.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ModuleMount.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/BulletManager.h"
#include "starsystem/MeshExplosionSFXObject.h"
#include "starsystem/PooledEffect.h"
#include "starsystem/Scene3D.h"
#include "starsystem/TeamColours.h"

namespace {

// A mount without an orientation for the key reads as the zero quaternion: no turn at all.
Ogre::Quaternion orientationOrIdentity(const Ogre::Quaternion& value)
{
    // A rotation has a norm of 1, so this limit catches just values that are practically zero.
    // Left in, a zero quaternion would make the product with the half turn in place() zero as well
    // and lose that turn.
    return value.Norm() < 1e-6f ? Ogre::Quaternion::IDENTITY : value;
}

// Both lists of the placement rule: the entity and each of its manual levels of detail.
std::vector<Ogre::Entity*> entityLevels(Ogre::Entity* entity)
{
    std::vector<Ogre::Entity*> levels;
    if (!entity)
        return levels;
    levels.push_back(entity);
    for (size_t level = 1; level <= entity->getNumManualLodLevels(); ++level)
        levels.push_back(entity->getManualLodLevel(level));
    return levels;
}

void destroyNode(Ogre::SceneNode* node)
{
    if (!node)
        return;
    if (Ogre::SceneNode* parent = node->getParentSceneNode())
        parent->removeChild(node);
    node->getCreator()->destroySceneNode(node);
}

} // namespace

ShipModuleVisual::ShipModuleVisual(std::unique_ptr<ModuleDescription> moduleDescription, Ogre::SceneNode* parentNode,
                                   Ogre::SceneManager* sceneManager, int32_t hullSlotValue, GameData* gameData)
    : sceneManager(sceneManager), parentNode(parentNode), description(std::move(moduleDescription)),
      hullSlotValue(hullSlotValue), gameData(gameData)
{
    // place() makes entityNode on each of its paths, so the node can be used below even when
    // createEntity() left no entity.
    createEntity();
    place();
    if (entity)
        entityNode->attachObject(entity);
    // The scale goes on entityNode, so the sub-modules created under it below inherit it.
    const ModuleMount* slot = description->getSlot();
    if (slot && slot->side == RIGHT_SIDE && model)
        entityNode->setScale(model->scale);
    // Sub-modules get the same owner and hullSlotValue, so they take the same faction's colours
    // and are placed by the same rule. Each colours itself in its own constructor, which is why
    // just this entity is coloured afterwards.
    const LayoutHullBinding* binding = description->getBinding();
    if (const SpaceshipLayout* own = binding ? binding->getSubLayout() : nullptr)
        for (const auto& sub : own->getModules())
            children.push_back(std::make_unique<ShipModuleVisual>(
                std::make_unique<ModuleDescription>(sub.get(), description->getOwner()), entityNode, sceneManager,
                hullSlotValue, gameData));
    applyTeamColours();
}

ShipModuleVisual::~ShipModuleVisual()
{
    // Ghosts and children hang under entityNode, so their nodes must be gone before it is
    // destroyed. For the same reason entityNode goes before mountNode, which may be its parent.
    holoChildren.clear();
    children.clear();
    if (entity) {
        if (entity->getParentSceneNode())
            entity->getParentSceneNode()->detachObject(entity);
        sceneManager->destroyEntity(entity);
    }
    destroyNode(entityNode);
    destroyNode(mountNode);
}

void ShipModuleVisual::createEntity()
{
    const ShipHull* hull = description->getHull();
    if (!hull || !hull->model)
        return;
    // A model named "A" is looked up as "A/Right" on the right side. The name is stored before the
    // lookup, so getModelName() gives the name sought even if nothing was found.
    modelName = hull->model->getName();
    const ModuleMount* slot = description->getSlot();
    if (slot && slot->side == RIGHT_SIDE)
        modelName += "/Right";
    // The registry logs a model it does not hold.
    model = dynamic_cast<const ShipModel*>(
        ResourceMananger::getSingleton()->getResource<ShipModelView>("ShipModels", modelName));
    if (!model)
        return;
    Ogre::MeshPtr mesh = loadModelMesh(*model);
    adoptModelMaterial(mesh, *model);
    if (!mesh) {
        writeLog("ShipModuleVisual: model '" + modelName + "' has no mesh, the module is not shown", "log.txt");
        return;
    }
    // Ogre reports a failed creation by an exception. Caught here, it costs the ship this one mesh
    // instead of the whole visual.
    try {
        entity = sceneManager->createEntity(mesh);
    } catch (const Ogre::Exception& error) {
        writeLog("ShipModuleVisual: module model '" + modelName + "' cannot be shown: " + error.getDescription(),
                 "log.txt");
        entity = nullptr;
        return;
    }
    // Read while the entity still shows its first material: applyTeamColours() replaces it later,
    // and a new colour choice has to start from this name, not from an already coloured one.
    if (entity->getNumSubEntities() > 0)
        baseMaterialName = entity->getSubEntity(0)->getMaterialName();
}

void ShipModuleVisual::place()
{
    const ShipHull* hull = description->getHull();
    const ModuleMount* slot = description->getSlot();
    const int32_t key = hull ? hull->moduletype : HULL_PURPOSE_ANY;
    const Ogre::Vector3 slotPosition = slot ? slot->getPosition(key) : Ogre::Vector3::ZERO;
    const Ogre::Quaternion slotOrientation =
        slot ? orientationOrIdentity(slot->getOrientation(key)) : Ogre::Quaternion::IDENTITY;
    // With a zero hullSlotValue the module's origin goes to the mount's position without a turn,
    // and mountNode stays null.
    if (hullSlotValue == 0) {
        entityNode = parentNode->createChildSceneNode(slotPosition);
        return;
    }
    const ModuleMount* connector = hull ? hull->getOwnModuleMount() : nullptr;
    // Without a connector there is no point to align, so both nodes stay at the parent's origin,
    // unturned.
    if (!connector) {
        mountNode = parentNode->createChildSceneNode();
        entityNode = mountNode->createChildSceneNode();
        return;
    }
    mountNode = parentNode->createChildSceneNode(slotPosition, slotOrientation);
    // The module's connector sits on the mount, facing it.
    const Ogre::Quaternion turn =
        orientationOrIdentity(connector->getOrientation(key)) * Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y);
    // The offset cancels the connector's turned position, so the connector lands on the mount's
    // origin. With a connector at (0, 0, 2) and no orientation, the half turn takes it to (0, 0,
    // -2) and the node moves by (0, 0, 2); at a scale of 1 the two add up to zero.
    entityNode = mountNode->createChildSceneNode(-(turn * connector->getPosition(key)), turn);
}

void ShipModuleVisual::applyTeamColours()
{
    const SpaceUnit* owner = description->getOwner();
    const TeamColours::Choice choice =
        owner ? TeamColours::forFaction(owner->factionID, gameData, false) : TeamColours::defaults();
    // A null material leaves the materials as they are; the colour parameters below are set all
    // the same.
    Ogre::MaterialPtr material = baseMaterialName.empty() ? Ogre::MaterialPtr()
                                                          : TeamColours::skinMaterial(baseMaterialName, choice.skin);
    const std::vector<Ogre::Entity*> levels = entityLevels(entity);
    for (size_t i = 0; i < levels.size(); ++i) {
        TeamColours::setParameters(levels[i], choice);
        if (!material)
            continue;
        // The skin replaces the main entity's first part, the one baseMaterialName was read from,
        // and leaves its other parts alone. A level-of-detail entity takes the skin as a whole.
        if (i == 0) {
            if (levels[i]->getNumSubEntities() > 0)
                levels[i]->getSubEntity(0)->setMaterial(material);
        } else {
            levels[i]->setMaterial(material);
        }
    }
}

bool ShipModuleVisual::update(float dt, GameData* data)
{
    if (entity && entity->getAllAnimationStates())
        for (Ogre::AnimationState* state : entity->getAllAnimationStates()->getEnabledAnimationStates())
            state->addTime(dt);
    for (auto& child : children)
        child->update(dt, data);
    return true;
}

Ogre::Vector3 ShipModuleVisual::getWorldPosition() const { return entityNode->_getDerivedPosition(); }

void ShipModuleVisual::enableAnimation(const std::string& name)
{
    // Ogre throws for an unknown state name, so the name is tested first; a module that lacks the
    // animation still passes the call on.
    if (entity && entity->hasAnimationState(name)) {
        entity->getAnimationState(name)->setLoop(true);
        entity->getAnimationState(name)->setEnabled(true);
    }
    for (auto& child : children)
        child->enableAnimation(name);
}

void ShipModuleVisual::disableAnimation(const std::string& name)
{
    // Disabling keeps the time position, so a later enable goes on from where the animation
    // stopped.
    if (entity && entity->hasAnimationState(name))
        entity->getAnimationState(name)->setEnabled(false);
    for (auto& child : children)
        child->disableAnimation(name);
}

void ShipModuleVisual::refreshTeamColours()
{
    applyTeamColours();
    for (auto& child : children)
        child->refreshTeamColours();
}

void ShipModuleVisual::setMaterialSuffix(const std::string& suffix)
{
    if (!entity)
        return;
    // The name is built from the mesh's own material, not from the one shown now, so repeated
    // calls do not pile up suffixes: "A" with "holo" gives "A/holo" each time.
    for (unsigned int i = 0; i < entity->getNumSubEntities(); ++i) {
        Ogre::SubEntity* part = entity->getSubEntity(i);
        part->setMaterialName(part->getSubMesh()->getMaterialName() + "/" + suffix, Ogre::RGN_AUTODETECT);
    }
}

void ShipModuleVisual::getBoundingBox(Ogre::AxisAlignedBox& box) const
{
    // The local box is moved to the node's world position: (-1, -1, -1) to (1, 1, 1) at (10, 0, 0)
    // merges as (9, -1, -1) to (11, 1, 1). It grows the caller's box, so a fresh measurement
    // starts from a null box.
    if (entity) {
        Ogre::AxisAlignedBox own = entity->getBoundingBox();
        const Ogre::Vector3 at = entityNode->_getDerivedPosition();
        own.setExtents(own.getMinimum() + at, own.getMaximum() + at);
        box.merge(own);
    }
    for (const auto& child : children)
        child->getBoundingBox(box);
}

void ShipModuleVisual::registerPicking(Scene::ObjectsByNode& map, SpaceUnitVisual* shipVisual)
{
    // The module's node leads to the ship's visual, so a hit on a module picks the whole ship.
    map[entityNode] = shipVisual;
    for (auto& child : children)
        child->registerPicking(map, shipVisual);
}

void ShipModuleVisual::unregisterPicking(Scene::ObjectsByNode& map)
{
    // Entries are keyed by node address, so this must run before the nodes are destroyed.
    for (auto& child : children)
        child->unregisterPicking(map);
    map.erase(entityNode);
}

void ShipModuleVisual::showHoloModules(bool show, ShipHull* moduleType, std::vector<ShipModuleVisual*>* outList,
                                       int32_t race)
{
    if (!show) {
        // This destroys the ghosts, so pointers handed out earlier through outList are dead from
        // here on.
        holoChildren.clear();
    } else if (const ShipHull* hull = description->getHull()) {
        // New ghosts are added to those already there, so hide the old ones before showing another
        // type.
        for (ModuleMount* slot : hull->collectModuleMounts()) {
            // The module's own connector is no place for another module.
            if (slot == hull->getOwnModuleMount() || (moduleType && moduleType->modulesize != slot->size))
                continue;
            std::unique_ptr<ModuleDescription> ghost =
                createDesignerModuleDescription(race, slot, moduleType, description->getOwner());
            if (!ghost)
                continue;
            auto visual =
                std::make_unique<ShipModuleVisual>(std::move(ghost), entityNode, sceneManager, hullSlotValue, gameData);
            if (moduleType)
                visual->setMaterialSuffix("holo");
            if (outList)
                outList->push_back(visual.get());
            holoChildren.push_back(std::move(visual));
        }
    }
    for (auto& child : children)
        child->showHoloModules(show, moduleType, outList, race);
}

void ShipModuleVisual::explode(Scene3D* scene)
{
    BulletManager* effects = BulletManager::getSingletonPtr();
    const ShipHull* hull = description->getHull();
    // A missing effect manager, hull or scene skips this module's own explosion; the children are
    // asked all the same.
    if (effects && hull && entityNode && scene) {
        // The module flies apart where it sits, turned as it is.
        const Ogre::Quaternion turn = entityNode->_getDerivedOrientation();
        const SpaceUnitMotion at = SpaceUnitMotion::SpaceUnitMotionAt(turn.zAxis(), turn.yAxis(),
                                                                      entityNode->_getDerivedPosition());
        if (MeshExplosionSFXObject* explosion = effects->popExplosionForUnit(*hull, at, at.position))
            scene->addPooledEffect(explosion);
    }
    for (auto& child : children)
        child->explode(scene);
}

std::string ShipModuleVisual::designerHullName(int32_t race, int32_t slotSize)
{
    static const char* const sizes[] = {"Light", "Medium", "Heavy", "Giant", "Tail"};
    std::string prefix;
    switch (race) {
    case RACE_HUMANS: prefix = "Humans"; break;
    case RACE_XOR: prefix = "Xor"; break;
    case RACE_ARTHROX: prefix = "Arthrox"; break;
    case RACE_TELLUR: prefix = "Tellur"; break;
    default: return std::string();
    }
    // Size 4, "Tail", exists for RACE_ARTHROX alone. RACE_HUMANS with size 1 gives
    // "Humans/Module/Medium/ShipDesigner".
    if (slotSize < 0 || slotSize > 4 || (slotSize == 4 && race != RACE_ARTHROX))
        return std::string();
    return prefix + "/Module/" + sizes[slotSize] + "/ShipDesigner";
}

std::unique_ptr<ModuleDescription> ShipModuleVisual::createDesignerModuleDescription(int32_t race,
                                                                                     const ModuleMount* slot,
                                                                                     ShipHull* hull, SpaceUnit* owner)
{
    if (!hull) {
        // No slot becomes size -1, which designerHullName() answers with an empty name; the lookup
        // is then skipped and null comes back.
        const std::string name = designerHullName(race, slot ? slot->size : -1);
        if (!name.empty())
            hull = ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", name);
    }
    if (!hull)
        return nullptr;
    const int32_t id = nextSpaceshipLayoutId();
    auto* layout = new SpaceshipLayout(L"ModuleDummy/" + std::to_wstring(id), id, hull);
    return std::make_unique<ModuleDescription>(
        std::make_unique<LayoutHullBinding>(layout, const_cast<ModuleMount*>(slot), nullptr), owner);
}
