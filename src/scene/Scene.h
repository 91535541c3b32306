#pragma once
// A 3-D view on screen: its scene manager, camera and viewport, and the visuals of the units it shows.
// Owned by the application (the current scene). The base holds no visuals; a scene without a camera
// makes no viewport.
class GameData;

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

private:
    void destroyViewport();

    int viewType;
    Ogre::Viewport* viewport = nullptr;
};
