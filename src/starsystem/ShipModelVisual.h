#pragma once
// One node of a ship's 3-D model in the star-system and battle view: its engine scene node, its entity and
// its child visuals. The scene manager owns the node and the entity; the visual owns its children.
#include <memory>
#include <vector>

#include <OgreVector.h>

namespace Ogre {
class Entity;
class SceneNode;
}

class ShipModelVisual {
public:
    explicit ShipModelVisual(Ogre::SceneNode* node, Ogre::Entity* entity = nullptr);
    virtual ~ShipModelVisual();
    ShipModelVisual(const ShipModelVisual&) = delete;
    ShipModelVisual& operator=(const ShipModelVisual&) = delete;

    // The world-space position of the node as the engine derives it from the node and all its parents, as
    // they stand at the time of the call.
    virtual const Ogre::Vector3& getWorldPosition();

    // Takes ownership.
    void addChild(ShipModelVisual* child);
    const std::vector<std::unique_ptr<ShipModelVisual>>& getChildren() const { return children; }
    Ogre::SceneNode* getNode() const { return node; }
    Ogre::Entity* getEntity() const { return entity; }

private:
    Ogre::SceneNode* node;
    Ogre::Entity* entity;
    std::vector<std::unique_ptr<ShipModelVisual>> children;
};
