#pragma once
// The 3-D view of the whole galaxy: a marker with a sun for every star system, the lanes the local player
// knows, the routes of the player's ships, a highlighted route while a move is planned, the spiral, the sky
// and a field of dummy stars; in the editor also the editor's lane lines. Owned by the application and kept
// across visits to star systems; owns its markers and lines.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreVector.h>

#include "scene/Scene.h"

namespace Ogre {
class Billboard;
class BillboardSet;
class Entity;
}
class Faction;
class GalaxyMapSelection;
class MovementLine;
class Starlane;
class Starsystem;
class StarsystemMarker;

class GalaxyMapScene : public Scene {
public:
    // Sun colour keys: the sun colour types, and the avoided systems' key (shared with red suns).
    static constexpr int32_t AVOIDED_SUN_KEY = 3;
    static constexpr int DUMMY_STAR_COUNT = 500;
    static constexpr float ROUTE_WIDTH = 3.0f;
    static constexpr float SELECTED_ROUTE_WIDTH = 6.0f;

    // The editor's id map forgets a lane through this hook; the editor installs it.
    using IdEntryRemover = std::function<void(int32_t starlaneId)>;
    static void setIdEntryRemover(IdEntryRemover remover);

    GalaxyMapScene(Ogre::Root* root, GameData* gameData);
    ~GalaxyMapScene() override;

    // Makes the content: nodes, ring sets, sky, spiral, suns, markers, lanes, dummy stars. Called once.
    void build();
    void update(float dt, GameData* gameData) override;
    Ogre::Camera* createCamera() override;
    void refreshObjects() override { refreshMovementLines(); }

    void createStarsystemMarker(Starsystem* starsystem);
    void removeStarsystemMarker(StarsystemMarker* marker);
    StarsystemMarker* getMarker(int32_t starsystemId) const;
    const std::unordered_map<int32_t, StarsystemMarker*>& getMarkers() const { return markers; }

    // Lanes: added or promoted from known to explored, never removed here.
    void updateStarlaneLines() override;
    // The routes of the local player's ships, rebuilt from their commands.
    void refreshMovementLines() override;
    void addMovementLine(const Starlane& lane, bool headingToFrom, bool selected);
    void collectMovementLaneIds(std::set<int32_t>& into) const;
    const std::unordered_map<int32_t, MovementLine*>& getMovementLines() const { return movementLines; }

    void highlightRoute(const std::vector<Starsystem*>& route);
    void clearRouteHighlight();
    const std::vector<MovementLine*>& getRouteHighlight() const { return routeHighlight; }

    Ogre::BillboardSet* createDummyStars();
    void updateBackgroundScale();

    // Editor lines; each does nothing outside the editor.
    void drawStarlaneLine(Starlane* lane);
    void clearStarlaneLine(Starlane* lane);
    void redrawEditorStarlanes(Starsystem* starsystem);
    void setHighlightedStarlane(Starlane* lane, bool on);
    void drawTempStarlane(const Ogre::Vector3& from, const Ogre::Vector3& to);
    void clearTempStarlane();

    // The selection whose ships' routes are drawn wide; none until the controller installs one.
    void setSelection(const GalaxyMapSelection* value) { selection = value; }

    Ogre::BillboardSet* getSunSet(int32_t key) const;
    const std::map<int32_t, Ogre::BillboardSet*>& getSunSets() const { return sunSets; }
    std::map<int32_t, Ogre::Billboard*>& getRotatingBillboards() { return rotatingBillboards; }
    float getRotationPhase() const { return rotationPhase; }
    MovementLine* getExploredLanesLine() const { return exploredLanes; }
    MovementLine* getKnownLanesLine() const { return knownLanes; }
    Ogre::Entity* getBackground() const { return background; }
    Ogre::SceneNode* getStarlanesNode() const { return starlanesNode; }
    Ogre::SceneNode* getStarsystemsNode() const { return starsystemsNode; }

private:
    Faction* localFaction() const;
    // The marker position of a system; false when it has no marker.
    bool markerPosition(int32_t starsystemId, Ogre::Vector3& out) const;
    bool lanePoints(const Starlane& lane, Ogre::Vector3& from, Ogre::Vector3& to) const;
    MovementLine* editorLineOf(const Starlane& lane) const;
    void createBackground();
    void createSunSets();
    Ogre::BillboardSet* createRingSet(const std::string& name);

    Ogre::SceneNode* starsystemsNode = nullptr;
    std::map<int32_t, Ogre::BillboardSet*> sunSets;
    std::unordered_map<int32_t, StarsystemMarker*> markers;
    std::map<int32_t, Ogre::Billboard*> rotatingBillboards;
    float rotationPhase = 0.0f;
    Ogre::SceneNode* starlanesNode = nullptr;
    MovementLine* exploredLanes = nullptr;
    MovementLine* knownLanes = nullptr;
    MovementLine* editorStarlanes = nullptr;
    MovementLine* editorWormholes = nullptr;
    MovementLine* editorHighlight = nullptr;
    MovementLine* editorTempLane = nullptr;
    std::unordered_map<int32_t, MovementLine*> movementLines;
    std::vector<MovementLine*> routeHighlight;
    Ogre::Entity* background = nullptr;
    const GalaxyMapSelection* selection = nullptr;
};
