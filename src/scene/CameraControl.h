#pragma once
// Moves the camera of one view: wheel zoom towards the cursor or the look-at point, pan by keys, screen
// edges and two-button drags, orbit by right drags, moves to points and objects, flights, turns, the
// tactical switch, and the limits of the map. Tuned per view from "cameraControl" in the globals; tells
// its listeners of every motion (camera events), places the 3-D sound listener and plays the camera sound.
// Owned by its scene controller; it borrows the camera, its node and the focused objects.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "core/EventSource.h"
#include "core/KeyEventListener.h"
#include "core/MessageDispatcher.h"
#include "core/MouseEventListener.h"
#include "gamedata/ConsoleCommandListener.h"
#include "scene/ToggleableEffect.h"

class GameData;
class GameMessage;
class InputCore;
class MessageReceiver;
class Scene;
class SceneController;
class SpaceUnitVisual;

namespace Ogre {
class Camera;
class SceneManager;
class SceneNode;
}

// One view's tuning; absent keys read 0.
struct CameraParameters {
    float maxZoomSpeed = 0.0f;
    float adaptiveZoomFactor = 0.0f;
    float cameraMaxVelocity = 0.0f;
    float zoomAcceleration = 0.0f;
    float cameraAcceleration = 0.0f;
    float cameraPanRate = 0.0f;
    float zoomFactor = 0.0f;
    float minZoomDistance = 0.0f;
    float maxZoomDistance = 0.0f;
    float cameraMaxPanSpeed = 0.0f;
    float cameraMaxPitchDegree = 0.0f;
    float cameraMinPitchDegree = 0.0f;
    float cameraMaxYawDegree = 0.0f;
    float cameraMinYawDegree = 0.0f;
};

class CameraControl : public ToggleableEffect, public ConsoleCommandListener {
public:
    enum Mode : int32_t { MODE_FREE = 0, MODE_MOVE = 2, MODE_FREE_TACTICAL = 5, MODE_TURN = 6, MODE_FLY = 8 };
    // Camera event channels.
    static const int32_t EVENT_ARRIVED = 1;
    static const int32_t EVENT_PLACED = 2;
    static const int32_t EVENT_ZOOMED = 3;
    static const int32_t EVENT_PANNED = 4;
    static const int32_t EVENT_ORBITED = 5;
    static constexpr size_t SPEED_WINDOW = 20;
    static constexpr float SOUND_FADE = 0.8f;
    static const int32_t EDGE = 10;

    // The scene and its manager come from the controller; the camera is placed at once.
    CameraControl(int viewType, Ogre::Camera* camera, SceneController* controller, GameData* gameData,
                  const Ogre::Vector3& position, const Ogre::Vector3& lookAtPoint);
    ~CameraControl() override;
    CameraControl(const CameraControl&) = delete;
    CameraControl& operator=(const CameraControl&) = delete;

    // The frame: fade timer, then a flight or the free motion, then the limits. Always true.
    bool update(float dt, GameData* gameData = nullptr) override;
    // Reads the view's parameter set again (the tactical flag chooses the star system's set).
    void readParameters();

    void setPositionAndLookAt(const Ogre::Vector3& position, const Ogre::Vector3& point);
    // Puts the camera back exactly as it stood (a view kept while another view was shown).
    void restoreView(const Ogre::Vector3& position, const Ogre::Quaternion& orientation, const Ogre::Vector3& point);
    void lookAt(const Ogre::Vector3& point);
    void setLookAtTarget(const Ogre::Vector3& point);
    void startMove(const Ogre::Vector3& cameraTarget, const Ogre::Vector3& lookAtPoint);
    // A move to the point; the look-at point follows by the same offset.
    void moveTo(const Ogre::Vector3& point);
    void jumpTo(const Ogre::Vector3& point);
    void jumpToObject(SpaceUnitVisual* object);
    void focusObject(SpaceUnitVisual* object);
    void focusOn(SpaceUnitVisual* object, float distance);
    void clearFocusUnlessFollowing();
    // The object is about to be deleted: it stops being the focus and the look-at object, whatever the mode.
    void forgetObject(const SpaceUnitVisual* object);
    void flyTo(const Ogre::Vector3& lookAtPoint, const Ogre::Vector3& cameraPosition);
    void orbitTo(const Ogre::Vector3& zAxis, const Ogre::Vector3& xAxis, float distance);
    bool setTacticalView(bool on, bool keepHeading, bool animate);
    void startTacticalTransition(bool useMiddleYaw);
    void setMouseCapture(bool on, bool exclusive);

