#include "shipdesigner/ShipDesignerScene.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "core/SceneType.h"
#include "scene/ShipModel.h"
#include "shipdesigner/ShipDesignerControl.h"
#include "shipdesigner/ShipDesignerSceneController.h"
#include "ships/LayoutHullBinding.h"
#include "ships/ModuleMount.h"
#include "ships/ShipHull.h"
#include "ships/SpaceshipLayout.h"

const char* const ShipDesignerScene::SCENE_MANAGER = "ShipDesigner";
const char* const ShipDesignerScene::LIGHT = "CamLight";

ShipDesignerScene::ShipDesignerScene(const int viewport[4], Ogre::Root* root, GameData* gameData, int sceneRace,
                                     bool editor)
    : Scene(root, gameData, SHIPDESIGNER), race(sceneRace), editorMode(editor)
{
    for (int i = 0; i < 4; ++i)
        viewportRect[i] = viewport ? viewport[i] : 0;
    if (root && makeSceneManager(SCENE_MANAGER))
        createCamera();
}

ShipDesignerScene::~ShipDesignerScene()
{
    clearModel();
    Ogre::SceneManager* manager = getSceneManager();
    if (manager && manager->hasLight(LIGHT)) {
        Ogre::Light* light = manager->getLight(LIGHT);
        if (light->isAttached())
            light->detachFromParent();
        manager->destroyLight(light);
    }
}

Ogre::Camera* ShipDesignerScene::createCamera()
{
    Ogre::SceneManager* manager = getSceneManager();
    if (!manager)
        return nullptr;
    if (getCamera())
        return getCamera();
    Ogre::Camera* camera = manager->createCamera("ShipDesigner");
    const float height = viewportRect[3] > 0 ? static_cast<float>(viewportRect[3]) : 1.0f;
    camera->setAspectRatio(static_cast<float>(viewportRect[2] > 0 ? viewportRect[2] : 1) / height);
    camera->setNearClipDistance(0.1f);
    camera->setFarClipDistance(1000.0f);
    camera->setQueryFlags(0);
    Ogre::SceneNode* node = manager->getRootSceneNode()->createChildSceneNode();
    node->attachObject(camera);
    setCamera(camera, node);
    return camera;
}

void ShipDesignerScene::ensureLight()
{
    Ogre::SceneManager* manager = getSceneManager();
    if (!manager || !getCameraNode())
        return;
    Ogre::Light* light = nullptr;
    if (!manager->hasLight(LIGHT)) {
        light = manager->createLight(LIGHT);
        light->setType(Ogre::Light::LT_POINT);
        light->setDiffuseColour(Ogre::ColourValue(1.0f, 1.0f, 1.0f, 1.0f));
        getCameraNode()->attachObject(light);
        manager->setAmbientLight(Ogre::ColourValue(0.35f, 0.35f, 0.4f));
    } else {
        light = manager->getLight(LIGHT);
    }
    light->setPowerScale(1.0f);
}

void ShipDesignerScene::showLayout(SpaceshipLayout* shown)
{
    clearModel();
    ensureLight();
    if (auto* controller = dynamic_cast<ShipDesignerSceneController*>(getController()))
        controller->adjustDistance(shown);
    if (shown)
        layout = shown;
    Ogre::SceneManager* manager = getSceneManager();
    if (layout && manager) {
        modelNode = manager->getRootSceneNode()->createChildSceneNode();
        modelBounds.setNull();
        buildModel(*layout, modelNode, 0);
        // Arthrox ships grow from their head: the origin sits at the edge of the model's box.
        if (race == 2 && !modelBounds.isNull())
            modelNode->translate(modelBounds.getHalfSize().x, 0.0f, 0.0f);
    }
    if (designer)
        designer->updateModuleButtonsFromScene();
}

void ShipDesignerScene::buildModel(const SpaceshipLayout& shown, Ogre::SceneNode* node, int depth)
{
    const ShipHull* hull = shown.getHull();
    const auto* model = hull ? dynamic_cast<const ShipModel*>(hull->model) : nullptr;
    if (model) {
        if (Ogre::Entity* entity = const_cast<ShipModel*>(model)->instantiate(node, getSceneManager(), "", -1)) {
            Ogre::AxisAlignedBox box = entity->getBoundingBox();
            if (depth > 0 && !box.isNull()) {
                box.scale(node->getScale());
                const Ogre::Vector3 offset = node->getPosition();
                box.setExtents(box.getMinimum() + offset, box.getMaximum() + offset);
            }
            modelBounds.merge(box);
        }
    }
    if (depth >= SpaceshipLayout::MAX_DEPTH)
        return;
    for (const auto& module : shown.getModules()) {
        const SpaceshipLayout* sub = module ? module->getSubLayout() : nullptr;
        if (!sub)
            continue;
        Ogre::SceneNode* child = node->createChildSceneNode();
        if (module->mount)
            child->setPosition(module->mount->getPosition(module->getModulePurpose()));
        buildModel(*sub, child, depth + 1);
    }
}

void ShipDesignerScene::forgetLayout(const SpaceshipLayout* gone)
{
    if (!gone || gone != layout)
        return;
    clearModel();
    layout = nullptr;
}

void ShipDesignerScene::clearModel()
{
    if (!modelNode)
        return;
    Ogre::SceneManager* manager = getSceneManager();
    std::vector<Ogre::SceneNode*> nodes{modelNode};
    for (size_t i = 0; i < nodes.size(); ++i)
        for (Ogre::Node* child : nodes[i]->getChildren())
            nodes.push_back(static_cast<Ogre::SceneNode*>(child));
    for (Ogre::SceneNode* node : nodes) {
        while (node->numAttachedObjects() > 0) {
            Ogre::MovableObject* object = node->detachObject(static_cast<unsigned short>(0));
            if (manager)
                manager->destroyMovableObject(object);
        }
    }
    modelNode->removeAndDestroyAllChildren();
    if (manager)
        manager->destroySceneNode(modelNode);
    modelNode = nullptr;
    modelBounds.setNull();
}

void ShipDesignerScene::updateModel(float seconds) { Scene::update(seconds, getGameData()); }
