/*
 * Works out what one mounted shield generator contributes at the moment, from the shared
 * definition behind its placement and from its own hit points. Energy and reload rate pass through
 * condition() and scaled(), so damage lowers both, while strength and reload delay come straight
 * from the definition. A getter that finds no shield definition returns 0.
 */
#include "ships/ShieldComponentInstance.h"

#include <algorithm>
#include <cmath>

#include "ships/ShieldComponent.h"

namespace {

// Truncates towards 0: a condition of 0.75 turns an energy of 2000 into 1500, and 0.99 turns a
// reload rate of 20 into 19.
int32_t scaled(float condition, int32_t value)
{
    const double product = static_cast<double>(condition) * static_cast<double>(value);
    return static_cast<int32_t>(product); // |product| <= |value|: always in range
}

} // namespace

ShieldComponentInstance::ShieldComponentInstance(int32_t& counter, const ComponentPlacement* placement)
    : ShipComponentInstance(Ogre::Vector3::ZERO, counter, placement, nullptr)
{
}

ShieldComponentInstance::ShieldComponentInstance(const ShieldComponentInstance& source, SpaceUnit* owner)
    : ShipComponentInstance(source, owner)
{
}

// The copy carries the hit points but not the maximum, so its energy and reload rate are 0 until
// maxHitpoints is set.
ShipComponentInstance* ShieldComponentInstance::clone(SpaceUnit* newOwner) const
{
    return new ShieldComponentInstance(*this, newOwner);
}

const ShieldComponent* ShieldComponentInstance::definition() const
{
    // Null without a placement or when the component is of another kind.
    return dynamic_cast<const ShieldComponent*>(getComponent());
}

float ShieldComponentInstance::condition() const
{
    if (maxHitpoints <= 0)
        return 0.0f;
    const float ratio = static_cast<float>(hitpoints) / static_cast<float>(maxHitpoints);
    return std::min(1.0f, std::max(0.0f, ratio));
}

int32_t ShieldComponentInstance::getEnergy() const
{
    const ShieldComponent* shield = definition();
    return shield ? scaled(condition(), shield->energy) : 0;
}

int32_t ShieldComponentInstance::getStrength() const
{
    const ShieldComponent* shield = definition();
    return shield ? shield->strength : 0;
}

int32_t ShieldComponentInstance::getReloadRate() const
{
    const ShieldComponent* shield = definition();
    return shield ? scaled(condition(), shield->reloadRate) : 0;
}

float ShieldComponentInstance::getReloadDelay() const
{
    const ShieldComponent* shield = definition();
    return shield && std::isfinite(shield->reloadDelay) ? shield->reloadDelay : 0.0f;
}

float ShieldComponentInstance::getResistance(int32_t) const { return 0.0f; }
