#pragma once
// The atlas tiles chosen for one planet (water, two deserts, two forests, ice, rock, three gas bands) and
// nine texture offsets. Owned by its planet; the tiles belong to the PlanetAppearance registry.
struct SurfaceTile;

struct SurfaceSet {
    const SurfaceTile* water = nullptr;
    const SurfaceTile* desert1 = nullptr;
    const SurfaceTile* desert2 = nullptr;
    const SurfaceTile* forest1 = nullptr;
    const SurfaceTile* forest2 = nullptr;
    const SurfaceTile* ice = nullptr;
    const SurfaceTile* rock = nullptr;
    const SurfaceTile* gas1 = nullptr;
    const SurfaceTile* gas2 = nullptr;
    const SurfaceTile* gas3 = nullptr;
    float offsetHeight = 0.0f;
    float offsetClima = 0.0f;
    float offsetSurface = 0.0f;
    float offsetNormal = 0.0f;
    float offsetClouds = 0.0f;
    float offsetHeightLayer1 = 0.0f;
    float offsetHeightLayer2 = 0.0f;
    float offsetClimaLayer1 = 0.0f;
    float offsetClimaLayer2 = 0.0f;
};