    // The input handlers (the controller forwards its events; the captured mouse part calls them directly).
    bool onMouseMoved(GameMessage& message);
    bool onMouseDragged(GameMessage& message);
    bool onMouseReleased(GameMessage& message);
    bool onKeyPressed(GameMessage& message);
    bool onKeyReleased(GameMessage& message);
    // "camera maxpanspeed <number>": sets the pan speed and prints it.
    bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override;
    // A camera event on the channel, then the sound listener, the camera sound and its volume.
    void notifyMoved(int32_t channel, int32_t id = -1);

    // Camera listeners (the controller, panels, visuals that follow the camera).
    EventSource& getCameraEvents() { return cameraEvents; }
    MessageDispatcher& getAudioDispatcher() { return audioDispatcher; }
    MessageDispatcher& getSoundDispatcher() { return soundDispatcher; }
    MouseEventListener* getMouseListener() { return &mousePart; }
    KeyEventListener* getKeyListener() { return &keyPart; }

    int getViewType() const { return viewType; }
    Ogre::Camera* getCamera() const { return camera; }
    // A drag event came during the current button press.
    bool wasDragged() const { return dragInProgress; }
    Ogre::SceneNode* getNode() const { return node; }
    SceneController* getController() const { return controller; }
    int32_t getObjectId() const { return objectId; }
    const CameraParameters& getParameters() const { return parameters; }
    CameraParameters& getParameters() { return parameters; }
    float getMapRadius() const { return mapRadius; }
    bool isGalaxyFlat() const { return galaxyFlat; }
    int32_t getMode() const { return mode; }
    const Ogre::Vector3& getLookAtPoint() const { return lookAtPoint; }
    Ogre::Vector3 getPosition() const;
    float getDistance() const;
    SpaceUnitVisual* getFocus() const { return focus; }
    bool isInputLocked() const { return inputLocked; }
    bool hasMouseCapture() const { return mouseCaptured; }
    bool isTacticalView() const { return tacticalView; }
    float getPendingZoom() const { return pendingZoom; }
    float getZoomVelocity() const { return zoomVelocity; }
    const Ogre::Plane& getZoomPlane() const { return zoomPlane; }
    float getPanVelocityX() const { return panVelocityX; }
    float getPanVelocityZ() const { return panVelocityZ; }
    bool isPanActive() const { return panActive; }
    // A two-button drag is moving the camera (until the frame after its release).
    bool isPanDragging() const { return panDrag; }
    bool isSoundPlaying() const { return soundPlaying; }
    float getFadeTimer() const { return fadeTimer; }
    const std::deque<float>& getSpeedSamples() const { return speedSamples; }

    void setAdaptiveZoom(bool on) { adaptiveZoom = on; }
    void setZoomTowardsLookAt(bool on) { zoomTowardsLookAt = on; }
    bool isZoomTowardsLookAt() const { return zoomTowardsLookAt; }
    void setLookAtActive(bool on) { lookAtActive = on; }
    void setInertiaEnabled(bool on) { inertiaEnabled = on; }
    void setLookAtObject(bool on, SpaceUnitVisual* object)
    {
        lookAtObjectSet = on;
        lookAtObject = object;
    }
    void setAutoRotation(bool on, float period, const Ogre::Vector3& axis, bool positive);
    void setFlySpeed(float value) { flySpeed = value; }

private:
    class MousePart : public MouseEventListener {
    public:
        explicit MousePart(CameraControl& owner) : owner(owner) {}
        bool mouseMove(GameMessage& message) override { return owner.onMouseMoved(message); }
        bool mouseUp(GameMessage& message) override { return owner.onMouseReleased(message); }
        bool mouseDrag(GameMessage& message) override { return owner.onMouseDragged(message); }

    private:
        CameraControl& owner;
    };
    class KeyPart : public KeyEventListener {
    public:
        explicit KeyPart(CameraControl& owner) : owner(owner) {}
        bool keyDown(GameMessage& message) override { return owner.onKeyPressed(message); }
        bool keyUp(GameMessage& message) override { return owner.onKeyReleased(message); }

    private:
        CameraControl& owner;
    };

