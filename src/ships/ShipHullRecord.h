#pragma once
// A hull's record in the binary hull cache "data\SpaceshipHulls.bin" and the file itself (count, then the
// hulls by ascending id, so the same hulls always give the same bytes). The cache is rebuilt from editable
// data, so every read is checked: a broken record is refused with one log.txt line saying what was wrong.
// Stateless; the hull being read or written belongs to the caller.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class ShipHull;

class ShipHullRecord {
public:
    static constexpr uint32_t MAX_HULLS = 4096;
    static constexpr uint32_t MAX_TABLE_ENTRIES = 4096;
    static constexpr int32_t MAX_BOARD_SIDE = 256;

    static bool write(std::FILE* file, const ShipHull& hull);
    // Fills a hull made with ShipHull(); false (logged) on the first field that cannot be read or is refused.
    static bool read(std::FILE* file, ShipHull& hull);

    // Every hull of "ShipHulls", by ascending id; false when the file cannot be written.
    static bool writeCache(const std::string& gamePath);
    // Every record, or none (false) when the file is missing, damaged or holds more than MAX_HULLS.
    static bool readCache(const std::string& gamePath, std::vector<std::unique_ptr<ShipHull>>& hulls);

private:
    class Out;
    class In;
    static void writeMounts(Out& out, const ShipHull& hull);
    static void writeModules(Out& out, const ShipHull& hull);
    static void writeLooks(Out& out, const ShipHull& hull);
    static void writeTables(Out& out, const ShipHull& hull);
    static bool readMounts(In& in, ShipHull& hull);
    static bool readBoardMounts(In& in, ShipHull& hull);
    static bool readModules(In& in, ShipHull& hull);
    static bool readLooks(In& in, ShipHull& hull);
    static bool readTables(In& in, ShipHull& hull);
    static bool readCosts(In& in, ShipHull& hull);
};

// The loader's record pair.
bool writeShipHullRecord(std::FILE* file, const ShipHull& hull);
// A new hull read from the file, or null when the record cannot be read.
ShipHull* readShipHullRecord(std::FILE* file);
