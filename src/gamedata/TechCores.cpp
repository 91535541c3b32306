/*
 * Translates between core names and ids by searching one table, so both directions agree. A name
 * that is not found is logged, an id that is not found is not.
 */
#include "gamedata/TechCores.h"

#include "core/Logging.h"

namespace {
struct CoreName {
    const char* name;
    int32_t id;
};

// The ids have gaps, so an id is not an index: "Laser" has id 4 but sits at index 3. Look entries
// up by their id field.
const CoreName CORES[] = {
    {"Xor", 0},         {"Arthrox", 1},     {"Humans", 2},       {"Laser", 4},
    {"Ion", 5},         {"Antimatter", 6},  {"Plasma", 7},       {"Engineering", 8},
    {"Nanotech", 9},    {"Cybernetics", 10}, {"Expansion", 11},  {"Core", 13},
};
} // namespace

int32_t TechCores::fromName(const std::string& name)
{
    for (const CoreName& core : CORES)
        if (name == core.name)
            return core.id;
    logTechnology("## ERROR - TechCores ## techcore '" + name + "' not found.");
    return -1;
}

std::string techCoreToString(int32_t core)
{
    for (const CoreName& entry : CORES)
        if (entry.id == core)
            return entry.name;
    return "unknown";
}
