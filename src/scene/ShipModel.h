#pragma once
// How one kind of ship or station looks in 3-D: mesh, optional bones and collision meshes, material, uniform
// scaling, scale and position values, collision shapes and sub-models placed at the bones of the mesh's
// skeleton. Read from "data\ShipModels.xml" or the model cache; owned by the "ShipModels" registry
// category, which holds it as the ShipModelView the ship rules read.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <OgreMesh.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include "core/Shape.h"
#include "ships/ShipModelView.h"

class TiXmlElement;
namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}

class ShipModel : public ShipModelView {
public:
    // Sub-models nest at most this deep, in the XML and in the cache.
    static constexpr int MAX_NESTING = 8;

    ShipModel() = default;
    ~ShipModel() override;
    ShipModel(const ShipModel&) = delete;
    ShipModel& operator=(const ShipModel&) = delete;

    // One "model" element: texts, scaling, scale, position, collision shapes (box and sphere, scaled by the
    // scaling) and sub-models.
    void parseXml(const TiXmlElement& element, int depth = 0);

    // Stores the name; a non-empty one loads the mesh into "General" and takes the placements from its
    // skeleton's bones. A mesh that cannot be loaded is logged and leaves no mesh.
    void setMesh(const std::string& meshName);
    void setBonesMesh(const std::string& meshName);
    void setCollisionMesh(const std::string& meshName);

    // The model's entity on the parent node, named "<entityName>:<name>" (engine-chosen for an empty entity
    // name), with the local faction's team colours and the tech core's colour as custom parameters 1, 2, 3
    // (tech core -1: white), the material, no query flags and the parent scaled by the scaling; each
    // sub-model on a child node at its placement. Null when there is no mesh to show (the sub-models are
    // still made). A sub-model without a placement entry goes to the origin (one line).
    Ogre::Entity* instantiate(Ogre::SceneNode* parent, Ogre::SceneManager* sceneManager,
                              const std::string& entityName, int32_t techCore);

    const std::string& getName() const override { return name; }
    float getScaling() const override { return scaling; }
    size_t getCollisionShapeCount() const override { return shapes.size(); }
    const Shape* getCollisionShape(size_t index) const override;
    Ogre::Vector3 getMeshHalfSize() const override;
    std::string getSkeletonName() const override;

    const Ogre::MeshPtr& getMesh() const { return mesh; }
    void addCollisionShape(std::unique_ptr<Shape> shape) { shapes.push_back(std::move(shape)); }
    void addSubModel(std::unique_ptr<ShipModel> subModel) { subModels.push_back(std::move(subModel)); }
    const std::vector<std::unique_ptr<ShipModel>>& getSubModels() const { return subModels; }

    std::string name;
    std::string meshName;
    std::string bonesMeshName;
    std::string collisionMeshName;
    std::string materialName;
    float scaling = 1.0f;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    std::vector<Ogre::Vector3> placementPositions;
    std::vector<Ogre::Quaternion> placementOrientations;

private:
    friend class ShipModelRecord;

    void readShapes(const TiXmlElement& list);
    Ogre::MeshPtr loadMesh(const std::string& meshFile) const;

    std::vector<std::unique_ptr<ShipModel>> subModels;
    std::vector<std::unique_ptr<Shape>> shapes;
    Ogre::MeshPtr mesh;
};

// The mesh to show: the bones mesh when one is named (created or retrieved), else the model's mesh.
Ogre::MeshPtr loadModelMesh(const ShipModel& model);
// The game data loads the meshes before the scene's material scripts are read, and a sub-mesh forgets a
// material it did not find then: sub-meshes without a material take the model's (when it names one).
void adoptModelMaterial(const Ogre::MeshPtr& mesh, const ShipModel& model);
