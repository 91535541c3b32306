/*
 * Gives a scene a movable camera and passes frames and mouse events on to it. setScene registers
 * the controller with the scene and makes a camera control, unless the present one was made for
 * that same scene; detachScene undoes both. Drags and releases go through the base controller
 * first, and a running selection drag keeps the camera still.
 */
#include "scene/FreeCameraController.h"

#include "scene/CameraControl.h"
#include "scene/Scene.h"

FreeCameraController::FreeCameraController(int viewType, const Ogre::Vector3& startPosition,
                                           const Ogre::Vector3& startLookAt, bool boxSelection)
    : viewType(viewType), startPosition(startPosition), startLookAt(startLookAt), boxSelection(boxSelection)
{
}

void FreeCameraController::setScene(Scene* scene)
{
    SceneController::setScene(scene);
    if (!scene)
        return;
    scene->setController(this);
    // A scene that comes back (the kept galaxy map) keeps its camera where the player left it.
    if (!getCameraControl() || cameraScene != scene) {
        setCameraControl(std::make_unique<CameraControl>(viewType, scene->getCamera(), this, scene->getGameData(),
                                                         startPosition, startLookAt));
        // Kept to tell a returning scene from a new one; the pointer is only compared.
        cameraScene = scene;
    }
    if (boxSelection && !getSelectionRectangle())
        createSelectionRectangle();
}

void FreeCameraController::detachScene()
{
    // A different controller set on the scene in the meantime is left in place.
    if (Scene* scene = getScene())
        if (scene->getController() == this)
            scene->setController(nullptr);
    SceneController::detachScene();
    // The camera belongs to the scene that goes.
    setCameraControl(nullptr);
    cameraScene = nullptr;
}

void FreeCameraController::update(float dt, GameData* gameData)
{
    SceneController::update(dt, gameData);
    if (getCameraControl())
        getCameraControl()->update(dt);
}

// While the camera holds the mouse it gets the events itself.
bool FreeCameraController::cameraTakesEvents() const
{
    return getCameraControl() && !getCameraControl()->hasMouseCapture();
}

bool FreeCameraController::onMouseMoved(GameMessage& event)
{
    return cameraTakesEvents() && getCameraControl()->onMouseMoved(event);
}

bool FreeCameraController::onMouseDragged(GameMessage& event)
{
    // Runs first, so that isDragging below already reflects what the base made of this event.
    const bool consumed = SceneController::onMouseDragged(event);
    // The camera call stands before the "or", so the camera gets the drag even when the base has
    // consumed it.
    if (cameraTakesEvents() && !isDragging())
        return getCameraControl()->onMouseDragged(event) || consumed;
    return consumed;
}

bool FreeCameraController::onMouseReleased(GameMessage& event)
{
    // Both results are taken before they are combined; a direct "or" would keep the release from
    // the camera after a selection.
    const bool selected = SceneController::onMouseReleased(event);
    const bool camera = cameraTakesEvents() && getCameraControl()->onMouseReleased(event);
    return selected || camera;
}
