#pragma once
// A 3-D view on screen: its scene manager, camera and viewport, the visuals of the units it shows (by unit
// id and by scene node) and the effects it steps each frame. Owned by the application (the current scene);
// a derived scene makes its scene manager (makeSceneManager) and its camera. The scene owns its visuals and
// its battle effect pool.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <OgreVector.h>

#include "core/CameraListener.h"
#include "core/EventSource.h"

class EffectPool;
class GameData;
class MessageReceiver;
class SceneController;
class SpaceUnit;
class SpaceUnitVisual;
class ToggleableEffect;

namespace Ogre {
class Camera;
class Node;
class RenderTarget;
class Root;
class SceneManager;
class SceneNode;
class Viewport;
}

class Scene : public CameraListener, public EventSource {
public:
    using ObjectsById = std::unordered_map<int32_t, SpaceUnitVisual*>;
    using ObjectsByNode = std::unordered_map<Ogre::Node*, SpaceUnitVisual*>;

    // Told when a scene's viewport appears on a render target (true) or leaves it (false): the video layer
    // moves its render-target listener with the scene's viewport. Empty until video playback exists.
    using ViewportHook = std::function<void(Ogre::Viewport*, bool shown)>;
    static void setViewportHook(ViewportHook hook);

    Scene(Ogre::Root* root, GameData* gameData, int sceneType);
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int getViewType() const { return sceneType; }
    Ogre::Root* getRoot() const { return root; }
    GameData* getGameData() const { return gameData; }
    virtual Ogre::SceneManager* getSceneManager() const { return sceneManager; }
    virtual Ogre::Camera* getCamera() const { return camera; }
    Ogre::SceneNode* getCameraNode() const { return cameraNode; }
    Ogre::Viewport* getViewport() const { return viewport; }
    float getSceneScale() const { return sceneScale; }
    bool isPaused() const { return paused; }
    SceneController* getController() const { return controller; }
    void setController(SceneController* value) { controller = value; }
    // The battle effect pool of the scene; owned, deleted with the scene.
    void setBulletManager(EffectPool* pool) { bulletManager = pool; }
    EffectPool* getBulletManager() const { return bulletManager; }

    // Steps every updatable in list order; visuals are stepped by the derived scenes.
    virtual void update(float dt, GameData* gameData);
    virtual Ogre::Camera* createCamera() = 0;
    virtual void destroyCamera(Ogre::Camera* camera);
    // A viewport of the camera on the GUI's render window, in relative window units: nothing without a
    // camera or while a viewport exists.
    virtual void createViewport(int zOrder, float left, float top, float width, float height);
    virtual void removeViewport();

    virtual void removeObjectById(int32_t unitId);
    // Detaches and deletes the visual; returns the position after its id entry (end when it had none).
    virtual ObjectsById::iterator removeObject(SpaceUnitVisual* visual);
    // Enters the visual under its unit id (replacing an older entry) and attaches it.
    virtual void addObject(SpaceUnitVisual* visual);
    virtual void pauseObjects();
    virtual void resumeObjects();
    // The derived views bring their objects in line with the game data here.
    virtual void refreshObjects() {}
    virtual bool isBattle() const { return false; }

    SpaceUnitVisual* findObject(int32_t unitId) const;
    SpaceUnitVisual* findObjectByNode(Ogre::Node* node) const;
    // Removes every visual marked dead; the application calls it once per frame.
    virtual void removeDeadObjects();
    // Every spaceship visual (unit kind 2) into the map, by unit id.
    void collectSpaceships(std::map<int32_t, SpaceUnitVisual*>& into) const;

    ObjectsById& getObjectsById() { return objectsById; }
    ObjectsByNode& getObjectsByNode() { return objectsByNode; }
    std::vector<ToggleableEffect*>& getUpdatables() { return updatables; }

    // What the client's packet and phase handlers ask of the current scene; the views implement them, the
    // plain scene does nothing.
    // The unit's visual, only when the scene shows units.
    virtual void createUnitVisualIfSceneShown(SpaceUnit* /*unit*/) {}
    virtual void removeUnitVisual(int unitId) { removeObjectById(unitId); }
    // A unit that changed to the local faction: its visual refreshed and handed to the scene controller.
    virtual void adoptUnitVisual(SpaceUnit* /*unit*/) {}
    // The spaceships whose visuals the scene shows.
    virtual std::vector<SpaceUnit*> collectSpaceships();
    // Galaxy map: movement lines and star lanes redrawn.
    virtual void refreshMovementLines() { refreshObjects(); }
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

    // A body the camera keeps out of: nearer to its centre than the radius the view would be inside it.
    struct CameraObstacle {
        Ogre::Vector3 centre;
        float radius;
    };
    // The bodies of the view the camera keeps out of (a star system's sun and planets); none by default.
    virtual void collectCameraObstacles(std::vector<CameraObstacle>& /*into*/) {}

protected:
    // A generic scene manager of that name, registered with the overlay system and the shader generator
    // (both per scene manager); the scene undoes both and hands it back to the root when it goes.
    Ogre::SceneManager* makeSceneManager(const std::string& name);
    // For the derived cameras: the camera and the node that carries it.
    void setCamera(Ogre::Camera* value, Ogre::SceneNode* node)
    {
        camera = value;
        cameraNode = node;
    }

    float sceneScale = 1.0f;

private:
    // The destruction steps that reach the engine; called by the destructor only.
    void releaseSceneManager();

    Ogre::Root* root;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::Viewport* viewport = nullptr;
    GameData* gameData;
    EffectPool* bulletManager = nullptr;
    int sceneType;
    SceneController* controller = nullptr;
    bool paused = false;
    ObjectsByNode objectsByNode;
    ObjectsById objectsById;
    std::vector<ToggleableEffect*> updatables;
};
