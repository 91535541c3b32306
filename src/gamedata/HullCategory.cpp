/*
 * Holds the hull vocabularies as fixed tables and answers unlisted values with an "unknown" result
 * instead of failing.
 */
#include "gamedata/HullCategory.h"

namespace {
// The position is the category number, in threes of hull, module and structure, so the structures
// fall on 2, 5 and 8.
const char* const HULL_CATEGORY_NAMES[] = {"humans_hull", "humans_module", "humans_structure",
                                           "xor_hull",    "xor_module",    "xor_structure",
                                           "arthrox_hull", "arthrox_module", "arthrox_structure",
                                           "freighter"};

struct ExplosionName {
    int type;
    const char* name;
};
// The numbers have gaps, such as 4 to 6, so entries are searched by type, not indexed.
const ExplosionName EXPLOSION_NAMES[] = {
    {0, "impact"},  {1, "light"}, {2, "medium"}, {3, "heavy"}, {7, "destruction"},
    {10, "debrisExplosionLight"}, {11, "debrisExplosionMedium"}, {12, "debrisExplosionHeavy"}, {13, "warp"},
};
}  // namespace

int hullCategoryFromString(const std::string& name)
{
    // HULL_CATEGORY_UNKNOWN doubles as the table length; a larger value would read past the end.
    for (int category = 0; category < HULL_CATEGORY_UNKNOWN; ++category) {
        if (name == HULL_CATEGORY_NAMES[category])
            return category;
    }
    return HULL_CATEGORY_UNKNOWN;
}

bool isStructureHullCategory(int category)
{
    return category == 2 || category == 5 || category == 8;
}

std::string explosionTypeToString(int type)
{
    for (const ExplosionName& entry : EXPLOSION_NAMES) {
        if (entry.type == type)
            return entry.name;
    }
    return "unknown";
}

std::string xorModuleTypeToString(int type)
{
    if (type == 0)
        return "a";
    if (type == 1)
        return "b";
    return "unknown";
}
