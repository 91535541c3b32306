#pragma once
// The global bonus of a damage type against one defence ("shield", "armor", "hull" or "subsystem"): only
// antimatter, ion, laser and plasma have one; every other type (and none, -1) gives 0.
#include <cstdint>

float damageTypeBonus(int32_t damageType, const char* defence);
