#pragma once
// The ship designer's 3-D view: its own scene manager "ShipDesigner" and camera, the model of the layout
// being edited (or previewed) as a quiet spaceship visual of a unit that never enters the match, the ghost
// of a module or structure being placed, the mount markers and the camera light. It draws into the
// designer's render texture, so it makes no viewport of its own. Owned by the designer screen; the layouts
// it shows are the screen's, the units and visuals its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <OgreAxisAlignedBox.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "scene/Scene.h"
#include "shipdesigner/LayoutModel.h"

class ModuleMount;
class ShipDesignerControl;
class ShipHull;
class ShipModuleVisual;
class Spaceship;
class SpaceshipLayout;
class SpaceshipVisual;

class ShipDesignerScene : public Scene {
public:
    static const char* const SCENE_MANAGER;
    static const char* const LIGHT;
    static const char* const GHOST_NAME;

    // A free mount of the shown model: the layout it belongs to (the shown one or one of its modules'),
    // the mount, where it sits in the scene and its marker.
    struct MountPoint {
        SpaceshipLayout* layout = nullptr;
        const ModuleMount* mount = nullptr;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        ShipModuleVisual* marker = nullptr;
    };

    // viewport: x, y, width and height of the render target in pixels.
    ShipDesignerScene(const int viewport[4], Ogre::Root* root, GameData* gameData, int race, bool editorMode);
    ~ShipDesignerScene() override;

    // Camera "ShipDesigner" at the origin: aspect from the viewport, clip 0.1 to 1000.
    Ogre::Camera* createCamera() override;
    // The designer's render texture carries the viewport.
    void createViewport(int, float, float, float, float) override {}
    void removeViewport() override {}

    // The layout's model in place of the one before; null shows the last live layout again.
    void showLayout(SpaceshipLayout* layout);
    // A layout that is about to be deleted: the scene lets go of it (and of its model) first.
    void forgetLayout(const SpaceshipLayout* layout);
    void clearModel();
    void updateModel(float seconds);

    // The ghost of a layout being placed, at the origin until moved; one at a time.
    void createGhost(SpaceshipLayout* layout);
    void destroyGhost();
    // Markers on the model's mounts that fit the module hull (every mount's placeholder for null); hiding
    // removes them all.
    void showMountPoints(ShipHull* moduleHull);
    void hideMountPoints();
    // The model's free mounts that fit the module hull, with their markers shown.
    void collectMountPoints(ShipHull* moduleHull, std::vector<MountPoint>& out);
    // The module sizes of the free mounts of the shown layout and its modules.
    std::vector<int32_t> freeMountSizes() const;
    static std::vector<int32_t> freeMountSizes(const SpaceshipLayout& layout);
    // The model in the holo look.
    void setHoloScheme();

    SpaceshipLayout* getLayout() const { return layout; }
    bool hasModel() const { return shownModel.exists(); }
    Ogre::SceneNode* getModelNode() const;
    SpaceshipVisual* getModel() const { return shownModel.getVisual(); }
    Spaceship* getModelUnit() const { return shownModel.getUnit(); }
    SpaceshipVisual* getGhost() const { return ghost.get(); }
    Ogre::SceneNode* getGhostNode() const;
    // The model's bounds in the scene, null box without a model.
    const Ogre::AxisAlignedBox& getModelBounds() const { return shownModel.getBounds(); }
    int getRace() const { return race; }
    void setRace(int value) { race = value; }
    bool isEditorMode() const { return editorMode; }
    void setEditorMode(bool value) { editorMode = value; }
    void setDesigner(ShipDesignerControl* value) { designer = value; }
    ShipDesignerControl* getDesigner() const { return designer; }
    const int* getViewportRect() const { return viewportRect; }

private:
    // A unit of the layout that stays out of the game data (no id from its counter, location "designer").
    std::unique_ptr<Spaceship> makeUnit(SpaceshipLayout* shown) const;
    // The faction the models wear: the local one, none in editor mode.
    int32_t modelFaction() const;

    int viewportRect[4] = {0, 0, 0, 0};
    SpaceshipLayout* layout = nullptr;
    LayoutModel shownModel;
    std::unique_ptr<Spaceship> ghostUnit;
    std::unique_ptr<SpaceshipVisual> ghost;
    std::vector<std::unique_ptr<SpaceshipVisual>> extraVisuals;
    int race = 99;
    bool editorMode = false;
    ShipDesignerControl* designer = nullptr;
};
