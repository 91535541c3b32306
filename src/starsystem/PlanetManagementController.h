#pragma once
// The 3-D close-up of the planet management screen: it owns the view's camera (placed at a fixed angle to the
// shown planet), shows the planet's orbit-management band, lets the player place an orbital structure as a
// hologram inside that band and turns the view's mouse and ESC into camera moves, placement, "back" and the
// in-game menu. The screen gets it from ScreenHost when shown and deletes it when hidden; it borrows the
// star-system scene and the planet's visual.
#include <cstdint>
#include <memory>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "core/AppFrameListener.h"
#include "scene/SceneController.h"
#include "screens/PlanetManagementView.h"

class OrbitalStructureData;
class OrbitalStructureOrder;
class OrbitalStructureVisual;
class OrbitManagementBorders;
class PlanetManagementControl;
class Producible;

class PlanetManagementController : public SceneController, public PlanetManagementView {
public:
    static constexpr int VIEW_TYPE = 6;
    static constexpr int32_t BUTTON_LEFT = 1;
    static constexpr int32_t BUTTON_RIGHT = 2;
    static constexpr int32_t KEY_ESCAPE = 49;

    PlanetManagementController(Scene* scene, PlanetManagementControl* owner);
    ~PlanetManagementController() override;

    void setScene(Scene* scene) override;

    // ---- what the screen asks of its view ----
    void placeCamera(SpaceUnitVisual* planet) override;
    void focusObject(SpaceUnitVisual* object) override;
    void startPlacement(Producible* producible) override;
    bool areOrbitRingsVisible() const override;
    void setOrbitRingsVisible(bool visible) override;
    MouseEventListener* getMouseListener() override { return SceneController::getMouseListener(); }
    KeyEventListener* getKeyListener() override { return SceneController::getKeyListener(); }
    AppFrameListener* getFrameListener() override { return &framePart; }

    // The preview follows the cursor's point on the ground plane; a ray that misses it moves nothing.
    void updatePlacement();
    // The preview at the point, clamped into the band (the cursor moved onto the clamped point); a point at
    // the planet's centre has no direction and moves nothing.
    void updatePlacementAt(const Ogre::Vector3& point);
    // Both act only while a structure is being placed.
    void confirmPlacement();
    void cancelPlacement();

    bool onMousePressed(GameMessage& event) override;
    bool onMouseReleased(GameMessage& event) override;
    bool onMouseMoved(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onKeyReleased(GameMessage& event) override;

    bool isPlacing() const { return placing; }
    bool wasDragged() const { return dragged; }
    SpaceUnitVisual* getFocusedPlanet() const { return focusedPlanet; }
    OrbitalStructureVisual* getPreview() const { return preview; }
    OrbitalStructureData* getPreviewUnit() const { return previewUnit; }
    OrbitManagementBorders* getBorders() const;

protected:
    // What the controller asks of its screen: the orbit mode, the built position, the cancel, the back request.
    virtual bool inOrbitMode() const;
    virtual void constructionStarted(const Ogre::Vector3& position);
    virtual void placementCancelled();
    virtual void requestBack();

private:
    class FramePart : public AppFrameListener {
    public:
        explicit FramePart(PlanetManagementController& owner) : owner(owner) {}
        void frameUpdate(float dt, GameData* gameData) override;

    private:
        PlanetManagementController& owner;
    };

    void removePreview();
    void movePreview(const Ogre::Vector3& position);
    void putCursorAt(const Ogre::Vector3& point);

    FramePart framePart{*this};
    PlanetManagementControl* owner = nullptr;
    SpaceUnitVisual* focusedPlanet = nullptr;
    OrbitalStructureVisual* preview = nullptr;
    std::unique_ptr<OrbitalStructureOrder> previewOrder;
    OrbitalStructureData* previewUnit = nullptr;
    bool placing = false;
    bool dragged = false;
    // A press came since the placement began. The placement begins in the release that drops the component
    // on its slot, and that same release reaches this view next: without a press of its own it builds nothing.
    bool pressedWhilePlacing = false;
    // The star-system view's camera pose before the close-up took the camera: it is given back at the end.
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::Vector3 viewPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion viewOrientation = Ogre::Quaternion::IDENTITY;
};
