#pragma once
// The input side of one view: bound to the current scene, it owns the view's camera control and the
// selection, picks the object under the cursor, selects by a box drawn with the left button and sends the
// selection events. Its event sender carries scene requests to the application; its unit-command and
// view-command senders carry the player's orders to the client; its keyed battle sender reaches the
// client's battle receiver. The plain controller serves the view IDLE; the views' controllers derive from
// it and make their camera control (and, for box selection, the rectangle) in setScene. Owned by the
// application by view type; it borrows the scene and its visuals.
#include <cstdint>
#include <memory>
#include <vector>

#include <OgrePlane.h>
#include <OgreRay.h>
#include <OgreVector.h>

#include "core/CameraListener.h"
#include "core/EventSource.h"
#include "core/KeyEventListener.h"
#include "core/KeyedMessageDispatcher.h"
#include "core/MessageDispatcher.h"
#include "core/MouseEventListener.h"
#include "scene/ToggleableEffect.h"
#include "scene/UnitSelection.h"

class CameraControl;
class GameData;
class GameMessage;
class Scene;
class ScenePanel;
class SelectionRectangle;
class SpaceUnitVisual;

namespace Ogre {
class PlaneBoundedVolume;
class PlaneBoundedVolumeListSceneQuery;
class RaySceneQuery;
struct RaySceneQueryResultEntry;
class SceneManager;
class SceneNode;
}

class SceneController : public UnitSelection, public CameraListener {
public:
    // Selection modifiers, set by the derived controllers from the keyboard.
    static const int32_t MODIFIER_ADD = 1;
    static const int32_t MODIFIER_REMOVE = 2;
    static constexpr float MIN_BOX_AREA = 0.0001f;
    static constexpr float SKY_DRAG_DISTANCE = 1000.0f;
    static const char* const RECTANGLE_NODE;

    SceneController();
    ~SceneController() override;
    SceneController(const SceneController&) = delete;
    SceneController& operator=(const SceneController&) = delete;

    // The frame part: per-frame update, pause and resume (the scene's objects with it).
    virtual void update(float dt, GameData* gameData);
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return togglePart.isPaused(); }
    // Around a rebuild of the whole GUI: the controller lets go of its GUI elements and finds them again.
    virtual void releaseGui() {}
    virtual void restoreGui() {}

    // A new ray query on the scene's manager; hover and modifiers cleared, active. Derived controllers
    // bind themselves to the scene and make their camera control, panel and rectangle here.
    virtual void setScene(Scene* scene);
    // A visual about to be deleted: out of the selection, the panel's list, the camera's focus and the hover.
    virtual void forgetVisual(SpaceUnitVisual* visual);
    void forget(SpaceUnitVisual* visual) override { forgetVisual(visual); }
    // The scene goes: the selection emptied quietly, the queries and the rectangle destroyed.
    virtual void detachScene();
    // The panel shown or hidden; the sound manager and the camera's key listener on or off.
    virtual void setActive(bool active);
    // The scene's objects and the panel brought up to the client's game data; the client calls it on the
    // galaxy map's and the star system's controllers at each phase change.
    virtual void refresh();
    bool isActive() const { return active; }
    Scene* getScene() const { return scene; }

    void addCameraListener(MessageReceiver* receiver);
    void removeCameraListener(MessageReceiver* receiver);
    // The cursor ray (through the camera control's camera) meets the plane (null: the ground y = 0); a
    // size of about 0 means the window's. The point is always written; true for a hit in front.
    bool getMousePlaneIntersection(const Ogre::Plane* plane, const Ogre::Vector2& screenSize, Ogre::Vector3& result,
                                   int32_t x, int32_t y);
    // The object under the cursor becomes the hovered one ("entered" once per new object).
    void pickAtMouse(GameMessage& event, uint32_t queryMask, float maxDistance);
    void createSelectionRectangle();
    void applyBoxSelection(const std::vector<SpaceUnitVisual*>& visuals);

    // The mouse handlers the base fills; the derived controllers extend them.
    virtual bool onMousePressed(GameMessage& event);
    virtual bool onMouseReleased(GameMessage& event) { return selectInRectangle(event); }
    virtual bool onMouseDragged(GameMessage& event);
    virtual bool onMouseMoved(GameMessage& /*event*/) { return false; }
    virtual bool onMouseDoubleClick(GameMessage& /*event*/) { return false; }
    virtual bool onKeyPressed(GameMessage& /*event*/) { return false; }
    virtual bool onKeyReleased(GameMessage& /*event*/) { return false; }
    virtual bool onKeyStroke(GameMessage& /*event*/) { return false; }
    bool selectInRectangle(GameMessage& event);
    // Camera channel 4: the rectangle follows a camera that moves during a drag.
    bool cameraChannel4(CameraMessage& message) override;

    // The view's battle mode and the battle it shows (-1: none).
    void setBattleMode(bool battle, int id)
    {
        battleMode = battle;
        battleId = id;
    }
    bool isBattleMode() const { return battleMode; }
    int getBattleId() const { return battleId; }

    EventSource& getEventSender() { return eventSender; }
    MessageDispatcher& getUnitCommandSender() { return unitCommandSender; }
    MessageDispatcher& getViewCommandSender() { return viewCommandSender; }
    KeyedMessageDispatcher& getBattleSender() { return battleSender; }
    MessageDispatcher& getSoundSender() { return soundSender; }
    KeyEventListener* getKeyListener() { return &keyPart; }
    MouseEventListener* getMouseListener() { return &mousePart; }
    ToggleableEffect* getToggleablePart() { return &togglePart; }

    int32_t getObjectId() const { return objectId; }
    CameraControl* getCameraControl() const { return cameraControl.get(); }
    SpaceUnitVisual* getHoveredObject() const { return hovered; }
    ScenePanel* getPanel() const { return panel; }
    void setPanel(ScenePanel* value) { panel = value; }
    int32_t getSelectionModifiers() const { return selectionModifiers; }
    void setSelectionModifiers(int32_t value) { selectionModifiers = value; }
    bool isBoxSelectionEnabled() const { return boxSelectionEnabled; }
    bool isDragging() const { return dragging; }
    SelectionRectangle* getSelectionRectangle() const { return rectangle; }
    const Ogre::Vector3& getDragStartPoint() const { return dragStartPoint; }
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }

