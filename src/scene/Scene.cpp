/*
 * Holds what a view needs from the engine and the visuals shown in it. Visuals are entered by unit
 * id and by scene node; removal goes through one method that cuts the links to a visual before
 * deleting it. The scene manager is made once on request, and teardown runs backwards from there:
 * visuals, effect pool, viewport and cameras, then the manager itself. A process-wide hook hears
 * of viewports coming and going.
 */
#include "scene/Scene.h"

#include <algorithm>

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>
#include <RTShaderSystem/OgreShaderGenerator.h>

#include "gamedata/SpaceUnitType.h"
#include "gui/RenderWindowSize.h"
#include "scene/EffectPool.h"
#include "scene/SceneController.h"
#include "scene/SpaceUnitVisual.h"
#include "scene/ToggleableEffect.h"

namespace {

Scene::ViewportHook& viewportHook()
{
    static Scene::ViewportHook hook;
    return hook;
}

} // namespace

void Scene::setViewportHook(ViewportHook hook) { viewportHook() = std::move(hook); }

Scene::Scene(Ogre::Root* root, GameData* gameData, int sceneType)
    : root(root), gameData(gameData), sceneType(sceneType)
{
}

Scene::~Scene()
{
    // Each visual goes once: those by id through the base's own removal (it also leaves the node map),
    // then whatever only the node map still holds.
    while (!objectsById.empty())
        Scene::removeObject(objectsById.begin()->second);
    while (!objectsByNode.empty()) {
        auto first = objectsByNode.begin();
        SpaceUnitVisual* object = first->second;
        objectsByNode.erase(first);
        delete object;
    }
    // The pool goes after the visuals but before the scene manager, while the engine objects of
    // the scene still exist.
    delete bulletManager;
    bulletManager = nullptr;
    releaseSceneManager();
    updatables.clear();
}

Ogre::SceneManager* Scene::makeSceneManager(const std::string& name)
{
    // A second call hands back the existing manager and ignores the new name; without a root the
    // result is null.
    if (!root || sceneManager)
        return sceneManager;
    sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, name);
    if (Ogre::OverlaySystem* overlays = Ogre::OverlaySystem::getSingletonPtr())
        sceneManager->addRenderQueueListener(overlays);
    if (auto* generator = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        generator->addSceneManager(sceneManager);
    return sceneManager;
}

