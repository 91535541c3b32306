/*
 * Writes and reads a model tree as one run of bytes in a fixed order: texts, numbers, sub-models
 * each followed by its placement, then shapes. The texts and numbers carry no tags, so writer and
 * reader must change together, and a new layout makes existing cache files unreadable. Both
 * directions recurse for sub-models and stop at the first failure. Counts from the file are
 * checked against the bytes left before anything is built from them.
 */
#include "scene/ShipModelRecord.h"

#include "core/BinaryFile.h"
#include "core/Shape.h"
#include "scene/ShipModel.h"
#include "ships/CacheIO.h"

namespace {

// Five empty texts, seven floats and two zero counts; a placement is seven floats.
const uint64_t kMinRecordBytes = 5 * 4 + 7 * 4 + 2 * 4;
// Must match writeVector and writeQuaternion: three and four floats of four bytes each, 28 in all.
const uint64_t kPlacementBytes = 7 * 4;
// A length and the three bytes of "box".
const uint64_t kMinShapeBytes = 4 + 3;

bool writeVector(std::FILE* file, const Ogre::Vector3& value)
{
    return writeFloatLE(file, value.x) && writeFloatLE(file, value.y) && writeFloatLE(file, value.z);
}

bool readVector(std::FILE* file, Ogre::Vector3& value)
{
    return readFloatLE(file, value.x) && readFloatLE(file, value.y) && readFloatLE(file, value.z);
}

// w goes first, as in Ogre's quaternion constructor; readQuaternion relies on this order.
bool writeQuaternion(std::FILE* file, const Ogre::Quaternion& value)
{
    return writeFloatLE(file, value.w) && writeFloatLE(file, value.x) && writeFloatLE(file, value.y) &&
           writeFloatLE(file, value.z);
}

bool readQuaternion(std::FILE* file, Ogre::Quaternion& value)
{
    return readFloatLE(file, value.w) && readFloatLE(file, value.x) && readFloatLE(file, value.y) &&
           readFloatLE(file, value.z);
}

} // namespace

// A failure ends the writing but leaves the bytes already written in the file, so the caller has
// to discard it.
bool ShipModelRecord::write(std::FILE* file, const ShipModel& model)
{
    bool ok = writeCacheString(file, model.name) && writeCacheString(file, model.meshName) &&
              writeCacheString(file, model.bonesMeshName) && writeCacheString(file, model.collisionMeshName) &&
              writeCacheString(file, model.materialName) && writeFloatLE(file, model.scaling) &&
              writeVector(file, model.scale) && writeVector(file, model.position) &&
              writeUInt32LE(file, static_cast<uint32_t>(model.subModels.size()));
    for (size_t i = 0; ok && i < model.subModels.size(); ++i) {
        // A model without enough bones places its sub-models at the origin.
        const bool placed = i < model.placementPositions.size() && i < model.placementOrientations.size();
        // The sub-model's whole record comes before its placement, and exactly one placement is
        // written per sub-model. Surplus bones are dropped and missing ones become explicit
        // origins, so a model read back has a placement for each sub-model and instantiate logs
        // none as missing.
        ok = write(file, *model.subModels[i]) &&
             writeVector(file, placed ? model.placementPositions[i] : Ogre::Vector3::ZERO) &&
             writeQuaternion(file, placed ? model.placementOrientations[i] : Ogre::Quaternion::IDENTITY);
    }
    ok = ok && writeUInt32LE(file, static_cast<uint32_t>(model.shapes.size()));
    for (size_t i = 0; ok && i < model.shapes.size(); ++i)
        ok = model.shapes[i]->write(file);
    return ok;
}

// Any unreadable part drops the half-built model, and a failed sub-model fails its parents too. A
// mesh that cannot be loaded is no such failure: it is logged and the model is returned without
// it.
std::unique_ptr<ShipModel> ShipModelRecord::read(std::FILE* file, int depth)
{
    std::unique_ptr<ShipModel> model(new ShipModel());
    if (!readTexts(file, *model) || !readNumbers(file, *model) || !readSubModels(file, *model, depth) ||
        !readShapes(file, *model))
        return nullptr;
    // The placements came from the file: load the meshes without taking the skeleton's bones again.
    if (!model->meshName.empty())
        model->mesh = model->loadMesh(model->meshName);
    if (!model->bonesMeshName.empty())
        model->loadMesh(model->bonesMeshName);
    return model;
}

bool ShipModelRecord::readTexts(std::FILE* file, ShipModel& model)
{
    return readCacheString(file, model.name) && readCacheString(file, model.meshName) &&
           readCacheString(file, model.bonesMeshName) && readCacheString(file, model.collisionMeshName) &&
           readCacheString(file, model.materialName);
}

bool ShipModelRecord::readNumbers(std::FILE* file, ShipModel& model)
{
    return readFloatLE(file, model.scaling) && readVector(file, model.scale) && readVector(file, model.position);
}

bool ShipModelRecord::readSubModels(std::FILE* file, ShipModel& model, int depth)
{
    uint32_t count = 0;
    if (!readUInt32LE(file, count))
        return false;
    // Tested before the depth, so a model at the deepest level is accepted as long as it has no
    // children.
    if (count == 0)
        return true;
    // A sub-model takes at least 56 + 28 = 84 bytes. With 1,000 bytes left the division gives 11,
    // so a count of 12 is refused before any sub-model is allocated.
    if (depth >= ShipModel::MAX_NESTING || count > bytesLeftInFile(file) / (kMinRecordBytes + kPlacementBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<ShipModel> subModel = read(file, depth + 1);
        Ogre::Vector3 at;
        Ogre::Quaternion turn;
        if (!subModel || !readVector(file, at) || !readQuaternion(file, turn))
            return false;
        model.subModels.push_back(std::move(subModel));
        model.placementPositions.push_back(at);
        model.placementOrientations.push_back(turn);
    }
    return true;
}

// parseXml scales the sizes before they are stored, so they are taken here as they are. With 20
// bytes left, 20 / 7 allows at most two shapes.
bool ShipModelRecord::readShapes(std::FILE* file, ShipModel& model)
{
    uint32_t count = 0;
    if (!readUInt32LE(file, count) || count > bytesLeftInFile(file) / kMinShapeBytes)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<Shape> shape = readShape(file);
        if (!shape)
            return false;
        model.shapes.push_back(std::move(shape));
    }
    return true;
}

bool saveShipModelRecord(std::FILE* file, const ShipModel& model)
{
    return ShipModelRecord::write(file, model);
}

std::unique_ptr<ShipModel> loadShipModelRecord(std::FILE* file)
{
    return ShipModelRecord::read(file);
}
