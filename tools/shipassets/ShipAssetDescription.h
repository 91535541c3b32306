#pragma once
// The one description the ship asset tool reads: models (a box hull with its bones), wreck skeletons and the
// hulls of each graph file (board rows, slot -> bone edges, declared module mounts). Filled by read(); a
// plain value the tool owns.
#include <string>
#include <vector>

struct AssetBone {
    std::string name;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct AssetModel {
    std::string id;
    std::string race; // the folder under media/models
    float length = 1.0f, height = 1.0f, width = 1.0f;
    float scaling = 1.0f;
    std::vector<AssetBone> bones;
    bool skeleton = true;
};

// A flat textured square in the x-z plane, facing +y (scene backgrounds such as the galaxy map's spiral).
struct AssetQuad {
    std::string id;
    std::string folder; // under media/models
    float size = 1.0f;  // edge length, centred on the origin
    std::string material;
};

struct AssetEdge {
    int col = 0, row = 0;
    std::string mountType; // "turret_light" ...
    int mountId = 0;
};

struct AssetModule {
    std::string size;
    int mountId = 0;
};

struct AssetHull {
    std::string id;
    std::string model;
    std::vector<std::string> rows; // '0', '1', '2' per cell
    std::vector<AssetEdge> edges;
    std::vector<AssetModule> modules;
};

struct AssetGraph {
    std::string file;
    std::vector<AssetHull> hulls;
};

struct ShipAssetDescription {
    std::vector<AssetModel> models;
    std::vector<AssetModel> wrecks; // skeletons only, into media/models/wrecks
    std::vector<AssetGraph> graphs;
    std::vector<AssetQuad> quads;
    int boardCols = 20;
    int boardRows = 12;

    // False with the reason in error when the file is unreadable or inconsistent (an edge to a bone the
    // model lacks, a slot outside the board or not drawn in the rows).
    bool read(const std::string& path, std::string& error);
    const AssetModel* findModel(const std::string& id) const;
};
