#pragma once
// One ship-model record of the model cache "data\ShipModels.bin": texts, numbers, sub-models with their
// placements and collision shapes, little-endian. The cache frame (count, records in registry order)
// belongs to the loading step; stateless.
#include <cstdio>
#include <memory>

class ShipModel;

class ShipModelRecord {
public:
    // False when the file refuses a byte or a text is longer than the cache allows.
    static bool write(std::FILE* file, const ShipModel& model);
    // Null on a short or damaged record (a text of 2,048 bytes or more, counts the bytes left cannot hold,
    // an unknown shape, nesting too deep); the file position is then undefined.
    static std::unique_ptr<ShipModel> read(std::FILE* file, int depth = 0);

private:
    static bool readTexts(std::FILE* file, ShipModel& model);
    static bool readNumbers(std::FILE* file, ShipModel& model);
    static bool readSubModels(std::FILE* file, ShipModel& model, int depth);
    static bool readShapes(std::FILE* file, ShipModel& model);
};

// The record pair under the names the loading step uses.
bool saveShipModelRecord(std::FILE* file, const ShipModel& model);
std::unique_ptr<ShipModel> loadShipModelRecord(std::FILE* file);
