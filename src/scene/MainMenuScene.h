#pragma once
// The main menu's background: a lit planet turning slowly in front of the camera. Built by the scene
// change to the view IDLE (and, without the planet, as the empty dark view a match shows until its own
// views exist); owns its scene manager; the scene change gives it its viewport.
#include "scene/Scene.h"

namespace Ogre {
class Camera;
class Root;
class SceneManager;
class SceneNode;
}

class MainMenuScene : public Scene {
public:
    explicit MainMenuScene(Ogre::Root* root, int viewType = 0, bool withPlanet = true);
    ~MainMenuScene() override;

    void update(float dt, GameData* gameData) override;
    Ogre::SceneManager* getSceneManager() const override { return sceneManager; }
    Ogre::Camera* getCamera() const override { return camera; }

private:
    Ogre::Root* root;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* planetNode = nullptr;
};
