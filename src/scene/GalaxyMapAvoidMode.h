#pragma once
// What the galaxy map's controller asks of the "GalaxyMap" screen: whether a click on a star system marks
// it avoided instead of giving an order. The screen that offers the switch implements it; a screen without
// it (or no screen) counts as avoid mode off.
class GalaxyMapAvoidMode {
public:
    virtual ~GalaxyMapAvoidMode() = default;
    virtual bool isAvoidModeOn() const = 0;
};
