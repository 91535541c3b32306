#pragma once
// The sound categories that the ship data files and the sound presets name ("beam_light",
// "bullet_heavy_impact" ...) and their numbers, which choose a sound's mixing channel. A free-standing table.
#include <cstdint>
#include <string>

// The value after the last category: "no category".
const int32_t SOUND_CATEGORY_NONE = 46;

// Exact, case-sensitive; "missile_launch_small" and "missile_small" are old spellings of 37 and 40.
// Any other text gives 46.
int32_t soundCategoryFromName(const std::string& name);

// The name of a category; any value outside 0 to 45 gives "unknown".
const char* soundCategoryName(int32_t category);
