/*
 * Keeps the mounts, explosions and named poses of one hull in nested maps and answers look-ups on
 * them. Weapon mounts are owned in one map by type and mount id, while a second map points to the
 * same objects by board cell. Mounts therefore have to be added, directly or by the bone scan,
 * before cells can be bound to them. Reading from XML, scanning bones and the binary record are
 * handed to helper classes.
 */
#include "ships/ShipHull.h"
#include "ships/ShipHullRecord.h"

#include <iostream>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/HullCategory.h"
#include "ships/ExplosionTemplate.h"
#include "ships/HullBoneScan.h"
#include "ships/ShipHullReader.h"

ShipHull::~ShipHull() = default;

ShipHull* ShipHull::readHull(const TiXmlElement& element)
{
    return ShipHullReader::read(element);
}

void ShipHull::setId(const std::string& hullId)
{
    id = hullId;
    // An id that matches none of these leaves visualFactor as it was, which is 1.0 on a new hull.
    if (hullId == "Ships/Human/Frigate")
        visualFactor = 0.55f;
    else if (hullId == "ships/Human/Destroyer")
        visualFactor = 0.7f;
    else if (hullId == "ships/Human/Cruiser")
        visualFactor = 0.85f;
    else if (hullId == "ships/Human/Battleship")
        visualFactor = 1.0f;
}

void ShipHull::setExplosionTemplate(int32_t type, const ExplosionTemplate* explosion)
{
    // A null template leaves an earlier entry of this type in place, so the map never holds null
    // from here.
    if (explosion) {
        explosionTemplates[type] = explosion;
        return;
    }
    writeLog("Explosion template type '" + explosionTypeToString(type) + "' not found for shiphull '" + id + "'",
             "log.txt");
}

const ExplosionTemplate* ShipHull::getExplosionTemplate(int32_t type) const
{
    const auto found = explosionTemplates.find(type);
    return found == explosionTemplates.end() ? nullptr : found->second;
}

std::pair<int32_t, int32_t> ShipHull::getRasterOffset(int32_t size, int32_t mountId) const
{
    if (size == 5 || mountId == -1)
        return std::make_pair(0, 0);
    // The search stops at the first match, so a later entry with the same size and mount id has no
    // effect.
    for (const RasterOffset& offset : rasterOffsets) {
        if (offset.size == size && offset.mountId == mountId)
            return std::make_pair(offset.x, offset.y);
    }
    return std::make_pair(0, 0);
}

bool ShipHull::addWeaponMount(WeaponMount* mount)
{
    // Ownership is taken before the duplicate check, so a refused mount is deleted on return and
    // the caller's pointer is dead after false. The mount itself must not be null, as its type and
    // id are read next.
    std::unique_ptr<WeaponMount> owned(mount);
    std::unique_ptr<WeaponMount>& slot = weaponMounts[mount->type][mount->mountId];
    if (slot) {
        writeLog("WeaponMount '" + weaponMountTypeName(mount->type) + "' with id '" + intToString(mount->mountId) +
                     "' already exists on shiphull '" + id + "'",
                 "log.txt");
        return false;
    }
    slot = std::move(owned);
    return true;
}

WeaponMount* ShipHull::getWeaponMount(int32_t type, int32_t mountId) const
{
    // Uses find rather than the index operator, which would insert an empty entry for each miss
    // and cannot be used in a const method.
    const auto ofType = weaponMounts.find(type);
    if (ofType == weaponMounts.end())
        return nullptr;
    const auto found = ofType->second.find(mountId);
    return found == ofType->second.end() ? nullptr : found->second.get();
}

void ShipHull::bindMountToCell(int32_t type, int32_t mountId, int32_t col, int32_t row)
{
    WeaponMount* mount = getWeaponMount(type, mountId);
    if (!mount) {
        std::cout << "MISSING WeaponMount for : " << id << " , slotID[" << col << ", " << row << "]" << std::endl;
        return;
    }
    // Cells are numbered row by row: with 20 columns, column 3 of row 2 is 2 * 20 + 3 = 43.
    // getBoardMount computes the same key, so the column count must not change between binding and
    // look-up. Binding a cell again for the same type replaces the earlier mount.
    boardMounts[type][row * SlotBoard::layoutBoardCols() + col] = mount;
}

WeaponMount* ShipHull::getBoardMount(int32_t type, int32_t x, int32_t y) const
{
    const auto ofType = boardMounts.find(type);
    if (ofType == boardMounts.end())
        return nullptr;
    const auto found = ofType->second.find(y * SlotBoard::layoutBoardCols() + x);
    return found == ofType->second.end() ? nullptr : found->second;
}

void ShipHull::collectWeaponMounts(MountLists& out) const
{
    // Appends to out without clearing it, in ascending order of mount id within a type. The
    // pointers stay owned by the hull.
    for (const auto& ofType : weaponMounts) {
        for (const auto& entry : ofType.second)
            out[ofType.first].push_back(entry.second.get());
    }
}

void ShipHull::collectBoardMounts(MountLists& out) const
{
    for (const auto& ofType : boardMounts) {
        for (const auto& entry : ofType.second)
            out[ofType.first].push_back(entry.second);
    }
}

void ShipHull::addModuleMount(ModuleMount* mount)
{
    // The reset deletes a mount already stored under this size and id, so pointers fetched earlier
    // for that pair become invalid.
    moduleMounts[mount->size][mount->mountId].reset(mount);
}

ModuleMount* ShipHull::getModuleMount(int32_t size, int32_t mountId) const
{
    const auto ofSize = moduleMounts.find(size);
    if (ofSize == moduleMounts.end())
        return nullptr;
    const auto found = ofSize->second.find(mountId);
    return found == ofSize->second.end() ? nullptr : found->second.get();
}

std::vector<ModuleMount*> ShipHull::collectModuleMounts() const
{
    std::vector<ModuleMount*> mounts;
    for (const auto& ofSize : moduleMounts) {
        for (const auto& entry : ofSize.second)
            mounts.push_back(entry.second.get());
    }
    return mounts;
}

void ShipHull::scanModelBones(const std::vector<DeclaredModule>& declaredModules)
{
    HullBoneScan(*this, declaredModules).run();
}

ShipHull* getShipHullByName(const ShipHull& hull, const std::string& key)
{
    const auto found = hull.extrashiphulls.find(key);
    if (found == hull.extrashiphulls.end())
        return nullptr;
    return ResourceMananger::getSingleton()->getResource<ShipHull>("ShipHulls", found->second);
}

void setNamedPose(ShipHull& hull, const std::string& poseName, const Ogre::Vector3& position,
                  const Ogre::Quaternion& orientation)
{
    DockPosition pose;
    pose.position = position;
    pose.orientation = orientation;
    hull.addDockPosition(poseName, pose);
}

bool ShipHull::writeBinary(std::FILE* file) const { return ShipHullRecord::write(file, *this); }

bool ShipHull::readBinary(std::FILE* file) { return ShipHullRecord::read(file, *this); }
