#pragma once
// How planets look (surfaces, atmospheres) by planet kind; owned by the application.
// Its reader fills it from "data//planet_appearance.xml"; for now it is an empty table.
#include <string>

class PlanetAppearance {
public:
    static PlanetAppearance* load(const std::string& path);
    virtual ~PlanetAppearance() = default;
};
