#pragma once
// A 3-D view on screen: its scene manager, camera and viewport, and the visuals of the units it shows.
// Owned by the application (the current scene). The base holds no visuals; a scene without a camera
// makes no viewport.
class GameData;
class MessageReceiver;
class SpaceUnit;
#include <vector>

namespace Ogre {
class Camera;
class SceneManager;
class Viewport;
}

class Scene {
public:
    explicit Scene(int viewType) : viewType(viewType) {}
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int getViewType() const { return viewType; }
    // Drops the visuals of units that died since the last frame.
    virtual void removeDeadObjects() {}
    virtual void update(float dt, GameData* gameData);

    // A viewport of the scene's camera on the render window, in relative window units; one at a time.
    virtual void createViewport(int zOrder, float left, float top, float width, float height);
    virtual void removeViewport();
    Ogre::Viewport* getViewport() const { return viewport; }
    virtual Ogre::SceneManager* getSceneManager() const { return nullptr; }
    virtual Ogre::Camera* getCamera() const { return nullptr; }

    // What the client's packet and phase handlers ask of the current scene; the views implement them, the
    // plain scene does nothing.
    // The unit's visual, only when the scene shows units.
    virtual void createUnitVisualIfSceneShown(SpaceUnit* /*unit*/) {}
    virtual void removeUnitVisual(int /*unitId*/) {}
    // A unit that changed to the local faction: its visual refreshed and handed to the scene controller.
    virtual void adoptUnitVisual(SpaceUnit* /*unit*/) {}
    // The spaceships whose visuals the scene shows.
    virtual std::vector<SpaceUnit*> collectSpaceships() { return {}; }
    // Galaxy map: movement lines and star lanes redrawn.
    virtual void refreshMovementLines() {}
    virtual void updateStarlaneLines() {}
    // Star system and battle: a stargate's locked or unlocked look.
    virtual void setStargateLook(int /*stargateId*/, bool /*locked*/) {}
    // The star system shown (star system and battle scenes), -1 otherwise.
    virtual int getStarsystem() const { return -1; }
    // The yes/no query the sighting notification uses.
    virtual bool answersSightingQuery() const { return false; }
    // Star system: the controller's element list dropped; sight rings redrawn when shown.
    virtual void refreshStarsystemElements() {}
    // The two battle receivers connected to a battle simulation's event sources.
    virtual MessageReceiver* getBattleReceiver(int /*index*/) { return nullptr; }

private:
    void destroyViewport();

    int viewType;
    Ogre::Viewport* viewport = nullptr;
};
