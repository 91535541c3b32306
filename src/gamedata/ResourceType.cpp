/*
 * Translates between resource type numbers and their names, and picks icon names by race. Reading
 * accepts many spellings for one type, while writing uses a single name for each, so a name can
 * change when data is read and saved again. The tables are constant and hold no state between
 * calls.
 */
#include "gamedata/ResourceType.h"

#include <cstddef>

namespace {

struct ResourceName {
    const char* name;
    ResourceType type;
};

// Row order of the accepted spellings; the first spelling of each type is the one written.
const ResourceName RESOURCE_NAMES[] = {
    {"ore", 0},           {"metal", 0},           {"common1", 0},       {"boronium", 1},
    {"common2", 1},       {"choxid", 2},          {"common3", 2},       {"race1", 3},
    {"credits", 3},       {"human1", 3},          {"humans1", 3},       {"clockrate", 3},
    {"xor1", 3},          {"biomass", 3},         {"arthrox1", 3},      {"race2", 4},
    {"officers", 4},      {"human2", 4},          {"humans2", 4},       {"upload", 4},
    {"xor2", 4},          {"saror", 4},           {"arthrox2", 4},      {"productionpoints", 6},
    {"production", 6},    {"researchpoints", 7},  {"research", 7},      {"defensepoints", 8},
    {"defense", 8},       {"culturepoints", 9},   {"culture", 9},       {"culture_pp", 10},
    {"population", 11},
};

// Indexed by type, so the position of each name matters and the null keeps slot 5 in place. Each
// name must also stand in RESOURCE_NAMES to be readable again.
const char* const WRITTEN_NAMES[] = {"ore",    "boronium",       "choxid",         "race1",
                                     "race2",  nullptr,          "productionpoints", "researchpoints",
                                     "defensepoints", "culture", "culture_pp",     "population"};

} // namespace

std::string resourceTypeToString(ResourceType type)
{
    const int count = static_cast<int>(sizeof(WRITTEN_NAMES) / sizeof(WRITTEN_NAMES[0]));
    // The range test must come before the table access. The resulting "unknown" reads back as -1.
    if (type < 0 || type >= count || !WRITTEN_NAMES[type])
        return "unknown";
    return WRITTEN_NAMES[type];
}

ResourceType resourceTypeFromString(const std::string& name)
{
    for (const ResourceName& entry : RESOURCE_NAMES) {
        if (name == entry.name)
            return entry.type;
    }
    return -1;
}

const std::vector<ResourceType>& allResourceTypes()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<ResourceType> order = {0, 1, 2, 3, 4, 6, 7, 9, 8, 10, 11};
    return order;
}

std::string resourceTypeIcon(int race, ResourceType type)
{
    if (type >= 0 && type <= 2)
        return "Icon/Resources/Common" + std::to_string(type + 1);
    // Each race has two icons in a row starting at Res4: race 1 with type 4 gives 4 + 2 + 1, so
    // Res7.
    if ((type == 3 || type == 4) && race >= 0 && race <= 2)
        return "Icon/Resources/Res" + std::to_string(4 + 2 * race + (type - 3));
    return "";
}
