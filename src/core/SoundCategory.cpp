/*
 * Finds a sound category by name in a hash map and by number in a vector derived from that map.
 * Both are built once, on first use, and do not change afterwards. A new category therefore needs
 * a table entry and a raised SOUND_CATEGORY_NONE, which sizes the vector and bounds the lookup by
 * number.
 */
#include "core/SoundCategory.h"

#include <unordered_map>
#include <vector>

namespace {

const std::unordered_map<std::string, int32_t>& categoryTable()
{
    // Holds 48 names for 46 numbers, since 37 and 40 have two names each.
    static const std::unordered_map<std::string, int32_t> table = {
        {"beam_light", 0},
        {"beam_medium", 1},
        {"beam_heavy", 2},
        {"beam_heavy_longrange", 3},
        {"beam_impact_light", 4},
        {"beam_impact_medium", 5},
        {"beam_impact_heavy", 6},
        {"bullet_light", 7},
        {"bullet_medium", 8},
        {"bullet_heavy", 9},
        {"bullet_heavy_longrange", 10},
        {"bullet_light_longrange", 11},
        {"bullet_medium_longrange", 12},
        {"bullet_light_impact", 13},
        {"bullet_medium_impact", 14},
        {"bullet_heavy_impact", 15},
        {"turret_light", 16},
        {"turret_medium", 17},
        {"turret_heavy", 18},
        {"turret_heavy_longrange", 19},
        {"engine_fighter", 20},
        {"engine_capital_very_small", 21},
        {"engine_capital_small", 22},
        {"engine_capital_medium", 23},
        {"engine_capital_big", 24},
        {"engine_capital_large", 25},
        {"explosion_small", 26},
        {"explosion_medium", 27},
        {"explosion_heavy", 28},
        {"explosion_destruction_small", 29},
        {"explosion_destruction_medium", 30},
        {"explosion_destruction_heavy", 31},
        {"explosion_destruction_huge", 32},
        {"hull_impact_small", 33},
        {"hull_impact_medium", 34},
        {"hull_impact_heavy", 35},
        {"hull_impact_very_heavy", 36},
        {"missile_launch_light", 37},
        {"missile_launch_small", 37},
        {"missile_launch_medium", 38},
        {"missile_launch_heavy", 39},
        {"missile_light", 40},
        {"missile_small", 40},
        {"missile_medium", 41},
        {"missile_heavy", 42},
        {"gui_zoom", 43},
        {"generic", 44},
        {"atmo", 45},
    };
    return table;
}

} // namespace

int32_t soundCategoryFromName(const std::string& name)
{
    const auto found = categoryTable().find(name);
    return found == categoryTable().end() ? SOUND_CATEGORY_NONE : found->second;
}

const char* soundCategoryName(int32_t category)
{
    // By value, without the two old spellings: their categories answer with today's names.
    static const std::vector<std::string> names = [] {
        // One slot for each number from 0 to 45; a table value of 46 or more would write past the
        // end.
        std::vector<std::string> byValue(SOUND_CATEGORY_NONE);
        // The map's iteration order is unspecified, so if the old spellings were not skipped, 37
        // could come out under either of its names.
        for (const auto& entry : categoryTable())
            if (entry.first != "missile_launch_small" && entry.first != "missile_small")
                byValue[entry.second] = entry.first;
        return byValue;
    }();
    // operator[] does not check its index, so -1 or 46 has to stop here.
    if (category < 0 || category >= SOUND_CATEGORY_NONE)
        return "unknown";
    // Points into the static vector, so it stays valid until the program exits and the caller must
    // not free it.
    return names[category].c_str();
}
