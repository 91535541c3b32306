#pragma once
// The small hull vocabularies: hull categories ("hulltype" key), explosion kinds and the two xor module
// variants. Free-standing tables with no owner.
#include <string>

const int HULL_CATEGORY_UNKNOWN = 10;

// 0 "humans_hull" .. 9 "freighter"; any other name reads 10.
int hullCategoryFromString(const std::string& name);
// Categories 2, 5 and 8 are the structure hulls.
bool isStructureHullCategory(int category);
// 0-3, 7 and 10-13 have names; every other value "unknown".
std::string explosionTypeToString(int type);
// 0 "a", 1 "b", other values "unknown".
std::string xorModuleTypeToString(int type);
