#pragma once
// The star-system view's controller in editor mode (kept under the controller key 8): it finds the editor
// object under the mouse (asteroid field, fleet spawner, marker, waypoint, planet, ship), marks it with hover
// circles, selects on a left click, opens the Editor's context panels on a right click, moves objects by
// dragging, deletes with Delete, and places new planets on the free orbit nearest to the last right click.
// Owned by the application; it owns its info plates panel and hover circles, borrows the scene and the galaxy.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreColourValue.h>
#include <OgreRay.h>
#include <OgreVector.h>

#include "gamedata/ConsoleCommandListener.h"
#include "starsystem/DebugStarsystem.h"

class AsteroidField;
class Editor;
struct KeyboardState;
class FleetSpawnObject;
class MessageReceiver;
class Planet;
class Scene3D;
class SpaceUnit;
class SelectionCircle;
class Starsystem;
class StarsystemEditorPanel;
struct Marker;
struct MouseState;
struct Waypoint;

// The orbit arithmetic of a star system: the star at the origin, orbit k at radius f * (s + d * k).
struct OrbitLayout {
    int numberOfOrbits = 0;   // N
    float orbitDistance = 0;  // d
    float sunToFirstOrbit = 0;  // s
    float positionFactor = 0;   // f

    // From "galaxyParameters"/"system"; a missing value reads as 0.
    static OrbitLayout fromGlobals();
    // Orbits can be laid out: f and d above 0 and at least two orbits.
    bool usable() const;
    // o(p) = (|p| / f - s) / d.
    float orbitValue(const Ogre::Vector3& point) const;
    float radius(int orbit) const;
    // An existing planet's orbit: o rounded half up; nothing for a non-finite value.
    bool planetOrbit(const Ogre::Vector3& position, int& orbit) const;
    // The click's orbit: o truncated and clamped to 1 .. N - 1.
    int aimedOrbit(const Ogre::Vector3& point) const;
    // The free orbit nearest to the aim (u, u + 1, u - 1, u + 2 ...); -1 when the search fails.
    int freeOrbit(int aimed, const std::set<int>& occupied) const;
    std::set<int> occupiedOrbits(const std::vector<Planet*>& planets) const;
};

class StarsystemEditorController : public DebugStarsystem {
public:
    static constexpr int MODE_PLANETS = 0;
    static constexpr int MODE_WAYPOINTS = 1;
    static constexpr int MODE_SPACESHIPS = 2;
    static constexpr float HOVER_START_DISTANCE = 1000.0f;
    static constexpr float HOVER_POINT_DISTANCE = 20.0f;
    static constexpr float HOVER_RAY_LENGTH = 10000.0f;
    static constexpr float MARKER_CIRCLE_RADIUS = 23.0f;
    // A right click closer to the star than this has no direction to place a planet in.
    static constexpr float MIN_PLANET_CLICK_DISTANCE = 1.0f;
    static const Ogre::Vector3 CAMERA_START;
    static const Ogre::ColourValue SPAWNER_PLAIN;
    static const Ogre::ColourValue SPAWNER_HOVERED;
    static const Ogre::ColourValue SPAWNER_SELECTED;
    static const Ogre::ColourValue SPAWNER_SELECTED_HOVERED;

    explicit StarsystemEditorController(MessageReceiver* application = nullptr);
    ~StarsystemEditorController() override;

    // Lifecycle.
    void setScene(Scene* scene) override;
    void detachScene() override;
    bool leaveToGalaxyMap();
    void backToGalaxyMap() override { leaveToGalaxyMap(); }
    void setActive(bool active) override;
    void resetCamera() override;
    void createInfoPanel() override { createScenePanel(); }
    void createScenePanel();
    void update(float dt, GameData* gameData) override;
    void forgetVisual(SpaceUnitVisual* visual) override;

