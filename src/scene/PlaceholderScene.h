#pragma once
// A view of a kind whose scene is not built yet (galaxy map, star system, battle): no scene manager, no
// camera, so no viewport; it only reports its kind. Owned by the application like every scene.
#include "scene/Scene.h"

class PlaceholderScene : public Scene {
public:
    PlaceholderScene(Ogre::Root* root, GameData* gameData, int sceneType) : Scene(root, gameData, sceneType) {}
    Ogre::Camera* createCamera() override { return nullptr; }
};
