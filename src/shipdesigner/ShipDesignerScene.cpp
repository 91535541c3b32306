/*
 * Builds and tears down what the designer's 3-D view shows: the model of one layout, the ghost of
 * a piece being placed and the markers on free mounts. showLayout replaces the model and keeps a
 * plain pointer to the layout, which the mount queries read afterwards, so forgetLayout has to run
 * before that layout is deleted. The ghost has a unit and visual of its own and can change without
 * touching the model. collectMountPoints pairs the visual's markers with the layouts that own
 * them, while freeMountSizes gets its answer from the layouts alone.
 */
#include "shipdesigner/ShipDesignerScene.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/SceneType.h"
#include "gamedata/Faction.h"
#include "gamedata/SpaceUnitType.h"
#include "screens/ScreenHost.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "shipdesigner/ShipDesignerSceneController.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ModuleMount.h"
#include "ships/ShipHull.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include "starsystem/ModuleDescription.h"
#include "starsystem/ShipModuleVisual.h"
#include "starsystem/SpaceshipVisual.h"

const char* const ShipDesignerScene::SCENE_MANAGER = "ShipDesigner";
const char* const ShipDesignerScene::LIGHT = LayoutModel::LIGHT;
const char* const ShipDesignerScene::GHOST_NAME = "ShipDesigner/Ghost";

namespace {

// The unit of the designer's models: it never enters the game data, so it takes no id from its counter.
const int32_t kDesignerUnitId = -1;

// A mount is free when no module sits on it and it is not the hull's own module mount, which is
// left out even when it is empty. A null owner or mount gives false, so callers may pass either
// unchecked.
bool isFree(const SpaceshipLayout* owner, const ModuleMount* mount)
{
    return owner && mount && mount != (owner->getHull() ? owner->getHull()->getOwnModuleMount() : nullptr) &&
           !owner->findModuleAtMount(mount);
}

void addMarkers(const std::vector<std::unique_ptr<ShipModuleVisual>>& markers, SpaceshipLayout* owner,
                std::vector<ShipDesignerScene::MountPoint>& out)
{
    for (const auto& marker : markers) {
        const ModuleMount* mount = marker->getDescription().getSlot();
        if (!isFree(owner, mount))
            continue;
        ShipDesignerScene::MountPoint point;
        point.layout = owner;
        point.mount = mount;
        // Borrowed from the visual's unique_ptr, so the record must not be used once the visual
        // has dropped its markers.
        point.marker = marker.get();
        point.position = marker->getWorldPosition();
        // The mount node is preferred, then the entity node, then no rotation. The derived
        // orientation is relative to the world, matching the world position above.
        Ogre::SceneNode* node = marker->getMountNode() ? marker->getMountNode() : marker->getEntityNode();
        point.orientation = node ? node->_getDerivedOrientation() : Ogre::Quaternion::IDENTITY;
        out.push_back(point);
    }
}

// The markers under a module and its sub-modules, each owned by the module's own layout.
void collectModuleMarkers(const ShipModuleVisual& module, std::vector<ShipDesignerScene::MountPoint>& out)
{
    // A module without a binding passes a null owner, so isFree drops its markers, but its
    // children are still visited.
    const LayoutHullBinding* binding = module.getDescription().getBinding();
    addMarkers(module.getHoloChildren(), binding ? binding->getSubLayout() : nullptr, out);
    for (const auto& child : module.getChildren())
        collectModuleMarkers(*child, out);
}

// Adds one entry per free mount, so duplicates stay: two free mounts of size 2 give 2, 2. The
// depth test comes after the layout's own mounts are read, so a layout at MAX_DEPTH still counts
// while the layouts of its modules do not. This also bounds the recursion.
void collectFreeSizes(const SpaceshipLayout& layout, std::vector<int32_t>& sizes, int depth)
{
    if (const ShipHull* hull = layout.getHull())
        for (const ModuleMount* mount : hull->collectModuleMounts())
            if (isFree(&layout, mount))
                sizes.push_back(mount->size);
    if (depth >= SpaceshipLayout::MAX_DEPTH)
        return;
    for (const auto& module : layout.getModules())
        if (module && module->getSubLayout())
            collectFreeSizes(*module->getSubLayout(), sizes, depth + 1);
}

} // namespace

ShipDesignerScene::ShipDesignerScene(const int viewport[4], Ogre::Root* root, GameData* gameData, int sceneRace,
                                     bool editor)
    : Scene(root, gameData, SHIPDESIGNER), race(sceneRace), editorMode(editor)
{
    // A null viewport gives a rectangle of zeros.
    for (int i = 0; i < 4; ++i)
        viewportRect[i] = viewport ? viewport[i] : 0;
    // Without a root or a scene manager the scene exists but has no camera. Called from a
    // constructor, createCamera resolves to this class's version.
    if (root && makeSceneManager(SCENE_MANAGER))
        createCamera();
}

ShipDesignerScene::~ShipDesignerScene()
{
    destroyGhost();
    clearModel();
    LayoutModel::destroyCameraLight(*this);
}

Ogre::Camera* ShipDesignerScene::createCamera()
{
    // A repeated call hands back the camera already set instead of making a second one.
    if (getCamera())
        return getCamera();
    Ogre::SceneNode* node = nullptr;
    Ogre::Camera* camera = LayoutModel::createCamera(*this, viewportRect, 0.1f, 1000.0f, node);
    setCamera(camera, node);
    return camera;
}

