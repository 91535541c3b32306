#pragma once
// The 3-D model of one layout as the designer's view and the colour chooser's preview both build it: a
// quiet unit outside the match (no id from the game's counter, location "designer", so its visual plays no
// engine or position sounds) and that unit's spaceship visual in the scene. Arthrox ships grow from their
// head, so their model is shifted along x by half its box to sit around the origin. The light both scenes
// hang on their camera is made here too.
#include <cstdint>
#include <memory>
#include <string>

#include <OgreAxisAlignedBox.h>

class Scene;
class Spaceship;
class SpaceshipLayout;
class SpaceshipVisual;

class LayoutModel {
public:
    static const char* const LIGHT;

    LayoutModel() = default;
    ~LayoutModel();
    LayoutModel(const LayoutModel&) = delete;
    LayoutModel& operator=(const LayoutModel&) = delete;

    // Replaces the model with one of the layout (borrowed: its owner keeps it) for the faction; false (and
    // no model) without a layout, a scene manager or a visual.
    bool build(Scene& scene, SpaceshipLayout* layout, int32_t factionId, const std::wstring& unitName, int race,
               int displayMode);
    // The visual goes before its unit, which it tells on going.
    void clear();

    bool exists() const { return visual != nullptr; }
    Spaceship* getUnit() const { return unit.get(); }
    SpaceshipVisual* getVisual() const { return visual.get(); }
    // The model's bounds in the scene (the Arthrox shift included); a null box without a model.
    const Ogre::AxisAlignedBox& getBounds() const { return bounds; }

    // The point light "CamLight" on the scene's camera node (made once), white, power scale 1.
    static void ensureCameraLight(Scene& scene);
    // Detaches and destroys the scene's "CamLight", when there is one.
    static void destroyCameraLight(Scene& scene);
    // The camera "ShipDesigner" of a designer or preview scene on a node of its own under the root, its aspect
    // from the viewport's width and height (1 where one is 0); null without a scene manager.
    static Ogre::Camera* createCamera(Scene& scene, const int (&viewportRect)[4], float nearClip, float farClip,
                                      Ogre::SceneNode*& node);

private:
    std::unique_ptr<Spaceship> unit;
    std::unique_ptr<SpaceshipVisual> visual;
    Ogre::AxisAlignedBox bounds;
};
