#pragma once
// The small hull vocabularies of the hull data, graph files and model bones: hull sizes, purposes, target
// sizes, mount sides and exhaust sizes. Free-standing tables with no owner; every parser compares the whole
// text, case-sensitively.
#include <cstdint>
#include <string>

// 0 light, 1 medium, 2 heavy, 3 giant, 4 tail, 5 none.
const int32_t HULL_SIZE_NONE = 5;
int32_t hullSizeFromName(const std::string& name);
// "unknown" for 5 and any other value.
std::string hullSizeName(int32_t size);

// 0 civil ("c"), 1 scientific ("s"), 2 military ("m"), 3 unset.
const int32_t HULL_PURPOSE_CIVIL = 0;
const int32_t HULL_PURPOSE_MILITARY = 2;
const int32_t HULL_PURPOSE_ANY = 3;
int32_t hullPurposeFromName(const std::string& name);
std::string hullPurposeName(int32_t purpose);

// "missles" 0 (spelled so), "fighter" 1, "light" or "small" 2, "medium" 3, "heavy" 4, "structure" 5, else -1.
int32_t targetSizeFromName(const std::string& name);

// The side letter of a module bone: "l" 0, "r" 1, "f" 2, "b" 3, else 4.
const int32_t MOUNT_SIDE_NONE = 4;
int32_t mountSideFromName(const std::string& name);

// 0 light, 1 medium, 2 heavy, 3 giant, 4 titan, 5 none.
const int32_t EXHAUST_SIZE_NONE = 5;
int32_t exhaustSizeFromName(const std::string& name);
