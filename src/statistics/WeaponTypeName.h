#pragma once
// The name of a weapon type as the battle logs and the battle log screen print it.
#include <string>

// 0 "bullet", 1 "beam", 2 "rocket", any other value "unknown".
std::string weaponTypeName(int type);
