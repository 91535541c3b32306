#pragma once
// The galaxy map's controller in editor mode (kept under the controller key 7): it turns mouse and keys on
// the map into edits of the editor's galaxy — star systems made, moved and deleted, lanes drawn and deleted,
// systems gathered into groups, home systems given to factions — and keeps its labels panel in step. Owned
// by the application like every controller; it owns its panel and borrows the scene and the galaxy.
#include <cstdint>
#include <memory>
#include <vector>

#include <OgreVector.h>

#include "scene/SceneController.h"

class Faction;
class GalaxyData;
class GalaxyMapEditorPanel;
class GalaxyMapScene;
class GameData;
class Starlane;
class Starsystem;
class StarsystemGroup;
class StarsystemMarker;

class GalaxyMapEditorController : public SceneController {
public:
    static constexpr int MODE_STARSYSTEMS = 0;
    static constexpr int MODE_STARLANES = 1;
    static constexpr int MODE_GROUPS = 2;
    // The least half-width of a sun's pick square, in pixels.
    static constexpr int MIN_PICK_RADIUS = 6;
    // A lane is picked when the cursor ray passes closer than this (squared distance).
    static constexpr float LANE_PICK_DISTANCE_SQUARED = 2.0f;
    static constexpr float LANE_PICK_RAY_LENGTH = 10000.0f;
    static const char* const NEW_STARSYSTEM_NAME;  // "new starsystem"
    static const char* const NEW_GROUP_NAME;       // "new StarsystemGroup"
    // The camera of a reset ("Y").
    static const Ogre::Vector3 RESET_POSITION;

    GalaxyMapEditorController();
    ~GalaxyMapEditorController() override;

    // Ignored while a scene is attached; else binds the scene, makes the camera control and the panel.
    void setScene(Scene* scene) override;
    void detachScene() override;
    void update(float dt, GameData* gameData) override;
    void forgetVisual(SpaceUnitVisual* visual) override;
    // The editor's selection takes star systems of any faction.
    void add(SpaceUnitVisual* visual) override;

    void createPanel();
    void destroyPanel();
    void resetCamera();
    void setEditMode(int mode);
    int getEditMode() const { return mEditMode; }
    // Planets, asteroid fields and fleet spawners of every selected star system removed.
    void clearSelectedStarsystems();
    void setCurrentGroup(StarsystemGroup* group);

    bool onMousePressed(GameMessage& event) override;
    bool onMouseReleased(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onMouseMoved(GameMessage& event) override;
    bool onMouseDoubleClick(GameMessage& event) override;
    bool onKeyStroke(GameMessage& event) override;

    // The picking steps, public for the mouse handlers' tests.
    void pickHoveredStarsystem(int32_t x, int32_t y);
    void pickHoveredStarlane(int32_t x, int32_t y);

    // The edits the keys and the mouse make.
    Starsystem* createStarsystem(const Ogre::Vector3& position);
    Starlane* createStarlane(int32_t fromId, int32_t toId);
    void moveIntoCurrentGroup(StarsystemMarker* marker);
    // False (nothing changed) for a system some faction has as its home, or a faction that does not exist.
    bool makeHomeSystem(StarsystemMarker* marker, int32_t factionId);
    // False when refused (a home system).
    bool deleteStarsystem(StarsystemMarker* marker);
    void deleteStarlane(Starlane* lane);
    void removeFromGroup(StarsystemMarker* marker);

    GalaxyMapEditorPanel* getEditorPanel() const { return mPanel.get(); }
    GalaxyMapScene* getGalaxyMap() const;
    StarsystemMarker* getHoveredMarker() const;
    Starlane* getHighlightedStarlane() const { return mHighlightedStarlane; }
    StarsystemGroup* getCurrentGroup() const { return mCurrentGroup; }
    int32_t getLaneStartId() const { return mLaneStartId; }
    const Ogre::Vector3& getGroundPoint() const { return mGroundPoint; }

protected:
    // Markers whose position, as a sphere of radius 1, meets the box.
    void collectInVolume(const Ogre::PlaneBoundedVolume& volume, std::vector<SpaceUnitVisual*>& collected) override;

private:
    GameData* gameData() const;
    GalaxyData* galaxy() const;
    Faction* homeFactionOf(int32_t starsystemId) const;
    void setHovered(StarsystemMarker* marker);
    void highlightStarlane(Starlane* lane);
    void endLaneDrag();
    void removeGroupIfEmpty(StarsystemGroup* group);
    void dragSelection(GameMessage& event, StarsystemMarker* anchor);
    bool cameraTakesEvents() const;
    // The cursor ray through the camera, with the cursor in window pixels.
    bool cursorRay(int32_t x, int32_t y, Ogre::Ray& ray) const;
    float markerPickRadius(const StarsystemMarker& marker) const;

    int mEditMode = MODE_STARSYSTEMS;
    Ogre::Vector3 mGroundPoint = Ogre::Vector3::ZERO;
    int32_t mLaneStartId = -1;
    Starlane* mHighlightedStarlane = nullptr;
    StarsystemGroup* mCurrentGroup = nullptr;
    std::unique_ptr<GalaxyMapEditorPanel> mPanel;
};
