#pragma once
// One component placed on a layout board: the component, its top-left board cell, its orientation and the
// layout that holds it. Owned by its SpaceshipLayout. Ordinary components belong to the "ShipComponents"
// registry; a deep-space structure component (type 11) is made for its layout and shared, by reference
// count, with the copies of that layout, so no placement ever changes or frees a registry definition.
#include <cstdint>
#include <memory>
#include <string>

class ShipComponent;
class SpaceshipLayout;

// 0 horizontal, 1 vertical, -1 unset.
enum ComponentOrientation : int32_t {
    ORIENTATION_UNSET = -1,
    ORIENTATION_HORIZONTAL = 0,
    ORIENTATION_VERTICAL = 1
};

// "horizontal", "vertical", any other value "unknown".
std::string componentOrientationName(int32_t orientation);
// -1 for any other name.
int32_t componentOrientationFromName(const std::string& name);

class ComponentPlacement {
public:
    // A registry component: only referred to.
    ComponentPlacement(ShipComponent* component, int32_t x, int32_t y, int32_t orientation,
                       SpaceshipLayout* layout);
    // A component made for layouts: shared with every placement holding the same pointer.
    ComponentPlacement(std::shared_ptr<ShipComponent> ownComponent, int32_t x, int32_t y, int32_t orientation,
                       SpaceshipLayout* layout);

    bool holdsOwnComponent() const { return ownComponent != nullptr; }
    const std::shared_ptr<ShipComponent>& getOwnComponent() const { return ownComponent; }

    ShipComponent* component;
    int32_t x;
    int32_t y;
    int32_t orientation;
    SpaceshipLayout* layout;

private:
    std::shared_ptr<ShipComponent> ownComponent;
};
