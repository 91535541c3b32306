#include "ships/ShipArmor.h"

#include <cmath>

#include "core/Logging.h"
#include "ships/ArmorComponent.h"
#include "ships/ShipComponentInstance.h"
#include "transport/BitStream.h"

ShipArmor::ShipArmor(const Faction*, const SpaceshipLayout*) {}

void ShipArmor::addComponent(ShipComponentInstance* instance)
{
    if (!instance)
        return;
    components.push_back(instance);
    if (const auto* armor = dynamic_cast<const ArmorComponent*>(instance->getComponent()))
        if (std::isfinite(armor->massFactor))
            massFactor += armor->massFactor;
}

float ShipArmor::getAbsorption(int32_t, int32_t) const { return 0.0f; }

void ShipArmor::writeToBitStream(BitStream& stream) const
{
    stream.writeFloat(maximum);
    stream.writeFloat(points);
}

bool ShipArmor::readFromBitStream(BitStream& stream)
{
    float readMaximum = 0.0f;
    float readPoints = 0.0f;
    if (!stream.readFloat(readMaximum) || !stream.readFloat(readPoints)) {
        logNetwork("ShipArmor: stream ended inside the armour");
        return false;
    }
    if (!std::isfinite(readMaximum) || !std::isfinite(readPoints)) {
        logNetwork("ShipArmor: non-finite armour values refused");
        return true;
    }
    maximum = readMaximum;
    points = readPoints;
    return true;
}
