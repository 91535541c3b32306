/*
 * Saves hulls as untagged binary records and rebuilds them, so that a cache file can stand in for
 * the XML data. Writer and reader walk the same fields in the same order, and any change to one
 * side must be mirrored in the other. Out and In wrap the file and remember the first failure,
 * which lets the field lists run on without handling errors one by one. Models and explosion
 * templates are stored by name and looked up again on reading, so the resource registry must be
 * filled first. The reader checks counts, enum values and cell numbers before it uses them, and a
 * cache with one bad record yields no hulls at all.
 */
#include "ships/ShipHullRecord.h"

#include <algorithm>
#include <limits>

#include "core/BinaryFile.h"
#include "core/Logging.h"
#include "core/RaceTypes.h"
#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "core/Utilities.h"
#include "gamedata/HullCategory.h"
#include "gamedata/ResourceType.h"
#include "gamedata/ShipClass.h"
#include "platform/Paths.h"
#include "ships/CacheIO.h"
#include "ships/ExplosionTemplate.h"
#include "ships/HullTables.h"
#include "ships/ShipHull.h"
#include "ships/ShipModelView.h"

namespace {

// The longest text writeWide accepts, counted in UTF-16 units and not in characters: a character
// above 0xFFFF takes two.
const uint32_t kMaxWideUnits = 2047;

// ---- enum tables: what an XML-built hull can hold ----

bool inRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }
// The unknown race is accepted by its own test, because its name alone cannot be told from that of
// an invalid number.
bool validRace(int32_t v) { return v == RACE_UNKNOWN || raceTypeToString(v) != "unknown"; }
// -1 and 0 are let through whatever name they have; other values need a name in the table.
bool validShipClass(int32_t v) { return v == -1 || v == 0 || shipClassToString(v) != "unknown"; }
// The upper bound is the table's own "unknown" or "none" value, here and in the similar checks
// below, because a hull whose XML lacks the field may hold it.
bool validHullCategory(int32_t v) { return inRange(v, 0, HULL_CATEGORY_UNKNOWN); }
bool validHullSize(int32_t v) { return inRange(v, 0, HULL_SIZE_NONE); }
bool validPurpose(int32_t v) { return inRange(v, 0, HULL_PURPOSE_ANY); }
bool validTargetSize(int32_t v) { return inRange(v, -1, 5); }
bool validMountType(int32_t v) { return inRange(v, WEAPON_MOUNT_UNDEFINED, WEAPON_MOUNT_LONGAXIS_HEAVY); }
bool validMountSide(int32_t v) { return inRange(v, 0, MOUNT_SIDE_NONE); }
bool validExhaustSize(int32_t v) { return inRange(v, 0, EXHAUST_SIZE_NONE); }
// These are the numbers that explosionKeys in ShipHullReader.cpp hands out, and the two must stay
// in step.
bool validExplosionType(int32_t v) { return inRange(v, 4, 13); }
bool validWreckBehaviour(int32_t v) { return inRange(v, 0, 2); }
bool validXorModule(int32_t v) { return inRange(v, 0, ShipHull::XOR_MODULE_NONE); }
// Negative numbers are refused, as they are in readBuildCosts, where they mark an unknown resource
// name.
bool validResource(int32_t v) { return resourceTypeToString(v) != "unknown" && v >= 0; }

// ---- writing ----

