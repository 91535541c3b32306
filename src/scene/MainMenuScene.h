#pragma once
// The main menu's background: a lit planet turning slowly in front of the camera. Built by the scene
// change to the view IDLE; owns its scene manager and its viewport on the render window.
#include "scene/Scene.h"

namespace Ogre {
class Root;
class SceneManager;
class SceneNode;
class Viewport;
}

class MainMenuScene : public Scene {
public:
    explicit MainMenuScene(Ogre::Root* root);
    ~MainMenuScene() override;

    void update(float dt, GameData* gameData) override;
    Ogre::SceneManager* getSceneManager() const { return sceneManager; }

private:
    Ogre::Root* root;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Viewport* viewport = nullptr;
    Ogre::SceneNode* planetNode = nullptr;
};