protected:
    // Takes the camera control (deleting the one before) and listens to its camera events.
    void setCameraControl(std::unique_ptr<CameraControl> control);
    void setHoveredObject(SpaceUnitVisual* value) { hovered = value; }
    // The rectangle from the drag's start point to the cursor, in device coordinates.
    void updateRectangle(int32_t x, int32_t y);
    Ogre::Camera* activeCamera() const;
    // The box selection's objects: the selectable units of the local faction the volume query meets.
    virtual void collectInVolume(const Ogre::PlaneBoundedVolume& volume, std::vector<SpaceUnitVisual*>& collected);

private:
    // The visual a ray hit stands for, when it shows a unit and, for a planet, the ray meets its sphere.
    SpaceUnitVisual* pickableHit(const Ogre::RaySceneQueryResultEntry& entry, const Ogre::Ray& ray) const;

    class MousePart : public MouseEventListener {
    public:
        explicit MousePart(SceneController& owner) : owner(owner) {}
        bool mouseDown(GameMessage& message) override { return owner.onMousePressed(message); }
        bool mouseUp(GameMessage& message) override { return owner.onMouseReleased(message); }
        bool mouseDrag(GameMessage& message) override { return owner.onMouseDragged(message); }
        bool mouseMove(GameMessage& message) override { return owner.onMouseMoved(message); }
        bool mouseDoubleClick(GameMessage& message) override { return owner.onMouseDoubleClick(message); }

    private:
        SceneController& owner;
    };
    class KeyPart : public KeyEventListener {
    public:
        explicit KeyPart(SceneController& owner) : owner(owner) {}
        bool keyDown(GameMessage& message) override { return owner.onKeyPressed(message); }
        bool keyUp(GameMessage& message) override { return owner.onKeyReleased(message); }
        bool keyStroke(GameMessage& message) override { return owner.onKeyStroke(message); }

    private:
        SceneController& owner;
    };
    // Lets the controller be paused like a scene object.
    class TogglePart : public ToggleableEffect {
    public:
        explicit TogglePart(SceneController& owner) : owner(owner) {}
        bool update(float, GameData*) override { return true; }
        void pause() override;
        void resume() override;

    private:
        SceneController& owner;
    };

    void destroyQueries();
    void endDrag();

    EventSource eventSender;
    MessageDispatcher unitCommandSender;
    MessageDispatcher viewCommandSender;
    KeyedMessageDispatcher battleSender;
    MessageDispatcher soundSender;
    MousePart mousePart;
    KeyPart keyPart;
    TogglePart togglePart;

    int32_t objectId;
    bool active = true;
    int32_t selectionModifiers = 0;
    Ogre::SceneManager* sceneManager = nullptr;
    Scene* scene = nullptr;
    Ogre::RaySceneQuery* rayQuery = nullptr;
    SpaceUnitVisual* hovered = nullptr;
    std::unique_ptr<CameraControl> cameraControl;
    ScenePanel* panel = nullptr;
    bool boxSelectionEnabled = false;
    bool dragging = false;
    float dragStartPixel[2] = {0.0f, 0.0f};
    SelectionRectangle* rectangle = nullptr;
    Ogre::SceneNode* rectangleNode = nullptr;
    Ogre::PlaneBoundedVolumeListSceneQuery* volumeQuery = nullptr;
    Ogre::Ray mouseRay{Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z};
    Ogre::Vector3 dragStartPoint = Ogre::Vector3::ZERO;
    bool battleMode = false;
    int battleId = -1;
};
