#pragma once
// One race's call-sign patterns: which words name its fleets, groups and ships, and its own, friendly, hostile
// and neutral single ships. Owned by UnitAliasRegistry; filled by loadAlphabetsAndRaceRelations.
#include <array>
#include <string>
#include <vector>

struct RaceCallSigns {
    // Kinds: 0 fleet, 1 group, 2 unit, 3 owns, 4 friendlies, 5 enemies, 6 neutrals.
    static const int PATTERN_COUNT = 7;

    int race = 99;
    // A word with ":" is a phrase id; any other word names an alphabet.
    std::array<std::vector<std::string>, PATTERN_COUNT> patterns;
};