// The order matters: viewport and cameras go first, then the contents, and the shader generator
// and overlay system are unhooked while the manager is still valid. The root destroys it last.
void Scene::releaseSceneManager()
{
    if (!sceneManager)
        return;
    Scene::destroyCamera(camera);
    sceneManager->clearScene();
    if (auto* generator = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        generator->removeSceneManager(sceneManager);
    if (Ogre::OverlaySystem* overlays = Ogre::OverlaySystem::getSingletonPtr())
        sceneManager->removeRenderQueueListener(overlays);
    if (root)
        root->destroySceneManager(sceneManager);
    sceneManager = nullptr;
}

void Scene::update(float dt, GameData* data)
{
    // The list must not grow or shrink during this loop, since that would invalidate the
    // iteration.
    for (ToggleableEffect* effect : updatables)
        effect->update(dt, data);
}

// The argument is ignored: all cameras of the scene manager are destroyed, after the viewport that
// refers to the current one.
void Scene::destroyCamera(Ogre::Camera*)
{
    removeViewport();
    if (sceneManager)
        sceneManager->destroyAllCameras();
    camera = nullptr;
    cameraNode = nullptr;
}

void Scene::createViewport(int zOrder, float left, float top, float width, float height)
{
    if (!camera || viewport)
        return;
    Ogre::RenderWindow* window = getGuiRenderWindow();
    if (!window)
        return;
    viewport = window->addViewport(camera, zOrder, left, top, width, height);
    viewport->setBackgroundColour(Ogre::ColourValue(0.02f, 0.03f, 0.08f));
    viewport->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
    // The height is raised to at least 1 to avoid dividing by zero in a collapsed window; 1920 by
    // 1080 gives about 1.78.
    camera->setAspectRatio(Ogre::Real(viewport->getActualWidth()) /
                           Ogre::Real(std::max(1, viewport->getActualHeight())));
    if (viewportHook())
        viewportHook()(viewport, true);
}

void Scene::removeViewport()
{
    if (viewport) {
        // The hook runs while the viewport is still valid, because the target deletes it in the
        // next step.
        if (viewportHook())
            viewportHook()(viewport, false);
        // A render target knows its viewports by z-order, so that number picks the one to remove.
        if (Ogre::RenderTarget* target = viewport->getTarget())
            target->removeViewport(viewport->getZOrder());
    }
    viewport = nullptr;
}

void Scene::removeObjectById(int32_t unitId)
{
    auto found = objectsById.find(unitId);
    if (found != objectsById.end())
        removeObject(found->second);
}

Scene::ObjectsById::iterator Scene::removeObject(SpaceUnitVisual* visual)
{
    if (!visual)
        return objectsById.end();
    // Looked up first, because the unit id can no longer be read once the visual is deleted.
    auto entry = objectsById.find(visual->getUnitId());
    removeReceiver(visual->asCameraListener());
    // The controller drops its selection, focus and hover pointers while the visual is still
    // alive.
    if (controller)
        controller->forgetVisual(visual);
    visual->detach(objectsByNode);
    delete visual;
    // An entry of that id may hold a newer visual of the unit (addObject replaced it): that one stays.
    if (entry != objectsById.end() && entry->second == visual)
        return objectsById.erase(entry);
    // Here the id belongs to another visual; the caller still gets the next position, so a loop
    // over the map can go on from the result.
    return entry == objectsById.end() ? entry : std::next(entry);
}

void Scene::addObject(SpaceUnitVisual* visual)
{
    if (!visual)
        return;
    // An older visual under the same id is only displaced, not deleted; while it remains in the
    // node map, the destructor can still reach it.
    objectsById[visual->getUnitId()] = visual;
    visual->attach(objectsByNode);
}

void Scene::pauseObjects()
{
    paused = true;
    for (auto& entry : objectsById)
        entry.second->pause();
    for (ToggleableEffect* effect : updatables)
        effect->pause();
}

void Scene::resumeObjects()
{
    paused = false;
    for (auto& entry : objectsById)
        entry.second->resume();
    for (ToggleableEffect* effect : updatables)
        effect->resume();
}

SpaceUnitVisual* Scene::findObject(int32_t unitId) const
{
    auto found = objectsById.find(unitId);
    return found == objectsById.end() ? nullptr : found->second;
}

SpaceUnitVisual* Scene::findObjectByNode(Ogre::Node* node) const
{
    auto found = objectsByNode.find(node);
    return found == objectsByNode.end() ? nullptr : found->second;
}

void Scene::removeDeadObjects()
{
    // Gathered first, because removeObject erases from the map this loop walks over.
    std::vector<SpaceUnitVisual*> dead;
    for (auto& entry : objectsById)
        if (entry.second->isDead())
            dead.push_back(entry.second);
    for (SpaceUnitVisual* visual : dead)
        removeObject(visual);
}

void Scene::collectSpaceships(std::map<int32_t, SpaceUnitVisual*>& into) const
{
    for (const auto& entry : objectsById)
        if (entry.second->getUnitKind() == SPACEUNIT_SPACESHIP)
            into[entry.first] = entry.second;
}

std::vector<SpaceUnit*> Scene::collectSpaceships()
{
    // The ordered map makes the result run by ascending unit id, whatever order the hash map has;
    // visuals without a unit are left out.
    std::map<int32_t, SpaceUnitVisual*> ships;
    collectSpaceships(ships);
    std::vector<SpaceUnit*> units;
    for (auto& entry : ships)
        if (SpaceUnit* unit = entry.second->getSpaceUnit())
            units.push_back(unit);
    return units;
}
