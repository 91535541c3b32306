#include "ships/ShipComponent.h"

ShipComponent::ShipComponent(const std::string& name, int type) : name(name), type(type) {}

float ShipComponent::getBattleStrength() const
{
    return 0.0f;
}