int32_t ShipDesignerScene::modelFaction() const
{
    // Editor mode, a missing host and a missing local faction all lead to -1.
    if (!editorMode)
        if (ScreenHost* host = ScreenHost::get())
            if (const Faction* local = host->getLocalFaction())
                return local->id;
    return -1;
}

std::unique_ptr<Spaceship> ShipDesignerScene::makeUnit(SpaceshipLayout* shown) const
{
    const int32_t faction = modelFaction();
    // The visual of a unit in the designer's location stays quiet (no engine or position sounds).
    const SpaceUnit record(kDesignerUnitId, SPACEUNIT_SPACESHIP, faction, -1, LOCATION_SHIPDESIGNER,
                           Ogre::Vector3::ZERO);
    // The layout is borrowed: the screen owns it and the scene forgets it before it goes.
    auto made = std::make_unique<Spaceship>(record, getGameData(), shown, true);
    made->setOrientation(Ogre::Quaternion::IDENTITY);
    return made;
}

void ShipDesignerScene::showLayout(SpaceshipLayout* shown)
{
    // The old model goes first, while the layout it was built from is still the one held in
    // layout.
    clearModel();
    LayoutModel::ensureCameraLight(*this);
    if (auto* controller = dynamic_cast<ShipDesignerSceneController*>(getController()))
        controller->adjustDistance(shown);
    // Null leaves the pointer alone, so the build below makes the same layout's model again;
    // attachModule uses this to show a newly added module.
    if (shown)
        layout = shown;
    if (layout)
        shownModel.build(*this, layout, modelFaction(), std::wstring(), race, SHIPDESIGNER);
    // Comes after the build, so the designer reads the new model rather than the cleared one.
    if (designer)
        designer->updateModuleButtonsFromScene();
}

void ShipDesignerScene::forgetLayout(const SpaceshipLayout* gone)
{
    // A layout other than the shown one is ignored, so deleting it does not take the model away.
    // After a match, showLayout(nullptr) builds nothing until a new layout is given.
    if (!gone || gone != layout)
        return;
    clearModel();
    layout = nullptr;
}

void ShipDesignerScene::clearModel()
{
    extraVisuals.clear();
    shownModel.clear();
}

// The ghost's unit borrows the layout, so the caller must keep it alive until destroyGhost. Any
// earlier ghost is gone even when the new one cannot be made.
void ShipDesignerScene::createGhost(SpaceshipLayout* placed)
{
    destroyGhost();
    if (!placed || !getSceneManager())
        return;
    ghostUnit = makeUnit(placed);
    ghost.reset(createSpaceshipVisual(GHOST_NAME, ghostUnit.get(), this, SHIPDESIGNER));
}

void ShipDesignerScene::destroyGhost()
{
    // The visual was created on a raw pointer to the unit, so it must go before the unit does.
    ghost.reset();
    ghostUnit.reset();
}

Ogre::SceneNode* ShipDesignerScene::getModelNode() const
{
    return shownModel.exists() ? shownModel.getVisual()->getNode() : nullptr;
}

Ogre::SceneNode* ShipDesignerScene::getGhostNode() const { return ghost ? ghost->getNode() : nullptr; }

void ShipDesignerScene::showMountPoints(ShipHull* moduleHull)
{
    SpaceshipVisual* model = shownModel.getVisual();
    if (!model)
        return;
    // Switching off first keeps markers chosen for an earlier hull from staying beside the new
    // ones.
    model->showHoloModules(false, nullptr, nullptr, race);
    model->showHoloModules(true, moduleHull, nullptr, race);
}

void ShipDesignerScene::hideMountPoints()
{
    if (SpaceshipVisual* model = shownModel.getVisual())
        model->showHoloModules(false, nullptr, nullptr, 99);
}

void ShipDesignerScene::collectMountPoints(ShipHull* moduleHull, std::vector<MountPoint>& out)
{
    SpaceshipVisual* model = shownModel.getVisual();
    if (!model || !layout)
        return;
    // The records below are read from the markers, so these must be made first, and they stay
    // visible afterwards. Results are appended to out, which is not cleared here.
    showMountPoints(moduleHull);
    addMarkers(model->getHoloModules(), layout, out);
    for (const auto& module : model->getModuleVisuals())
        collectModuleMarkers(*module, out);
}

std::vector<int32_t> ShipDesignerScene::freeMountSizes() const
{
    return layout ? freeMountSizes(*layout) : std::vector<int32_t>();
}

// Needs neither a model nor a scene, so it also works for a layout that is not shown.
std::vector<int32_t> ShipDesignerScene::freeMountSizes(const SpaceshipLayout& shown)
{
    std::vector<int32_t> sizes;
    collectFreeSizes(shown, sizes, 0);
    return sizes;
}

void ShipDesignerScene::setHoloScheme()
{
    if (SpaceshipVisual* model = shownModel.getVisual())
        model->setMaterialVariant("holo");
}

void ShipDesignerScene::updateModel(float seconds)
{
    Scene::update(seconds, getGameData());
    if (SpaceshipVisual* model = shownModel.getVisual())
        model->update(seconds, getGameData());
    if (ghost)
        ghost->update(seconds, getGameData());
}
