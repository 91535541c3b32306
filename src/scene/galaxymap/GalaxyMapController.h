#pragma once
// The input side of the galaxy map (view 1): picks the star system under the cursor by its projected sun,
// previews the route of the selected ships to it, gives the move order on a right click (one jump per lane
// through the gate leading onto it), re-routes the last order when a system of the route is dragged to
// another one, shows the own traffic of the lane under the cursor, flies the camera into a known system on
// a double click, marks systems avoided, and brings the camera home on its key. Made once by the
// application and bound to each galaxy map scene; owns the camera control and the galaxy map panel.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "scene/SceneController.h"

class Faction;
class GalaxyMapPanel;
class GalaxyMapScene;
class Starlane;
class Starsystem;
class StarsystemMarker;

class GalaxyMapController : public SceneController {
public:
    static constexpr int PICK_HALF_SIZE = 12;
    static constexpr float LANE_PICK_DISTANCE_SQUARED = 2.0f;
    static constexpr float LANE_RAY_LENGTH = 10000.0f;
    static constexpr int32_t HOME_ACTION = 17;
    static const Ogre::Vector3 START_POSITION;     // (0, 2000, 400)
    static const Ogre::Vector3 FALLBACK_POSITION;  // (1000, 500, 0)

    GalaxyMapController();
    ~GalaxyMapController() override;

    void setScene(Scene* scene) override;
    void createPanel();
    void destroyPanel();
    void detachScene() override;
    void setActive(bool active) override;
    void refresh() override;
    void update(float dt, GameData* gameData) override;
    void forgetVisual(SpaceUnitVisual* visual) override;
    void releaseGui() override { destroyPanel(); }
    void restoreGui() override
    {
        if (galaxyScene)
            createPanel();
    }

    bool onMousePressed(GameMessage& event) override;
    bool onMouseReleased(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onMouseMoved(GameMessage& event) override;
    bool onMouseDoubleClick(GameMessage& event) override;
    bool onKeyStroke(GameMessage& event) override;
    bool cameraChannel1(CameraMessage& message) override;
    bool cameraChannel3(CameraMessage& message) override;

    void pickStarsystem(GameMessage& event);
    void pickStarlane(GameMessage& event);
    void issueMoveOrder(GameMessage& event);
    void focusOnStarsystem(StarsystemMarker* marker);
    void focusOnStarsystemId(int32_t starsystemId);
    void placeCameraAtHome();

    // The id the orders carry as their sender; the application sets the client's own.
    void setSenderId(int32_t value) { senderId = value; }
    int32_t getSenderId() const { return senderId; }
    GalaxyMapPanel* getGalaxyMapPanel() const { return galaxyPanel; }
    GalaxyMapScene* getGalaxyMapScene() const { return galaxyScene; }
    StarsystemMarker* getHoveredMarker() const;
    const Starlane* getHoveredStarlane() const { return hoveredLane; }
    const std::vector<int32_t>& getOrderUnitIds() const { return orderUnitIds; }
    bool isFocusPending() const { return focusPending; }
    int32_t getFocusStarsystemId() const { return focusStarsystemId; }
    const Ogre::Vector3& getSavedCameraPosition() const { return savedCameraPosition; }
    const Ogre::Vector3& getSavedLookAtPoint() const { return savedLookAtPoint; }

private:
    Faction* localFaction() const;
    Starsystem* hoveredSystem() const;
    bool reachable(const Starsystem* system) const;
    bool cameraTakesEvents() const;
    Ogre::Vector3 cameraPosition() const;
    bool avoidModeOn() const;
    void clearHoveredLane();
    void sendAlongRoute();
    void requestStarsystemView(int32_t starsystemId);

    int32_t senderId = -1;
    const Starlane* hoveredLane = nullptr;
    GalaxyMapScene* galaxyScene = nullptr;
    const std::unordered_map<int32_t, StarsystemMarker*>* markers = nullptr;
    GalaxyMapPanel* galaxyPanel = nullptr;
    bool focusPending = false;
    // The system the camera flies to (-1: none); kept by id, the marker goes with its scene.
    int32_t focusStarsystemId = -1;
    Ogre::Vector3 savedCameraPosition = Ogre::Vector3::ZERO;
    Ogre::Vector3 savedLookAtPoint = Ogre::Vector3::ZERO;
    Ogre::Quaternion savedCameraOrientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 lastCameraPosition = Ogre::Vector3::ZERO;
    // The units of the last move order, by id: a unit may be gone by the time a drag re-sends the order.
    std::vector<int32_t> orderUnitIds;
};
