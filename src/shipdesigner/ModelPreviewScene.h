#pragma once
// The small 3-D scene that shows a race's preview ship, for the colour chooser's picture of the picked team
// colours. For now a stand-in without ship visuals or camera: it remembers what it was asked to show, so the
// chooser runs (colours, skins, emblems) and opens with its preview panel hidden. Owned by its user.
#include <cstdint>

class FactionDefinition;

namespace Ogre {
class Camera;
}

class ModelPreviewScene {
public:
    // A scene for a picture of that size in pixels.
    ModelPreviewScene(int width, int height);
    virtual ~ModelPreviewScene();
    ModelPreviewScene(const ModelPreviewScene&) = delete;
    ModelPreviewScene& operator=(const ModelPreviewScene&) = delete;

    // The camera to render the preview from; null while the scene has none (no picture is made then).
    virtual Ogre::Camera* getCamera() const { return nullptr; }
    // Shows the preview ship of the definition's race in its colours and skin.
    virtual void showRaceShip(const FactionDefinition& definition);
    // The shown ship takes its definition's team colours again (nothing without a ship).
    virtual void refreshColours();

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // The race last shown, -1 before any.
    int32_t getShownRace() const { return shownRace; }

private:
    int width;
    int height;
    int32_t shownRace = -1;
};
