#pragma once
// The small 3-D scene behind the colour chooser's picture of the picked team colours: its own scene manager
// "ModelPreview", a camera with a light on it and the model of the race's preview ship, worn by the chosen
// faction. The chooser renders it into its own texture, so the scene makes no viewport. The model is built
// as the designer's view builds its own (LayoutModel). Owned by the chooser; the scene owns its preview
// layout (freed on the next preview and with the scene).
#include <cstdint>
#include <memory>
#include <string>

#include "scene/Scene.h"
#include "shipdesigner/LayoutModel.h"

class FactionDefinition;
class SpaceshipLayout;
class SpaceshipVisual;

class ModelPreviewScene : public Scene {
public:
    static const char* const SCENE_MANAGER;
    static const char* const LAYOUT_NAME;
    static const char* const UNIT_NAME;

    // viewport: x, y, width and height of the picture in pixels. Without a root there is no scene manager,
    // camera or model (the chooser then shows no picture).
    ModelPreviewScene(const int viewport[4], Ogre::Root* root, GameData* gameData);
    ~ModelPreviewScene() override;

    // The hull shown for a race ("" for a race without one).
    static std::string previewHullOf(int race);

    // Camera "ShipDesigner" at the origin: aspect from the viewport, clip 0.01 to ten million.
    Ogre::Camera* createCamera() override;
    void createViewport(int, float, float, float, float) override {}
    void removeViewport() override {}

    // The preview ship of the definition's race in the definition's faction colours; a race without a
    // preview hull (or a hull the registry lacks) shows nothing.
    void showRaceShip(const FactionDefinition& definition);
    // The layout's model in place of the one before; null shows the last layout again.
    void showLayout(SpaceshipLayout* layout);
    void clearModel();
    // The shown model and its turrets take the faction's colours again; nothing without a model.
    void refreshColours();

    bool hasModel() const { return model.exists(); }
    SpaceshipVisual* getModel() const { return model.getVisual(); }
    Spaceship* getModelUnit() const { return model.getUnit(); }
    SpaceshipLayout* getLayout() const { return layout; }
    int getWidth() const { return viewportRect[2]; }
    int getHeight() const { return viewportRect[3]; }
    // The race last shown, -1 before any.
    int32_t getShownRace() const { return race; }
    int32_t getShownFaction() const { return factionId; }

private:
    int viewportRect[4] = {0, 0, 0, 0};
    std::unique_ptr<SpaceshipLayout> ownLayout;
    SpaceshipLayout* layout = nullptr;
    LayoutModel model;
    int32_t race = -1;
    int32_t factionId = -1;
};
