#include "ships/ShipShield.h"

#include "ships/ShieldComponent.h"
#include "ships/ShipComponentInstance.h"

void ShipShield::addGenerator(ShipComponentInstance* generator)
{
    if (generator)
        generators.push_back(generator);
}

void ShipShield::update(float) {}

void ShipShield::reset()
{
    capacity = 0.0f;
    for (const ShipComponentInstance* generator : generators)
        if (const auto* shield = dynamic_cast<const ShieldComponent*>(generator->getComponent()))
            capacity += static_cast<float>(shield->energy);
    energy = capacity;
}

float ShipShield::getRatio() const { return capacity > 0.0f ? energy / capacity : 0.0f; }
