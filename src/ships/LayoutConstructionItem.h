#pragma once
// The construction item of a layout: the planet-component definition that stands for building a ship or
// station layout in planet construction lists. The layout that asked for it owns it (getHullData). Whether
// an icon texture exists is a GUI question: the GUI side may install a probe; without one a named icon
// counts as present.
#include <functional>
#include <string>

class PlanetComponentDefinition;
class SpaceshipLayout;

// A new item: class 8 / type 10 for structure hulls (hulltype 2, 5, 8), else class 6 / type 9; named with
// the layout's id in decimal; costs with every module; the layout's name; the hull's icon.
PlanetComponentDefinition* createLayoutConstructionItem(SpaceshipLayout& layout);

class LayoutConstructionItem {
public:
    using TextureProbe = std::function<bool(const std::string& textureName)>;
    // An empty probe uninstalls.
    static void setTextureProbe(TextureProbe probe);
    static bool textureExists(const std::string& textureName);

private:
    static TextureProbe& probe();
};