    void updateFly(float dt);
    void updateFree(float dt);
    void stepMove(float dt);
    void stepZoomVelocity(float dt);
    void stepZoom(float dt);
    void stepTurn(float dt);
    void stepAutoRotation(float dt);
    void stepPan(float dt);
    void applyLimits();
    // Pushes the camera out of every body of the scene it has come into (a sun, a planet).
    void keepOutOfObstacles();
    bool focusAlive() const;
    // How near the camera may come: to a live focus its viewing distance, else the least zoom distance.
    float nearestDistance() const;
    Ogre::Vector3 viewDirection() const;
    void placeBehind(const Ogre::Vector3& point, float distance);
    void setNodePosition(const Ogre::Vector3& position);
    void moveNode(const Ogre::Vector3& offset);
    float panStep(float dt) const;
    void computeMapRadius();

    MessageDispatcher audioDispatcher;
    MessageDispatcher soundDispatcher;
    MousePart mousePart;
    KeyPart keyPart;
    EventSource cameraEvents;

    int viewType;
    Ogre::Camera* camera;
    Ogre::SceneNode* node = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Scene* scene = nullptr;
    SceneController* controller;
    GameData* gameData;
    InputCore* keyInput = nullptr;
    InputCore* mouseInput = nullptr;
    int32_t objectId;
    CameraParameters parameters;
    float mapRadius = 0.0f;
    int32_t mode = MODE_FREE;
    Ogre::Vector3 lookAtPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 savedLookAt = Ogre::Vector3::ZERO;
    bool lookAtActive = true;
    bool galaxyFlat = false;
    Ogre::Vector3 moveTarget = Ogre::Vector3::ZERO;
    // The move's target is a place for the camera itself (startMove), not a point to stop short of.
    bool moveToCameraPlace = false;
    Ogre::Vector3 flyCameraTarget = Ogre::Vector3::ZERO;
    Ogre::Vector3 flyLookAtTarget = Ogre::Vector3::ZERO;
    float flySpeed = 1.0f;
    SpaceUnitVisual* focus = nullptr;
    Ogre::Vector3 focusLastPosition = Ogre::Vector3::ZERO;
    float focusDistance = 0.0f;
    float pendingZoom = 0.0f;
    float zoomVelocity = 0.0f;
    int32_t zoomCursor[2] = {0, 0};
    Ogre::Plane zoomPlane{Ogre::Vector3::UNIT_Y, 0.0f};
    float zoomPlaneHeight = 0.0f;
    bool zoomTowardsLookAt = false;
    bool adaptiveZoom = false;
    bool panActive = false;
    bool panDecelerating = false;
    float panVelocityX = 0.0f;
    float panVelocityZ = 0.0f;
    bool keyForward = false;
    bool keyBack = false;
    bool keyLeft = false;
    bool keyRight = false;
    bool dragInProgress = false;
    bool panDrag = false;
    bool panDragEnding = false;
    bool rotateDrag = false;
    bool mouseCaptured = false;
    bool captureExclusive = false;
    bool inertiaEnabled = false;
    bool inertiaRunning = false;
    Ogre::Vector3 inertiaDirection = Ogre::Vector3::ZERO;
    float inertiaSpeed = 0.0f;
    float inertiaTime = 0.0f;
    Ogre::Vector3 inertiaLastPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion turnStart = Ogre::Quaternion::IDENTITY;
    Ogre::Quaternion turnEnd = Ogre::Quaternion::IDENTITY;
    float turnStartDistance = 0.0f;
    float turnEndDistance = 0.0f;
    float turnDuration = 0.0f;
    float turnElapsed = 0.0f;
    bool autoRotation = false;
    float autoRotationPeriod = 1.0f;
    Ogre::Vector3 autoRotationAxis = Ogre::Vector3::UNIT_Y;
    bool autoRotationPositive = true;
    bool lookAtObjectSet = false;
    SpaceUnitVisual* lookAtObject = nullptr;
    bool tacticalView = false;
    Ogre::Vector3 tacticalSavedLookAt = Ogre::Vector3::ZERO;
    Ogre::Vector3 tacticalSavedPosition = Ogre::Vector3::ZERO;
    float tacticalSavedDistance = 0.0f;
    bool inputLocked = false;
    bool moved = false;
    float moveRamp = 0.0f;
    bool soundPlaying = false;
    float fadeTimer = -1.0f;
    Ogre::Vector3 soundLastPosition = Ogre::Vector3::ZERO;
    std::deque<float> speedSamples;
};
