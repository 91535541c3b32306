#pragma once
// The helpers of star-system generation (the generation itself is Starsystem::generate and
// Starsystem::chooseHomePlanet): the colour pair draw, the index draw and the parameter lookup. Stateless free
// functions; they draw from the one global random generator.
#include <cstdint>
#include <string>

#include "gamedata/StarsystemColorPair.h"

struct GlobalsSection;

// A random pair of "StarsystemColors", looked up under the decimal text of an index of 0 .. n - 1 (no draw
// with one pair); white for both colours (logged) when the category is empty or lacks the drawn index.
StarsystemColorPair pickStarsystemColors();
// 0 without a draw when n is 0, else randomInt (0, n).
int32_t randomIndexUpTo(int32_t n);
// The number stored under the name in the section of the global parameters; 0 when absent.
float findFloatByName(const std::string& name, const GlobalsSection* group);
