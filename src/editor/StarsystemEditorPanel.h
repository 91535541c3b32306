#pragma once
// The info plates of the star-system editor on "Scene_Starsystem": a plate over every planet (name, id,
// alias, owner) and stargate (the far system), a plate and a destination line for every fleet spawner, a
// plate for every waypoint and marker of the shown system, and an icon for every spaceship. Made by the
// star-system editor controller when it attaches to a scene and deleted when it detaches; it owns its plates
// and lines, borrows the scene, the game data and the star system.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include <OgreVector.h>

#include "scene/ScenePanel.h"
#include "starsystem/Line3D.h"

class FleetSpawnObject;
class Panel;
class Planet;
class Scene3D;
class Starsystem;
class TextArea;
struct Marker;
struct Waypoint;

namespace Ogre {
class SceneManager;
class SceneNode;
}

class StarsystemEditorPanel : public ScenePanel {
public:
    static const char* const ELEMENT;              // "Scene_Starsystem"
    static const char* const MOVEMENT_CHAIN_NODE;  // "SHIP_MOVEMENT_CHAIN_NODE"
    static constexpr int OBJECT_LIFT = 100;
    static constexpr int POINT_LIFT = 30;
    static constexpr int ICON_SIZE = 32;
    static constexpr float ICON_MIN_DISTANCE = 100.0f;

    StarsystemEditorPanel(SelectionList* selection, Scene3D* scene, CameraControl* cameraControl, GameData* gameData,
                          Starsystem* starsystem);
    ~StarsystemEditorPanel() override;

    void rebuildObjectPlates();
    void clearPlates();
    void onObjectAdded(SpaceUnitVisual* visual);
    void onObjectRemoved(SpaceUnitVisual* visual);
    void onPanelObject(SpaceUnitVisual* object) override { onObjectAdded(object); }
    void removeFromSelection(SpaceUnitVisual* object) override { onObjectRemoved(object); }
    void addPlanetPlate(SpaceUnitVisual* visual);
    void removePlanetPlate(SpaceUnitVisual* visual);
    void refreshPlanetPlate(const Planet* planet);
    void addStargatePlate(SpaceUnitVisual* visual);
    void placeObjectPlates();

    void addFleetSpawnPanel(FleetSpawnObject* spawner);
    void refreshFleetSpawnPanel(FleetSpawnObject* spawner);
    void removeFleetSpawnPanel(int32_t spawnerId);
    void placeFleetSpawnPanels();

    void rebuildWaypointPanels();
    void removeWaypointPanel(Waypoint* waypoint);
    void placeWaypointPanels();
    void clearWaypointPanels();

    void rebuildMarkerPanels();
    void placeMarkerPanels();
    void clearMarkerPanels();

    void updateShipIcons(float dt);
    void updateShipIconVisibility();
    void recolourShipIcons();
    // Every camera move (placed, zoomed, panned, orbited) lays the plates out again.
    bool cameraChannel2(CameraMessage& message) override { return onCameraChanged(message); }
    bool cameraChannel3(CameraMessage& message) override { return onCameraChanged(message); }
    bool cameraChannel4(CameraMessage& message) override { return onCameraChanged(message); }
    bool cameraChannel5(CameraMessage& message) override { return onCameraChanged(message); }
    bool onCameraChanged(CameraMessage& message);

    // The texts of the plates.
    static std::wstring planetText(const Planet& planet);
    std::wstring ownerText(int32_t factionId) const;
    std::wstring spawnerText(const FleetSpawnObject& spawner) const;

    const std::unordered_map<int32_t, Panel*>& getObjectPlates() const { return mObjectPlates; }
    const std::unordered_map<int32_t, Line3D>& getDestinationLines() const { return mDestinationLines; }
    const std::unordered_map<int32_t, Panel*>& getFleetSpawnPanels() const { return mFleetSpawnPanels; }
    const std::unordered_map<Waypoint*, Panel*>& getWaypointPanels() const { return mWaypointPanels; }
    const std::unordered_map<Marker*, Panel*>& getMarkerPanels() const { return mMarkerPanels; }
    const std::map<int32_t, Panel*>& getShipIcons() const { return mShipIcons; }
    Ogre::SceneNode* getMovementChainNode() const { return mMovementChainNode; }

private:
    bool ownsGui() const;
    void addElement(Panel* panel);
    void removeElement(Panel* panel);
    // Placed over the point with its lift when the camera sees it, else hidden.
    void place(Panel* plate, const Ogre::Vector3& point, int lift);
    TextArea* findText(const std::string& name) const;
    void destroyLine(int32_t spawnerId);
    Ogre::Vector3 unitPosition(int32_t unitId) const;

    Ogre::SceneManager* mSceneManager = nullptr;
    std::unordered_map<int32_t, Panel*> mObjectPlates;
    std::unordered_map<int32_t, Line3D> mDestinationLines;
    std::unordered_map<int32_t, Panel*> mFleetSpawnPanels;
    std::unordered_map<Waypoint*, Panel*> mWaypointPanels;
    std::unordered_map<Marker*, Panel*> mMarkerPanels;
    GameData* mGameData = nullptr;
    Starsystem* mStarsystem = nullptr;
    std::map<int32_t, Panel*> mShipIcons;
    Ogre::SceneNode* mMovementChainNode = nullptr;
};
