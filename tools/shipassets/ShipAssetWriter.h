#pragma once
// Writes the ship assets of a description under a content root: per model its mesh (the shape's pieces) and a flat skeleton
// (OGRE's serializers, media/models/<race>/), wreck skeletons (media/models/wrecks/), the hull graph files,
// "data/ShipModels.xml", the star-system models (ring and rock meshes, "data/StarsystemModels.xml") and flat
// textured squares (media/models/<folder>/). Needs an engine root with a hardware buffer manager; the caller
// owns both.
#include <string>

#include "ShipAssetDescription.h"

class ShipAssetWriter {
public:
    // The private resource group the tool builds its meshes in, so they never meet the game's.
    static const char* const TOOL_GROUP;

    ShipAssetWriter(const ShipAssetDescription& description, const std::string& contentRoot)
        : description(description), contentRoot(contentRoot)
    {
    }

    // False with the reason in error when a file cannot be written.
    bool writeAll(std::string& error) const;

    static std::string meshFile(const AssetModel& model) { return model.id + ".mesh"; }
    static std::string skeletonFile(const AssetModel& model) { return model.id + ".skeleton"; }
    // The material of the model's sub-mesh: its own, else "<race>/Hull".
    static std::string hullMaterial(const AssetModel& model)
    {
        return model.material.empty() ? model.race + "/Hull" : model.material;
    }

private:
    bool writeModel(const AssetModel& model, const std::string& folder, std::string& error) const;
    void writeSkeleton(const AssetModel& model, const std::string& path) const;
    void writeMesh(const AssetModel& model, const std::string& path) const;
    bool writeQuad(const AssetQuad& quad, std::string& error) const;
    bool writeGraph(const AssetGraph& graph, std::string& error) const;
    bool writeModelList(std::string& error) const;
    bool writeStarsystemModelList(std::string& error) const;
    std::string graphText(const AssetGraph& graph) const;

    const ShipAssetDescription& description;
    std::string contentRoot;
};
