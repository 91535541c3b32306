#pragma once
// A view of a kind whose scene is not built yet (galaxy map, star system, battle): an empty dark scene with a
// camera and a viewport of its own, so the GUI over it is still drawn; it reports its kind. Owned by the
// application like every scene.
#include "scene/Scene.h"

class PlaceholderScene : public Scene {
public:
    PlaceholderScene(Ogre::Root* root, GameData* gameData, int sceneType);
    ~PlaceholderScene() override;
    // A camera at the origin; it also makes the viewport (none without a window).
    Ogre::Camera* createCamera() override;
};
