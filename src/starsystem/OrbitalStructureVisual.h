#pragma once
// The 3-D object of an orbital structure (unit kind 4): a spaceship visual on its own node
// "nodes/OrbitalStructure/<unit id>", which the planet management view can show as a hologram while the
// player places the structure. Made by the star-system scene's visual factory; owned by the scene.
#include "starsystem/SpaceshipVisual.h"

class OrbitalStructureVisual : public SpaceshipVisual {
public:
    // Display mode of the structures in the star-system view.
    static constexpr int DISPLAY_MODE = 2;

    OrbitalStructureVisual(SpaceUnit* unit, Scene* scene, Ogre::SceneNode* node);
    ~OrbitalStructureVisual() override;

    // Its particle effects go and every hull sub-entity shows its "holo" material.
    virtual void showAsHologram();
};

// The structure's visual on a new node under the scene's root at the origin; null without a scene manager or
// when the unit's node exists.
OrbitalStructureVisual* createOrbitalStructureVisual(Scene* scene, SpaceUnit* unit);
