#pragma once
// The ship display schemes: a texture at an offset with the places of its module mounts (hull size, mount
// number, position), read at start-up from "data\schema_overview.xml" and the scheme files it lists into the
// registry category "MFDSchemes" (which owns them) for the screens that draw ship schemes.
#include <cstdint>
#include <string>
#include <vector>

struct MfdMount {
    int32_t size = 0;  // HullSize from its name: light, medium, heavy, giant, tail
    int32_t mountNr = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct MfdScheme {
    static const char* const CATEGORY;  // "MFDSchemes"
    static constexpr size_t MAX_SCHEMES_PER_FILE = 256;
    static constexpr size_t MAX_MOUNTS_PER_SCHEME = 64;

    std::string id;
    std::string texture;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::vector<MfdMount> mounts;
};

// Every scheme file the overview lists; false when the overview cannot be read (logged).
bool loadMfdSchemeOverview(const std::string& path);
// The schemes of one file into the registry; false when it cannot be read, has no "schemes" element or its
// path is absolute or climbs out of the game folder (logged).
bool loadMfdSchemeFile(const std::string& path);
