#pragma once
// Where a fact or a plan's target is: a location type (star system, lane, ...), the location's id (-1 none)
// and a position. A plain value held by facts and blackboards.
#include <cstdint>
#include <string>

struct AIFactLocation {
    int32_t type = -1;
    int32_t id = -1;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Same id and every coordinate closer than 0.000001; the type is not compared.
    bool operator==(const AIFactLocation& other) const;
    bool operator!=(const AIFactLocation& other) const { return !(*this == other); }
    // The type's name, the id and a space unless it is -1, then "(x,y,z)".
    std::string describe() const;
};
