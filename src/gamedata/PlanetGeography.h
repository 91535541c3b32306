#pragma once
// One named group of planet texture maps (height, emissive, climate, surface, cloud and normal map).
// Owned by the PlanetAppearance registry; solid planet models only refer to it.
#include <cstdint>
#include <string>

struct PlanetGeography {
    int32_t id = 0;
    std::string heightMap;
    std::string emissiveMap;
    std::string climaMap;
    std::string surfaceMap;
    std::string cloudMap;
    std::string normalMap;
};
