#pragma once
// The main menu's background: a lit planet with clouds and an atmosphere's rim turning slowly in front of the
// camera, over a starry sky. Built by the scene
// change to the view IDLE; owns its scene manager "MainMenu"; the scene change gives it its viewport.
#include "scene/Scene.h"

namespace Ogre {
class Camera;
class Root;
class SceneNode;
}

class MainMenuScene : public Scene {
public:
    explicit MainMenuScene(Ogre::Root* root);
    ~MainMenuScene() override;

    void update(float dt, GameData* gameData) override;
    // The camera "Camera" at the origin, looking down -Z; it also makes the viewport.
    Ogre::Camera* createCamera() override;
    // A hook of the main menu's own; it does nothing yet.
    virtual void onMenuEvent(int /*value*/) {}

    Ogre::SceneNode* getPlanetNode() const { return planetNode; }
    // The planet with its clouds and rim shown or hidden (the sky stays).
    void setPlanetVisible(bool visible);

private:
    Ogre::SceneNode* planetNode = nullptr;
    Ogre::SceneNode* cloudNode = nullptr;
    Ogre::SceneNode* rimNode = nullptr;
};
