#pragma once
// The ship classes of a hull ("shipclass" key) by number and name. Numbers 1, 35, 36, 58 and 59 name no
// class. A free-standing table with no owner.
#include <string>

// "unknown" for -1 and every number outside the table.
std::string shipClassToString(int shipClass);
// -1 for a name outside the table; "NONE" also reads as 0. Case-sensitive.
int shipClassFromString(const std::string& name);
