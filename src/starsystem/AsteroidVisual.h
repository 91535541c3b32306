#pragma once
// The 3-D object of one asteroid in the star-system view: a scene node at the asteroid's place, scaled by its
// size, showing the mesh of its model. The asteroid owns the visual; the scene manager owns node and entity,
// which the visual destroys with itself.
#include <cstdint>

#include "gamedata/SpaceUnitVisualView.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}
class Asteroid;

class AsteroidVisual : public SpaceUnitVisualView {
public:
    // The node "Asteroid" + a process-wide number under the root node, at position x sceneScale, unrotated.
    // Without a model (the registry logs the miss) or a mesh, the node shows nothing.
    AsteroidVisual(Asteroid* asteroid, Ogre::SceneManager* sceneManager, float sceneScale);
    ~AsteroidVisual() override;
    AsteroidVisual(const AsteroidVisual&) = delete;
    AsteroidVisual& operator=(const AsteroidVisual&) = delete;

    // Asteroids never fly: the node goes straight to the pose's position.
    void setTargetPose(const UnitPose& pose) override;

    // 1.5 x the largest corner of the entity's local bounds; 0 without an entity.
    float getBoundingRadius() const;
    // What the view asks for the asteroid's size on screen: four times the bounding radius.
    float getRadius() const;

    Ogre::SceneNode* getNode() const { return node; }
    Ogre::Entity* getEntity() const { return entity; }

private:
    Ogre::SceneManager* sceneManager;
    Ogre::SceneNode* node = nullptr;
    Ogre::Entity* entity = nullptr;
    float sceneScale;

    static uint32_t nodeCounter;
};