bool writeWide(std::FILE* file, const std::wstring& text)
{
    // Converts the text to UTF-16 first, because the length in front of it counts units and
    // wchar_t differs in width between platforms.
    std::vector<uint16_t> units;
    for (wchar_t c : text) {
        const uint32_t code = static_cast<uint32_t>(c);
        if (code > 0xFFFF) {
            // Splits a character above 0xFFFF into a surrogate pair. For 0x1F680 the offset is
            // 0xF680; its upper bits give 0x3D and its lower ten bits 0x280, so the units are
            // 0xD83D and 0xDE80.
            units.push_back(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(code));
        }
    }
    // The length test comes first, so an overlong text fails before any of its bytes reach the
    // file.
    if (units.size() > kMaxWideUnits || !writeUInt32LE(file, static_cast<uint32_t>(units.size())))
        return false;
    std::vector<unsigned char> bytes;
    for (uint16_t unit : units) {
        // Low byte first, whatever the byte order of the machine.
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    // An empty text consists of its zero length alone, and fwrite is not called with an empty
    // buffer.
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

// Writes single values and latches failure: once ok is false, later calls write nothing and ok
// stays false. Callers can therefore write a whole record and test ok once at the end.
class ShipHullRecord::Out {
public:
    explicit Out(std::FILE* file) : file(file) {}
    void i32(int32_t v) { ok = ok && writeInt32LE(file, v); }
    // A size that does not fit 32 bits fails instead of being cut to a wrong count.
    void u32(size_t v) { ok = ok && v <= std::numeric_limits<uint32_t>::max() && writeUInt32LE(file, static_cast<uint32_t>(v)); }
    void f32(float v) { ok = ok && writeFloatLE(file, v); }
    void byte(bool v)
    {
        const unsigned char b = v ? 1 : 0;
        ok = ok && std::fwrite(&b, 1, 1, file) == 1;
    }
    void str(const std::string& v) { ok = ok && writeCacheString(file, v); }
    void wide(const std::wstring& v) { ok = ok && writeWide(file, v); }
    // A model is stored by name and a missing one as an empty text, which In::model turns back
    // into null.
    void model(const ShipModelView* m) { str(m ? m->getName() : std::string()); }
    void vec(const Ogre::Vector3& v)
    {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    // x, y, z, w: the w component last.
    void quatWLast(const Ogre::Quaternion& q)
    {
        f32(q.x);
        f32(q.y);
        f32(q.z);
        f32(q.w);
    }

    std::FILE* file;
    bool ok = true;
};

// ---- reading ----

class ShipHullRecord::In {
public:
    explicit In(std::FILE* file) : file(file) {}

    // Keeps the first message, since later ones would only be consequences of it. It returns false
    // so that a read can be written as one expression: the value, or else the failure.
    bool fail(const std::string& what)
    {
        if (problem.empty())
            problem = what;
        return false;
    }
    bool i32(int32_t& v, const char* field) { return readInt32LE(file, v) || fail(std::string("cut in ") + field); }
    bool f32(float& v, const char* field) { return readFloatLE(file, v) || fail(std::string("cut in ") + field); }
    bool byte(bool& v, const char* field)
    {
        unsigned char b = 0;
        if (std::fread(&b, 1, 1, file) != 1)
            return fail(std::string("cut in ") + field);
        // Only 0 and 1 are ever written, so another value means that the data is damaged or the
        // reader is out of step with the fields.
        if (b > 1)
            return fail(std::string("bad flag in ") + field);
        v = b == 1;
        return true;
    }
    // A table count: at most MAX_TABLE_ENTRIES and no more entries of minBytes than the file holds.
    bool count(uint32_t& n, const char* field, uint64_t minBytes)
    {
        if (!readUInt32LE(file, n))
            return fail(std::string("cut in ") + field);
        // Stops a damaged count before a loop starts filling a table with it. With 100 bytes left
        // and entries of at least 8 bytes, 12 entries pass and 13 are refused. minBytes has to be
        // the smallest size an entry can have, or valid files would be turned away.
        if (n > ShipHullRecord::MAX_TABLE_ENTRIES || n > bytesLeftInFile(file) / minBytes)
            return fail(std::string("refused count ") + std::to_string(n) + " in " + field);
        return true;
    }
    bool str(std::string& v, const char* field)
    {
        return readCacheString(file, v) || fail(std::string("cut or overlong text in ") + field);
    }
    bool wide(std::wstring& v, const char* field)
    {
        return readWideString(file, v) || fail(std::string("cut or overlong text in ") + field);
    }
    bool enumValue(int32_t& v, const char* field, bool (*valid)(int32_t))
    {
        // The value is stored before it is checked, so after a failure the field may hold the
        // refused number.
        if (!i32(v, field))
            return false;
        return valid(v) || fail("unknown value " + std::to_string(v) + " in " + field);
    }
    // A miss is logged by the registry and leaves none.
    bool model(const ShipModelView*& m, const char* field)
    {
        std::string name;
        if (!str(name, field))
            return false;
        m = name.empty() ? nullptr : ResourceMananger::getSingleton()->getResource<ShipModelView>("ShipModels", name);
        // An unknown model name is no read failure: the text was consumed in full and the next
        // field starts at the right place.
        return true;
    }
    bool vec(Ogre::Vector3& v, const char* field) { return f32(v.x, field) && f32(v.y, field) && f32(v.z, field); }
    bool quatWLast(Ogre::Quaternion& q, const char* field)
    {
        return f32(q.x, field) && f32(q.y, field) && f32(q.z, field) && f32(q.w, field);
    }

    std::FILE* file;
    std::string problem;
};

// ---- the record ----

bool ShipHullRecord::write(std::FILE* file, const ShipHull& hull)
{
    // The fields carry no names or lengths of their own, so their order here is the format.
    // ShipHullRecord::read must follow it exactly.
    Out out(file);
    out.str(hull.id);
    out.str(hull.groupid);
    out.wide(hull.name);
    out.wide(hull.description);
    out.i32(hull.hulltype);
    out.i32(hull.modulesize);
    out.i32(hull.moduletype);
    out.i32(hull.targettype);
    out.str(hull.icon);
    out.str(hull.icontactical);
    out.i32(hull.race);
    out.model(hull.model);
    out.model(hull.collisionModel);
    const SlotBoard& board = hull.layoutBoard;
    out.i32(board.getCols());
    out.i32(board.getRows());
    // The reader fills the board row by row from this run, so getCells must deliver the rows one
    // after another, with exactly cols times rows cells.
    for (int32_t cell : board.getCells())
        out.i32(cell);
    writeMounts(out, hull);
    writeModules(out, hull);
    writeLooks(out, hull);
    writeTables(out, hull);
    return out.ok;
}

// Weapon mounts by type and key, each with its symmetry copies (layout instantiation makes instances for
// them, so a cached hull must know them), then the board cells bound to them.
void ShipHullRecord::writeMounts(Out& out, const ShipHull& hull)
{
    // The map key and the mount's own id and type are stored separately, and the reader restores
    // each without requiring them to agree.
    out.u32(hull.weaponMounts.size());
    for (const auto& ofType : hull.weaponMounts) {
        out.i32(ofType.first);
        out.u32(ofType.second.size());
        for (const auto& entry : ofType.second) {
            const WeaponMount& mount = *entry.second;
            out.i32(entry.first);
            out.i32(mount.mountId);
            out.vec(mount.position);
            out.quatWLast(mount.orientation);
            out.i32(mount.type);
            out.u32(mount.symmetryCopies.size());
            for (int32_t copy : mount.symmetryCopies)
                out.i32(copy);
        }
    }
    // The bound cells follow the mounts because the reader looks each mount up by type and id. A
    // pointer would mean nothing in another run.
    out.u32(hull.boardMounts.size());
    for (const auto& ofType : hull.boardMounts) {
        out.i32(ofType.first);
        out.u32(ofType.second.size());
        for (const auto& entry : ofType.second) {
            out.i32(entry.first);
            out.i32(entry.second ? entry.second->mountId : -1);
        }
    }
}

void ShipHullRecord::writeModules(Out& out, const ShipHull& hull)
{
    out.u32(hull.moduleMounts.size());
    for (const auto& ofSize : hull.moduleMounts) {
        out.i32(ofSize.first);
        out.u32(ofSize.second.size());
        for (const auto& entry : ofSize.second) {
            const ModuleMount& mount = *entry.second;
            out.i32(entry.first);
            out.i32(mount.mountId);
            out.i32(mount.size);
            out.i32(mount.side);
            // Positions and orientations are separate tables keyed by purpose, each with its own
            // count, because a purpose may appear in one and not in the other.
            out.u32(mount.positions.size());
            for (const auto& position : mount.positions) {
                out.i32(position.first);
                out.vec(position.second);
            }
            out.u32(mount.orientations.size());
            for (const auto& orientation : mount.orientations) {
                out.i32(orientation.first);
                out.quatWLast(orientation.second);
            }
        }
    }
}

// Fields 15 to 28: the engine and body values and the wreck.
void ShipHullRecord::writeLooks(Out& out, const ShipHull& hull)
{
    for (float component : hull.reservedVector)
        out.f32(component);
    out.str(hull.enginemesh);
    // The flag keeps a hull without an exhaust set apart from one whose set is empty.
    out.byte(hull.exhaustSet != nullptr);
    if (hull.exhaustSet) {
        out.str(hull.exhaustSet->getName());
        out.u32(hull.exhaustSet->size());
        for (const auto& entry : hull.exhaustSet->getItems()) {
            out.i32(entry.first);
            out.f32(entry.second->x);
            out.f32(entry.second->y);
            out.f32(entry.second->z);
            out.i32(entry.second->size);
        }
    }
    out.f32(hull.mass);
    out.i32(hull.hitpoints);
    out.str(hull.reservedText);
    out.str(hull.personaRace);
    out.f32(hull.visualFactor);
    out.byte(hull.internal);
    out.byte(hull.mainmodule);
    out.i32(hull.tier);
    out.i32(hull.generation);
    out.str(hull.wreckInfo.skeletonName);
    // The part positions are stored as well, so reading a record does not have to run
    // wreckInfo.load again.
    out.u32(hull.wreckInfo.parts.size());
    for (const WreckPart& part : hull.wreckInfo.parts) {
        out.i32(part.id);
        out.i32(part.behaviour);
        out.vec(part.position);
        out.model(part.model);
    }
}

// Fields 29 to 39: explosions, timings, the small tables, docks, sounds, class and costs.
void ShipHullRecord::writeTables(Out& out, const ShipHull& hull)
{
    // Counts just the entries that have a template, because the loop below skips the others. With
    // three entries and one of them null, the count is 2; writing the map's size would make the
    // reader take the next field for an entry.
    size_t explosions = 0;
    for (const auto& entry : hull.explosionTemplates)
        explosions += entry.second ? 1 : 0;
    out.u32(explosions);
    for (const auto& entry : hull.explosionTemplates) {
        if (!entry.second)
            continue;
        out.i32(entry.first);
        out.str(entry.second->id);
    }
    out.f32(hull.cascadeDuration);
    out.f32(hull.modelExchangeDelay);
    out.u32(hull.rasterOffsets.size());
    for (const RasterOffset& offset : hull.rasterOffsets) {
        out.i32(offset.size);
        out.i32(offset.mountId);
        out.i32(offset.x);
        out.i32(offset.y);
    }
    // Both tables map text to text and share one loop. The reader relies on bonesets coming first.
    for (const auto* table : {&hull.bonesets, &hull.extrashiphulls}) {
        out.u32(table->size());
        for (const auto& entry : *table) {
            out.str(entry.first);
            out.str(entry.second);
        }
    }
    out.i32(hull.xorModuleType);
    out.u32(hull.dockPositions.size());
    for (const auto& entry : hull.dockPositions) {
        out.str(entry.first);
        out.vec(entry.second.position);
        // Dock poses keep w first.
        out.f32(entry.second.orientation.w);
        out.f32(entry.second.orientation.x);
        out.f32(entry.second.orientation.y);
        out.f32(entry.second.orientation.z);
    }
    // The sound set and the costs write to the file themselves, bypassing Out's own checks.
    // Testing out.ok first keeps them from writing after a failure, and assigning the result back
    // makes their own failure count.
    out.ok = out.ok && hull.sounds.writeBinary(out.file);
    out.i32(hull.shipclass);
    // readCosts takes this block apart as a count followed by pairs of type and amount, so
    // writeBinary must keep to that layout.
    out.ok = out.ok && hull.getCosts().writeBinary(out.file);
}

// ---- reading the record ----

bool ShipHullRecord::read(std::FILE* file, ShipHull& hull)
{
    In in(file);
    // The lambda gives all the early returns a single way out, so that a failure is logged in one
    // place.
    const bool ok = [&] {
        int32_t cols = 0;
        int32_t rows = 0;
        // The conditions run from left to right and stop at the first failure, so their order is
        // the order in the file. The id comes first, which lets the log line name the hull when a
        // later field fails.
        if (!in.str(hull.id, "id") || !in.str(hull.groupid, "groupid") || !in.wide(hull.name, "name") ||
            !in.wide(hull.description, "description") || !in.enumValue(hull.hulltype, "hulltype", validHullCategory) ||
            !in.enumValue(hull.modulesize, "modulesize", validHullSize) ||
            !in.enumValue(hull.moduletype, "moduletype", validPurpose) ||
            !in.enumValue(hull.targettype, "targettype", validTargetSize) || !in.str(hull.icon, "icon") ||
            !in.str(hull.icontactical, "icontactical") || !in.enumValue(hull.race, "race", validRace) ||
            !in.model(hull.model, "model") || !in.model(hull.collisionModel, "collisionModel") ||
            !in.i32(cols, "layoutBoard") || !in.i32(rows, "layoutBoard"))
            return false;
        if (!inRange(cols, 0, MAX_BOARD_SIDE) || !inRange(rows, 0, MAX_BOARD_SIDE))
            return in.fail("refused board size " + std::to_string(cols) + " x " + std::to_string(rows));
        // Checked before the resize, so that a damaged header cannot ask for a board the file does
        // not hold. A board of 100 by 50 cells needs 20000 bytes. The 64-bit product cannot
        // overflow after the range check above.
        if (static_cast<uint64_t>(cols) * static_cast<uint64_t>(rows) * 4 > bytesLeftInFile(file))
            return in.fail("cut in layoutBoard");
        hull.layoutBoard.resize(cols, rows);
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t col = 0; col < cols; ++col) {
                int32_t cell = 0;
                if (!in.i32(cell, "layoutBoard"))
                    return false;
                hull.layoutBoard.setCell(col, row, cell);
            }
        }
        // The order matters beyond the file layout: readBoardMounts checks cells against the board
        // size and looks up mounts that readMounts has stored.
        return readMounts(in, hull) && readBoardMounts(in, hull) && readModules(in, hull) && readLooks(in, hull) &&
               readTables(in, hull);
    }();
    if (!ok)
        writeLog("ShipHull::readBinary: hull '" + hull.id + "': " + in.problem, "log.txt");
    // After a failure the hull is only partly filled, and the callers in this file discard it.
    return ok;
}

bool ShipHullRecord::readMounts(In& in, ShipHull& hull)
{
    uint32_t types = 0;
    // The minimum sizes follow from the fields written. A type entry has at least its number and
    // its mount count, 8 bytes; a mount has key, id, position, orientation, type and copy count, 4
    // + 4 + 12 + 16 + 4 + 4 = 44 bytes. Adding a field to a record means adjusting its minimum
    // too.
    if (!in.count(types, "weaponMounts", 8))
        return false;
    for (uint32_t t = 0; t < types; ++t) {
        int32_t type = 0;
        uint32_t mounts = 0;
        if (!in.enumValue(type, "weaponMounts", validMountType) || !in.count(mounts, "weaponMounts", 44))
            return false;
        for (uint32_t m = 0; m < mounts; ++m) {
            int32_t key = 0;
            // The mount stays in this local pointer until it is complete, so an early return frees
            // it and the hull never holds half a mount.
            auto mount = std::make_unique<WeaponMount>();
            uint32_t copies = 0;
            if (!in.i32(key, "weaponMounts") || !in.i32(mount->mountId, "weaponMounts") ||
                !in.vec(mount->position, "weaponMounts") || !in.quatWLast(mount->orientation, "weaponMounts") ||
                !in.enumValue(mount->type, "weaponMounts", validMountType) ||
                !in.count(copies, "symmetry copies", 4))
                return false;
            for (uint32_t c = 0; c < copies; ++c) {
                int32_t copy = 0;
                if (!in.i32(copy, "symmetry copies"))
                    return false;
                mount->symmetryCopies.insert(copy);
            }
            // A repeated type and key replaces the earlier mount and destroys it. That leaves no
            // dangling cell binding in a new hull, because the cells are bound later.
            hull.weaponMounts[type][key] = std::move(mount);
        }
    }
    return true;
}

bool ShipHullRecord::readBoardMounts(In& in, ShipHull& hull)
{
    // Multiplied in 64 bits, so the cell limit does not depend on the range of the board's own
    // integers.
    const int64_t cells = static_cast<int64_t>(hull.layoutBoard.getCols()) * hull.layoutBoard.getRows();
    uint32_t types = 0;
    if (!in.count(types, "boardMounts", 8))
        return false;
    for (uint32_t t = 0; t < types; ++t) {
        int32_t type = 0;
        uint32_t bound = 0;
        if (!in.enumValue(type, "boardMounts", validMountType) || !in.count(bound, "boardMounts", 8))
            return false;
        for (uint32_t b = 0; b < bound; ++b) {
            int32_t cell = 0;
            int32_t mountId = 0;
            if (!in.i32(cell, "boardMounts") || !in.i32(mountId, "boardMounts"))
                return false;
            // Cells are numbered through the whole board from 0, so a board of 10 by 4 accepts 0
            // to 39.
            if (cell < 0 || cell >= cells)
                return in.fail("board cell " + std::to_string(cell) + " outside the board");
            WeaponMount* mount = hull.getWeaponMount(type, mountId);
            if (!mount)
                return in.fail("board cell bound to the unknown mount " + std::to_string(type) + "/" +
                               std::to_string(mountId));
            // The cell only refers to the mount; weaponMounts owns it. Removing or replacing the
            // mount later would leave this pointer dangling.
            hull.boardMounts[type][cell] = mount;
        }
    }
    return true;
}

bool ShipHullRecord::readModules(In& in, ShipHull& hull)
{
    uint32_t sizes = 0;
    if (!in.count(sizes, "moduleMounts", 8))
        return false;
    for (uint32_t s = 0; s < sizes; ++s) {
        int32_t size = 0;
        uint32_t mounts = 0;
        // 24 bytes are the key, id, size, side and the two table counts, for a mount with no
        // positions or orientations.
        if (!in.enumValue(size, "moduleMounts", validHullSize) || !in.count(mounts, "moduleMounts", 24))
            return false;
        for (uint32_t m = 0; m < mounts; ++m) {
            int32_t key = 0;
            auto mount = std::make_unique<ModuleMount>();
            uint32_t positions = 0;
            if (!in.i32(key, "moduleMounts") || !in.i32(mount->mountId, "moduleMounts") ||
                !in.enumValue(mount->size, "moduleMounts", validHullSize) ||
                !in.enumValue(mount->side, "moduleMounts", validMountSide) ||
                !in.count(positions, "module positions", 16))
                return false;
            for (uint32_t p = 0; p < positions; ++p) {
                int32_t purpose = 0;
                Ogre::Vector3 position;
                if (!in.enumValue(purpose, "module positions", validPurpose) || !in.vec(position, "module positions"))
                    return false;
                mount->positions[purpose] = position;
            }
            // This count stands behind the positions and can only be read once they have all been
            // consumed.
            uint32_t orientations = 0;
            if (!in.count(orientations, "module orientations", 20))
                return false;
            for (uint32_t o = 0; o < orientations; ++o) {
                int32_t purpose = 0;
                Ogre::Quaternion orientation;
                if (!in.enumValue(purpose, "module orientations", validPurpose) ||
                    !in.quatWLast(orientation, "module orientations"))
                    return false;
                mount->orientations[purpose] = orientation;
            }
            // The mount is complete here. A repeated size and key replaces the earlier one.
            hull.moduleMounts[size][key] = std::move(mount);
        }
    }
    return true;
}

bool ShipHullRecord::readLooks(In& in, ShipHull& hull)
{
    bool hasExhaust = false;
    if (!in.f32(hull.reservedVector[0], "reservedVector") || !in.f32(hull.reservedVector[1], "reservedVector") ||
        !in.f32(hull.reservedVector[2], "reservedVector") || !in.str(hull.enginemesh, "enginemesh") ||
        !in.byte(hasExhaust, "exhaustSet"))
        return false;
    if (hasExhaust) {
        std::string name;
        uint32_t points = 0;
        if (!in.str(name, "exhaustSet") || !in.count(points, "exhaustSet", 20))
            return false;
        // The set is created as soon as its name and count are known, so a count of zero still
        // gives the hull an empty set and not a missing one.
        hull.exhaustSet = std::make_unique<DefinitionGroup<ExhaustPoint>>(name, true);
        for (uint32_t p = 0; p < points; ++p) {
            int32_t id = 0;
            auto point = std::make_unique<ExhaustPoint>();
            if (!in.i32(id, "exhaustSet") || !in.f32(point->x, "exhaustSet") || !in.f32(point->y, "exhaustSet") ||
                !in.f32(point->z, "exhaustSet") || !in.enumValue(point->size, "exhaustSet", validExhaustSize))
                return false;
            // The point is handed over only after all its fields were read; until then the local
            // pointer frees it on an early return.
            hull.exhaustSet->setItem(id, point.release());
        }
    }
    uint32_t parts = 0;
    if (!in.f32(hull.mass, "mass") || !in.i32(hull.hitpoints, "hitpoints") || !in.str(hull.reservedText, "reservedText") ||
        !in.str(hull.personaRace, "personaRace") || !in.f32(hull.visualFactor, "visualFactor") ||
        !in.byte(hull.internal, "internal") || !in.byte(hull.mainmodule, "mainmodule") || !in.i32(hull.tier, "tier") ||
        !in.i32(hull.generation, "generation") || !in.str(hull.wreckInfo.skeletonName, "wreckInfo") ||
        !in.count(parts, "wreckInfo", 24))
        return false;
    for (uint32_t p = 0; p < parts; ++p) {
        WreckPart part;
        if (!in.i32(part.id, "wreckInfo") || !in.enumValue(part.behaviour, "wreckInfo", validWreckBehaviour) ||
            !in.vec(part.position, "wreckInfo") || !in.model(part.model, "wreckInfo"))
            return false;
        // Parts are appended, so the hull must start with an empty list. A part whose model is not
        // found stays in the list with a null model, whereas the XML reader drops it.
        hull.wreckInfo.parts.push_back(part);
    }
    return true;
}

bool ShipHullRecord::readTables(In& in, ShipHull& hull)
{
    uint32_t explosions = 0;
    if (!in.count(explosions, "explosionTemplates", 8))
        return false;
    for (uint32_t e = 0; e < explosions; ++e) {
        int32_t type = 0;
        std::string name;
        if (!in.enumValue(type, "explosionTemplates", validExplosionType) || !in.str(name, "explosionTemplates"))
            return false;
        // A template name the registry does not know leaves that type without an entry, and
        // reading goes on, since the record itself is intact.
        if (const auto* found =
                ResourceMananger::getSingleton()->getResource<ExplosionTemplate>("ExplosionTemplates", name))
            hull.explosionTemplates[type] = found;
    }
    uint32_t offsets = 0;
    if (!in.f32(hull.cascadeDuration, "cascadeDuration") || !in.f32(hull.modelExchangeDelay, "modelExchangeDelay") ||
        !in.count(offsets, "rasterOffsets", 16))
        return false;
    for (uint32_t o = 0; o < offsets; ++o) {
        RasterOffset offset;
        if (!in.enumValue(offset.size, "rasterOffsets", validHullSize) || !in.i32(offset.mountId, "rasterOffsets") ||
            !in.i32(offset.x, "rasterOffsets") || !in.i32(offset.y, "rasterOffsets"))
            return false;
        hull.rasterOffsets.push_back(offset);
    }
    // Each text is counted with at least 4 bytes, which makes 8 for a pair of key and value. A
    // repeated key keeps the last value.
    for (auto* table : {&hull.bonesets, &hull.extrashiphulls}) {
        uint32_t entries = 0;
        if (!in.count(entries, table == &hull.bonesets ? "bonesets" : "extrashiphulls", 8))
            return false;
        for (uint32_t e = 0; e < entries; ++e) {
            std::string key;
            std::string value;
            if (!in.str(key, "string table") || !in.str(value, "string table"))
                return false;
            (*table)[key] = value;
        }
    }
    uint32_t docks = 0;
    if (!in.enumValue(hull.xorModuleType, "xorModuleType", validXorModule) || !in.count(docks, "dockPositions", 32))
        return false;
    for (uint32_t d = 0; d < docks; ++d) {
        std::string name;
        DockPosition pose;
        // Dock orientations are read with w first, as writeTables stores them. Reading them with
        // quatWLast would shift the components: the identity 1, 0, 0, 0 would arrive as x = 1 and
        // w = 0.
        Ogre::Quaternion& q = pose.orientation;
        if (!in.str(name, "dockPositions") || !in.vec(pose.position, "dockPositions") || !in.f32(q.w, "dockPositions") ||
            !in.f32(q.x, "dockPositions") || !in.f32(q.y, "dockPositions") || !in.f32(q.z, "dockPositions"))
            return false;
        hull.dockPositions[name] = pose;
    }
    // The sound set reads from the file itself and reports no field name, so the message is set
    // here.
    if (!hull.sounds.readBinary(in.file))
        return in.fail("damaged sound set");
    return in.enumValue(hull.shipclass, "shipclass", validShipClass) && readCosts(in, hull);
}

// The XML path adds every cost through setCost, which also fills the production points still needed.
bool ShipHullRecord::readCosts(In& in, ShipHull& hull)
{
    uint32_t entries = 0;
    if (!in.count(entries, "costs", 8))
        return false;
    for (uint32_t e = 0; e < entries; ++e) {
        int32_t type = 0;
        float amount = 0.0f;
        if (!in.enumValue(type, "costs", validResource) || !in.f32(amount, "costs"))
            return false;
        // Zero entries are valid and simply leave the hull without added costs.
        hull.setCost(type, amount);
    }
    return true;
}

// ---- the file ----

bool ShipHullRecord::writeCache(const std::string& gamePath)
{
    // Without a ship hull table the list stays empty and a cache with the count 0 is written.
    std::vector<const ShipHull*> hulls;
    if (ResourceTable<ShipHull>* table = ResourceMananger::getSingleton()->getTable<ShipHull>("ShipHulls"))
        for (ShipHull* hull = table->first(); hull; hull = table->next())
            hulls.push_back(hull);
    // The registry's order is undefined; ascending ids make the same hulls write the same bytes.
    std::sort(hulls.begin(), hulls.end(), [](const ShipHull* a, const ShipHull* b) { return a->id < b->id; });
    // Opening for writing empties an existing cache at once, so a failure further down leaves an
    // incomplete file behind and the caller has to heed the result.
    std::FILE* file = std::fopen(toPosixPath(gamePath).c_str(), "wb");
    if (!file)
        return false;
    // With too many hulls not even the count is written, and no record follows.
    bool ok = hulls.size() <= MAX_HULLS && writeUInt32LE(file, static_cast<uint32_t>(hulls.size()));
    for (const ShipHull* hull : hulls)
        ok = ok && write(file, *hull);
    // The file is closed first and ok tested second, so it is closed after a failure too. Closing
    // also flushes buffered data, which means a full disk may show up only here.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

// Works all or nothing: the list is emptied at the start and again after any failure, so the
// caller gets either the complete cache or no hulls.
bool ShipHullRecord::readCache(const std::string& gamePath, std::vector<std::unique_ptr<ShipHull>>& hulls)
{
    hulls.clear();
    std::FILE* file = std::fopen(toPosixPath(gamePath).c_str(), "rb");
    if (!file)
        return false;
    uint32_t count = 0;
    bool ok = readUInt32LE(file, count);
    // A coarse bound, since a record takes far more than 4 bytes; it rejects an absurd count
    // before the loop starts. The finer checks are made inside each record.
    if (ok && (count > MAX_HULLS || count > bytesLeftInFile(file) / 4)) {
        writeLog("ShipHull::readBinary: refused hull count " + std::to_string(count), "log.txt");
        ok = false;
    }
    for (uint32_t i = 0; ok && i < count; ++i) {
        auto hull = std::make_unique<ShipHull>();
        // Records follow each other without a length, so after a damaged one the start of the next
        // cannot be found and the loop has to end.
        ok = read(file, *hull);
        if (ok)
            hulls.push_back(std::move(hull));
    }
    std::fclose(file);
    if (!ok)
        hulls.clear();
    return ok;
}

bool writeShipHullRecord(std::FILE* file, const ShipHull& hull) { return ShipHullRecord::write(file, hull); }

// Returns a new hull that the caller owns, or null if the record could not be read; the partly
// filled hull is freed in that case.
ShipHull* readShipHullRecord(std::FILE* file)
{
    auto hull = std::make_unique<ShipHull>();
    return ShipHullRecord::read(file, *hull) ? hull.release() : nullptr;
}
