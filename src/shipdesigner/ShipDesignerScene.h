#pragma once
// The ship designer's 3-D view: its own scene manager "ShipDesigner" and camera, the model of the layout
// being edited (or previewed) and the camera light. It draws into the designer's render texture, so it
// makes no viewport of its own. Owned by the designer screen; the layout it shows is the screen's.
#include <cstdint>
#include <vector>

#include <OgreAxisAlignedBox.h>

#include "scene/Scene.h"

class ShipDesignerControl;
class ShipHull;
class SpaceshipLayout;

class ShipDesignerScene : public Scene {
public:
    static const char* const SCENE_MANAGER;
    static const char* const LIGHT;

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

    SpaceshipLayout* getLayout() const { return layout; }
    bool hasModel() const { return modelNode != nullptr; }
    Ogre::SceneNode* getModelNode() const { return modelNode; }
    // The model's bounds in its own space, null box without a model.
    const Ogre::AxisAlignedBox& getModelBounds() const { return modelBounds; }
    int getRace() const { return race; }
    void setRace(int value) { race = value; }
    bool isEditorMode() const { return editorMode; }
    void setEditorMode(bool value) { editorMode = value; }
    void setDesigner(ShipDesignerControl* value) { designer = value; }
    ShipDesignerControl* getDesigner() const { return designer; }
    const int* getViewportRect() const { return viewportRect; }

private:
    void ensureLight();
    // The hull's model and its modules' models at their mounts, under the node.
    void buildModel(const SpaceshipLayout& shown, Ogre::SceneNode* node, int depth);

    int viewportRect[4] = {0, 0, 0, 0};
    SpaceshipLayout* layout = nullptr;
    Ogre::SceneNode* modelNode = nullptr;
    Ogre::AxisAlignedBox modelBounds;
    int race = 99;
    bool editorMode = false;
    ShipDesignerControl* designer = nullptr;
};
