#include "ships/ShipComponent.h"

ShipComponent::ShipComponent(const std::string& name, int type)
    : ComponentDefinition(name, KIND_SHIP_COMPONENT), name(name), type(type)
{
}

float ShipComponent::getBattleStrength() const
{
    return 0.0f;
}