    // Input.
    bool onMouseMoved(GameMessage& event) override;
    bool onMouseReleased(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onMouseDoubleClick(GameMessage& event) override;
    bool onKeyReleased(GameMessage& event) override;
    bool onLeftClick(GameMessage& event) override;
    bool onRightClick(GameMessage& event) override;
    // The hover of fields, spawners, markers and waypoints along the ray.
    void updateHoveredEditorObjects(const Ogre::Ray& ray);
    // The ray through the mouse position; false without a camera or window.
    bool mouseRay(int32_t x, int32_t y, Ogre::Ray& ray) const;

    // Called by the Editor.
    void setEditMode(int mode);
    int getEditMode() const { return mEditMode; }
    StarsystemEditorPanel* getScenePanel() const { return mPanel.get(); }

    // Planets on their orbits.
    bool createPlanet(bool gas);
    bool deleteHoveredPlanet();
    bool dragPlanetOnOrbit(const MouseState& state);
    void renumberPlanets(Starsystem* starsystem, const std::set<int>& occupied);

    // Spawners, markers, waypoints, fields and space units: their creation, moves and deletion
    // (StarsystemEditorObjects.cpp).
    void createFleetSpawner(int32_t factionId);
    void showFleetSpawner(FleetSpawnObject* spawner);
    bool deleteFleetSpawner(FleetSpawnObject* spawner);
    bool dragSelectedFleetSpawner(const MouseState& state);
    void createMarker(const std::wstring& alias);
    bool deleteHoveredMarker();
    bool dragHoveredMarker(const MouseState& state);
    void createWaypoint();
    bool deleteWaypoint(Waypoint* waypoint);
    bool dragHoveredWaypoint(const MouseState& state);
    void createAsteroidField();
    bool deleteHoveredAsteroidField();
    bool dragHoveredAsteroidField(const MouseState& state);
    bool createSpaceUnits();
    bool deleteSelectedUnits();
    bool dragHoveredUnit(const MouseState& state);

    // The screen "Editor", or null.
    static Editor* findEditorScreen();
    Scene3D* getStarsystemScene() const;
    Starsystem* getShownStarsystem() const;
    // The context panels: a unit they destroyed must not stay the hovered one.
    void clearHoveredObject() { setHoveredObject(nullptr); }

    AsteroidField* getHoveredAsteroidField() const { return mHoveredAsteroidField; }
    SelectionCircle* getAsteroidFieldCircle() const { return mAsteroidFieldCircle.get(); }
    FleetSpawnObject* getHoveredFleetSpawner() const { return mHoveredFleetSpawner; }
    FleetSpawnObject* getSelectedFleetSpawner() const { return mSelectedFleetSpawner; }
    SelectionCircle* getFleetSpawnerCircle(int32_t id) const;
    SpaceUnitVisual* getSelectedPlanet() const { return mSelectedPlanet; }
    Waypoint* getHoveredWaypoint() const { return mHoveredWaypoint; }
    Marker* getHoveredMarker() const { return mHoveredMarker; }
    SelectionCircle* getMarkerCircle() const { return mMarkerCircle.get(); }
    const Ogre::Vector3& getRightClickPoint() const { return mRightClickPoint; }
    void setRightClickPoint(const Ogre::Vector3& point) { mRightClickPoint = point; }
    const Ogre::Vector3& getGroundPoint() const { return mGroundPoint; }
    const Ogre::Vector3& getFreeSpacePoint() const { return mFreeSpacePoint; }
    bool wasCameraDragged() const { return mCameraDragged; }

private:
    void colourSpawner(FleetSpawnObject* spawner, bool hovered);
    void setHoveredPlanetMarker(SpaceUnitVisual* visual, bool shown);
    void setSelectedPlanetMarker(SpaceUnitVisual* visual, bool shown);
    std::unique_ptr<SelectionCircle> makeHoverCircle(float radius) const;
    void deleteStep();

    int mEditMode = MODE_PLANETS;
    AsteroidField* mHoveredAsteroidField = nullptr;
    std::unique_ptr<SelectionCircle> mAsteroidFieldCircle;
    FleetSpawnObject* mHoveredFleetSpawner = nullptr;
    FleetSpawnObject* mSelectedFleetSpawner = nullptr;
    std::unordered_map<int32_t, std::unique_ptr<SelectionCircle>> mFleetSpawnerCircles;
    SpaceUnitVisual* mSelectedPlanet = nullptr;
    Waypoint* mHoveredWaypoint = nullptr;
    Ogre::Vector3 mRightClickPoint = Ogre::Vector3::ZERO;
    Marker* mHoveredMarker = nullptr;
    std::unique_ptr<SelectionCircle> mMarkerCircle;
    Ogre::Vector3 mGroundPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 mFreeSpacePoint = Ogre::Vector3::ZERO;
    bool mCameraDragged = false;
    std::unique_ptr<StarsystemEditorPanel> mPanel;

    // ---- objects: the marker deletion's question, the drag plane and the keyboard ----
public:
    // Delete over a marker: a referenced one asks first (remembering the marker), another goes at once.
    bool deleteOrAskHoveredMarker();
    // The answer "ok": the marker the question named goes, if it still exists, whatever is hovered now.
    bool confirmMarkerDeletion();
    void forgetMarkerQuestion() { mMarkerAskedAbout = nullptr; }
    Marker* getMarkerAskedAbout() const { return mMarkerAskedAbout; }
    // "[remove_marker_with_references]: " and the references joined by a comma and nine spaces, in UTF-8.
    static std::string markerReferenceMessage(const std::vector<std::wstring>& references);
    // The mouse ray against the plane through the point: facing the camera with the middle button alone,
    // else horizontal at the point's height. False (nothing to move) without a finite hit in front.
    bool dragPlaneHit(const MouseState& state, const Ogre::Vector3& at, Ogre::Vector3& hit);
    // A left press the view heard: a release whose press a GUI button took (one that hid itself) creates
    // nothing.
    bool onMousePressed(GameMessage& event) override;
    // Adding mode's placement: the k-th unit (by id) gets the owner, the location and the ground point +
    // (0, 0, 5 k); one the game data holds already leaves the scene and the game data first, undestroyed.
    void addUnitsToScene(const std::map<int32_t, SpaceUnit*>& units, int32_t owner, Starsystem& location);

private:
    bool deleteMarker(Marker* marker);
    void noteKeyboard(GameMessage& event);
    bool leftShiftHeld() const;

    Marker* mMarkerAskedAbout = nullptr;
    bool mLeftPressSeen = false;
    // The input manager's keyboard as the last mouse or key event showed it; null before one.
    const KeyboardState* mKeyboard = nullptr;
    // ---- end objects ----

    // ---- the console: its key and the cut-scene editor ----
public:
    // While a star system is shown: "enable" and "disable" with "cutsceneeditor" (or "cse") open and close
    // the cut-scene editor on the shown scene; other words are not this view's.
    bool handleConsoleCommand(const std::string& word, const std::vector<std::string>& arguments);
    ConsoleCommandListener* getConsoleListener() { return &mConsolePart; }

private:
    // The console's key opens and closes the console screen; true when it was that key.
    bool toggleConsole(GameMessage& event);

    class ConsolePart : public ConsoleCommandListener {
    public:
        explicit ConsolePart(StarsystemEditorController& owner) : owner(owner) {}
        bool consoleCommand(const std::string& word, const std::vector<std::string>& arguments) override
        {
            return owner.handleConsoleCommand(word, arguments);
        }

    private:
        StarsystemEditorController& owner;
    };
    ConsolePart mConsolePart{*this};
};
