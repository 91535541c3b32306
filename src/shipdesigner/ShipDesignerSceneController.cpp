#include "shipdesigner/ShipDesignerSceneController.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include "core/Globals.h"
#include "core/KeyMessage.h"
#include "core/SceneType.h"
#include "scene/CameraControl.h"
#include "shipdesigner/ShipDesignerScene.h"
#include "ships/SpaceshipLayout.h"

namespace {

float cameraDistance(const char* key) { return Globals::getSingleton()->getNumberOrZero("camera", "shipdesigner", key); }

} // namespace

ShipDesignerSceneController::ShipDesignerSceneController(ShipDesignerScene* scene, Panel* panel, int sceneRace,
                                                         bool editor)
    : framePart(*this), viewportPanel(panel), race(sceneRace), editorMode(editor)
{
    shipDistance = cameraDistance("distanceShips");
    if (scene)
        setScene(scene);
}

ShipDesignerSceneController::~ShipDesignerSceneController()
{
    if (getScene())
        detachScene();
}

void ShipDesignerSceneController::setScene(Scene* scene)
{
    SceneController::setScene(scene);
    if (!scene)
        return;
    scene->setController(this);
    Ogre::Camera* camera = scene->getCamera() ? scene->getCamera() : scene->createCamera();
    setCameraControl(std::make_unique<CameraControl>(SHIPDESIGNER, camera, this, scene->getGameData(),
                                                     Ogre::Vector3(0.0f, 1000.0f, 200.0f), Ogre::Vector3::ZERO));
    if (CameraControl* control = getCameraControl()) {
        // 12 above the ground and as far out as the distance it keeps, so the camera's z is always that
        // distance and a change of distance moves it by the difference.
        control->setPositionAndLookAt(Ogre::Vector3(0.0f, 12.0f, shipDistance), Ogre::Vector3::ZERO);
        control->setLookAtTarget(Ogre::Vector3::ZERO);
    }
}

void ShipDesignerSceneController::detachScene()
{
    if (Scene* scene = getScene())
        if (scene->getController() == this)
            scene->setController(nullptr);
    SceneController::detachScene();
    setCameraControl(nullptr);
}

void ShipDesignerSceneController::update(float dt, GameData* gameData)
{
    SceneController::update(dt, gameData);
    if (CameraControl* control = getCameraControl())
        control->update(dt);
}

void ShipDesignerSceneController::adjustDistance(const SpaceshipLayout* layout)
{
    if (!layout)
        return;
    const float distance = cameraDistance(layout->isStructure() ? "distanceStructures" : "distanceShips");
    Scene* scene = getScene();
    if (Ogre::SceneNode* node = scene ? scene->getCameraNode() : nullptr) {
        node->translate(0.0f, 0.0f, distance - shipDistance, Ogre::Node::TS_PARENT);
        // The camera keeps looking at the model from its new place.
        if (CameraControl* control = getCameraControl())
            control->lookAt(control->getLookAtPoint());
    }
    shipDistance = distance;
}

// The camera takes moves, drags and releases; a press starts nothing of its own here.
bool ShipDesignerSceneController::onMousePressed(GameMessage&) { return false; }

bool ShipDesignerSceneController::onMouseMoved(GameMessage& event)
{
    CameraControl* control = getCameraControl();
    return control && !control->hasMouseCapture() && control->onMouseMoved(event);
}

bool ShipDesignerSceneController::onMouseDragged(GameMessage& event)
{
    CameraControl* control = getCameraControl();
    return control && !control->hasMouseCapture() && control->onMouseDragged(event);
}

bool ShipDesignerSceneController::onMouseReleased(GameMessage& event)
{
    CameraControl* control = getCameraControl();
    return control && !control->hasMouseCapture() && control->onMouseReleased(event);
}

bool ShipDesignerSceneController::onKeyPressed(GameMessage& event)
{
    const auto* key = dynamic_cast<const KeyMessage*>(&event);
    if (!key || key->keyCode != RELOAD_KEY)
        return false;
    Globals::getSingleton()->reload();
    if (CameraControl* control = getCameraControl())
        control->readParameters();
    return true;
}
