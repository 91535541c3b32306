/*
 * Converts orientations to and from their names and builds placements from either a plain or a
 * shared component pointer. Both ways fill the plain pointer, so readers can use it without asking
 * who owns the component.
 */
#include "ships/ComponentPlacement.h"

#include "ships/ShipComponent.h"

std::string componentOrientationName(int32_t orientation)
{
    switch (orientation) {
    case ORIENTATION_HORIZONTAL:
        return "horizontal";
    case ORIENTATION_VERTICAL:
        return "vertical";
    default:
        return "unknown";
    }
}

int32_t componentOrientationFromName(const std::string& name)
{
    if (name == "horizontal")
        return ORIENTATION_HORIZONTAL;
    if (name == "vertical")
        return ORIENTATION_VERTICAL;
    return ORIENTATION_UNSET;
}

ComponentPlacement::ComponentPlacement(ShipComponent* component, int32_t x, int32_t y, int32_t orientation,
                                       SpaceshipLayout* layout)
    : component(component), x(x), y(y), orientation(orientation), layout(layout)
{
}

// Members are initialised in the order they are declared, so component takes the raw pointer
// before ownComponent is moved from.
ComponentPlacement::ComponentPlacement(std::shared_ptr<ShipComponent> ownComponent, int32_t x, int32_t y,
                                       int32_t orientation, SpaceshipLayout* layout)
    : component(ownComponent.get()), x(x), y(y), orientation(orientation), layout(layout),
      ownComponent(std::move(ownComponent))
{
}
