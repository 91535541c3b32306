/*
 * Translates between hull vocabulary words and their numeric codes. Most lookups go through a
 * table whose entry position is the code, and valueOr swaps a failed lookup for the vocabulary's
 * own "none" value.
 */
#include "ships/HullTables.h"

#include <vector>

#include "core/NameTable.h"

namespace {

// Order matters here and in the tables below: inserting a word in the middle would renumber those
// after it and break constants such as HULL_PURPOSE_MILITARY.
const std::vector<std::string> kHullSizes = {"light", "medium", "heavy", "giant", "tail"};
const std::vector<std::string> kHullPurposes = {"civil", "scientific", "military"};
const std::vector<std::string> kHullPurposeLetters = {"c", "s", "m"};
const std::vector<std::string> kMountSides = {"l", "r", "f", "b"};
const std::vector<std::string> kExhaustSizes = {"light", "medium", "heavy", "giant", "titan"};

int32_t valueOr(int32_t value, int32_t fallback)
{
    return value < 0 ? fallback : value;
}

} // namespace

int32_t hullSizeFromName(const std::string& name)
{
    return valueOr(valueInTable(kHullSizes, name), HULL_SIZE_NONE);
}

std::string hullSizeName(int32_t size)
{
    return nameInTable(kHullSizes, size);
}

int32_t hullPurposeFromName(const std::string& name)
{
    // Letters are tried before words, and both tables share one order, so "m" and "military" both
    // give 2.
    const int32_t letter = valueInTable(kHullPurposeLetters, name);
    return letter >= 0 ? letter : valueOr(valueInTable(kHullPurposes, name), HULL_PURPOSE_ANY);
}

std::string hullPurposeName(int32_t purpose)
{
    return nameInTable(kHullPurposes, purpose);
}

int32_t targetSizeFromName(const std::string& name)
{
    if (name == "missles")
        return 0;
    if (name == "fighter")
        return 1;
    if (name == "light" || name == "small")
        return 2;
    if (name == "medium")
        return 3;
    if (name == "heavy")
        return 4;
    if (name == "structure")
        return 5;
    return -1;
}

int32_t mountSideFromName(const std::string& name)
{
    return valueOr(valueInTable(kMountSides, name), MOUNT_SIDE_NONE);
}

int32_t exhaustSizeFromName(const std::string& name)
{
    return valueOr(valueInTable(kExhaustSizes, name), EXHAUST_SIZE_NONE);
}
