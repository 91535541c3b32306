#pragma once
// The one description the ship asset tool reads: models (a box hull with its bones), wreck skeletons, the
// star-system models (stargate and asteroids) and the hulls of each graph file (board rows, slot -> bone edges, declared module mounts). Filled by read(); a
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
    // The star-system models' registry name ("Stargate/01"); the mesh file is named after the id.
    std::string name;
    // "box" (a plain block), "ring" (a stargate's ring of blocks in the x-y plane, length across), "rock" (a
    // lump); the ships' looks within the same envelope: "fuselage" (humans), "crystal" (xor), "carapace" and
    // "segments" (arthrox heads and tails), "pod" (modules), "station"; a weapon's "gunTurret" or "beamTurret"
    // with its barrels out to the muzzle bones.
    std::string shape = "box";
    // The sub-mesh's material; empty for the race's hull material.
    std::string material;
};

// A flat textured square in the x-z plane, facing +y (scene backgrounds such as the galaxy map's spiral), or
// with shape "box" a cube whose six faces look inwards, each showing the whole texture (sky overlays), or with
// shape "sphere" a UV sphere of that diameter seen from outside (planet bodies and atmospheres), or with shape
// "disc" a round disc of that diameter in the x-z plane (the move goal's plane).
struct AssetQuad {
    std::string id;
    std::string folder; // under media/models
    float size = 1.0f;  // edge length, centred on the origin
    std::string material;
    std::string shape = "square";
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
    std::vector<AssetModel> starsystemModels; // written to StarsystemModels.xml
    int boardCols = 20;
    int boardRows = 12;

    // False with the reason in error when the file is unreadable or inconsistent (an edge to a bone the
    // model lacks, a slot outside the board or not drawn in the rows).
    bool read(const std::string& path, std::string& error);
    const AssetModel* findModel(const std::string& id) const;
};
