#pragma once
// The input side of the ship designer's view: the camera control of the designer scene (placed at the
// model, its distance by ships or structures from the Globals), the placing of a module on the free mounts
// of the shown model or of a structure at the origin, and the key that reloads the camera parameters.
// Owned by the designer screen from its init to its release; the scene is the screen's, the layout being
// placed the controller's until it is attached or dropped.
#include <array>
#include <map>
#include <memory>

#include <OgreRay.h>
#include <OgreVector.h>

#include "core/AppFrameListener.h"
#include "scene/SceneController.h"
#include "shipdesigner/ShipDesignerScene.h"

class Panel;
class ShipDesignerControl;
class SpaceshipLayout;

class ShipDesignerSceneController : public SceneController {
public:
    static const int RELOAD_KEY = 6;
    static constexpr float MOUNT_RADIUS = 0.5f;
    static constexpr float STRUCTURE_RADIUS = 1.0f;
    // A mount sphere: radius, then the centre's x, y and z; the set is tested in this order.
    using Sphere = std::array<float, 4>;

    ShipDesignerSceneController(ShipDesignerScene* scene, Panel* viewportPanel, int race, bool editorMode);
    ~ShipDesignerSceneController() override;

    // The base attach, then the camera control of view 4 on the scene's camera, at (0, 12, ship distance)
    // looking at the origin.
    void setScene(Scene* scene) override;
    void detachScene() override;
    void update(float dt, GameData* gameData) override;
    // The camera moves along z by the change of the wanted distance (structures or ships); null: nothing.
    void adjustDistance(const SpaceshipLayout* layout);
    void viewFromTop();
    void viewThreeQuarter(float distance);

    // Placing a layout: modules (human and Arthrox modules, Xor modules on an edited layout) go to the free
    // mounts of the target layout's model, anything else is a structure placed at the origin.
    void beginPlacement(std::unique_ptr<SpaceshipLayout> layout);
    void cancelPlacement();
    void attachModule();
    // The layout modules are attached to (the designer's edited layout, or the shown one without a designer).
    void setTargetLayout(SpaceshipLayout* layout) { targetLayout = layout; }
    // The ghost and the hit for a cursor at (x, y) pixels of the viewport panel.
    void placeAt(int x, int y);

    bool onMouseMoved(GameMessage& event) override;
    bool onMouseDragged(GameMessage& event) override;
    bool onMouseReleased(GameMessage& event) override;
    bool onMousePressed(GameMessage& event) override;
    bool onKeyPressed(GameMessage& event) override;

    // Placing a module or structure: the designer ignores hover previews meanwhile.
    bool isModulePlacement() const { return modulePlacement; }
    bool isStructurePlacement() const { return structurePlacement; }
    bool isBusy() const { return modulePlacement || structurePlacement; }
    bool hasHit() const { return hit; }
    bool isFlipped() const { return side; }
    SpaceshipLayout* getPlacedLayout() const { return placedLayout.get(); }
    SpaceshipLayout* getTargetLayout() const { return targetLayout; }
    const std::map<Sphere, ShipDesignerScene::MountPoint>& getMountPoints() const { return mountPoints; }
    const ShipDesignerScene::MountPoint* getSelectedMount() const { return selectedMount; }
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

    ShipDesignerScene* designerScene() const;
    ShipDesignerControl* findDesigner() const;
    // The viewport's size in pixels: the panel's, else the scene's render target.
    Ogre::Vector2 viewportSize() const;
    void resetMarkers();
    void flipGhost();
    void endPlacement();
    void refreshDesignerModules();

    FramePart framePart;
    Panel* viewportPanel;
    ShipDesignerControl* designer = nullptr;
    float shipDistance = 0.0f;
    bool modulePlacement = false;
    bool structurePlacement = false;
    bool hit = false;
    bool side = false;
    std::unique_ptr<SpaceshipLayout> placedLayout;
    SpaceshipLayout* targetLayout = nullptr;
    std::map<Sphere, ShipDesignerScene::MountPoint> mountPoints;
    const ShipDesignerScene::MountPoint* selectedMount = nullptr;
    int race;
    bool editorMode;
};
