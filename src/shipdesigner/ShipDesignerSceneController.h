#pragma once
// The input side of the ship designer's view: the camera control of the designer scene (placed at the
// model, its distance by ships or structures from the Globals), and the key that reloads the camera
// parameters. Owned by the designer screen from its init to its release; the scene is the screen's.
#include <memory>

#include <OgreVector.h>

#include "core/AppFrameListener.h"
#include "scene/SceneController.h"

class Panel;
class ShipDesignerControl;
class ShipDesignerScene;
class SpaceshipLayout;

class ShipDesignerSceneController : public SceneController {
public:
    static const int RELOAD_KEY = 6;

    ShipDesignerSceneController(ShipDesignerScene* scene, Panel* viewportPanel, int race, bool editorMode);
    ~ShipDesignerSceneController() override;

    // The base attach, then the camera control of view 4 on the scene's camera, at (0, 12, ship distance)
    // looking at the origin.
    void setScene(Scene* scene) override;
    void detachScene() override;
    void update(float dt, GameData* gameData) override;
    // The camera moves along z by the change of the wanted distance (structures or ships); null: nothing.
    void adjustDistance(const SpaceshipLayout* layout);

    bool onMouseMoved(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onMouseReleased(GameMessage& event) override;
    bool onMousePressed(GameMessage& event) override;
    bool onKeyPressed(GameMessage& event) override;

    // Placing a module or structure: the designer ignores hover previews meanwhile.
    bool isModulePlacement() const { return modulePlacement; }
    bool isStructurePlacement() const { return structurePlacement; }
    bool isBusy() const { return modulePlacement || structurePlacement; }
    float getShipDistance() const { return shipDistance; }
    Panel* getViewportPanel() const { return viewportPanel; }
    int getRace() const { return race; }
    void setRace(int value) { race = value; }
    bool isEditorMode() const { return editorMode; }
    void setEditorMode(bool value) { editorMode = value; }

    // The frame part the designer hands to the application's frame listeners.
    AppFrameListener* getFramePart() { return &framePart; }

private:
    class FramePart : public AppFrameListener {
    public:
        explicit FramePart(ShipDesignerSceneController& owner) : owner(owner) {}
        void frameUpdate(float dt, GameData* gameData) override { owner.update(dt, gameData); }

    private:
        ShipDesignerSceneController& owner;
    };

    FramePart framePart;
    Panel* viewportPanel;
    float shipDistance = 0.0f;
    bool modulePlacement = false;
    bool structurePlacement = false;
    int race;
    bool editorMode;
};
