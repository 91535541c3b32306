#pragma once
// A view's controller that only moves the camera: its setScene makes the view's camera control at a start
// position looking at a point, its update passes the frames to it, and the mouse reaches it through the
// controller. It may keep a box-selection rectangle. It stands in for a view whose own controller is not
// built yet (the galaxy map). Owned by the application like every controller.
#include <OgreVector.h>

#include "scene/SceneController.h"

class FreeCameraController : public SceneController {
public:
    FreeCameraController(int viewType, const Ogre::Vector3& startPosition, const Ogre::Vector3& startLookAt,
                         bool boxSelection = false);

    void setScene(Scene* scene) override;
    void detachScene() override;
    void update(float dt, GameData* gameData) override;
    bool onMouseMoved(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onMouseReleased(GameMessage& event) override;

private:
    bool cameraTakesEvents() const;

    int viewType;
    Ogre::Vector3 startPosition;
    Ogre::Vector3 startLookAt;
    bool boxSelection;
    Scene* cameraScene = nullptr;
};
