#pragma once
// What the ship rules read of a 3-D model: its name, uniform scaling, collision shapes, mesh half size and
// the name of its mesh's skeleton. The scene's ShipModel implements it; the registry category "ShipModels"
// holds every model under this type and owns it. Hulls, wrecks and components only refer to models.
#include <cstddef>
#include <string>

#include <OgreVector.h>

class Shape;

class ShipModelView {
public:
    virtual ~ShipModelView() = default;

    virtual const std::string& getName() const = 0;
    virtual float getScaling() const = 0;
    virtual size_t getCollisionShapeCount() const = 0;
    // Null past the count.
    virtual const Shape* getCollisionShape(size_t index) const = 0;
    // Half the extent of the mesh's bounds, unscaled; zero without a mesh.
    virtual Ogre::Vector3 getMeshHalfSize() const = 0;
    // Empty when the mesh has no skeleton or no mesh is loaded.
    virtual std::string getSkeletonName() const = 0;
};
