/*
 * Keeps the state of one mounted component: its number, its place in the unit's frame and its hit
 * points. Damage and repair change only the hit points, and the world position and direction are
 * derived from the owner on each call. update and onRoundEnd do nothing here and are hooks for
 * derived kinds.
 */
#include "ships/ShipComponentInstance.h"

#include <algorithm>

#include "gamedata/SpaceUnit.h"
#include "ships/ComponentPlacement.h"

ShipComponentInstance::ShipComponentInstance(const Ogre::Vector3& position, int32_t& counter,
                                             const ComponentPlacement* placement, SpaceUnit* owner)
    : instanceNumber(++counter), placement(placement), basePosition(position), position(position), owner(owner)
{
}

// The instance number is kept, so a copied unit's components answer to the same numbers; no
// counter is raised.
ShipComponentInstance::ShipComponentInstance(const ShipComponentInstance& source, SpaceUnit* owner)
    : WeaponEventSource(), instanceNumber(source.instanceNumber), placement(source.placement),
      basePosition(source.basePosition), position(source.position), hitpoints(source.hitpoints), owner(owner)
{
}

ShipComponentInstance* ShipComponentInstance::clone(SpaceUnit* newOwner) const
{
    return new ShipComponentInstance(*this, newOwner);
}

int32_t ShipComponentInstance::applyDamage(int32_t amount)
{
    // 64 bits keep the subtraction from overflowing. 30 hit points and an amount of 50 leave 0,
    // yet 50 is returned, not the 30 lost.
    const int64_t left = static_cast<int64_t>(hitpoints) - amount;
    hitpoints = left < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX));
    return amount;
}

int32_t ShipComponentInstance::repair()
{
    const int32_t before = hitpoints;
    // Needs maxHitpoints to be set: on a fresh copy it is 0, and repair would empty the component.
    hitpoints = maxHitpoints;
    return maxHitpoints - before;
}

void ShipComponentInstance::update(float, GameData*, const std::vector<SpaceUnit*>&) {}

void ShipComponentInstance::onRoundEnd() {}

ShipComponent* ShipComponentInstance::getComponent() const { return placement ? placement->component : nullptr; }

Ogre::Vector3 ShipComponentInstance::getWorldPosition() const
{
    if (!owner)
        return position;
    // The offset is turned before the owner's position is added, since it is given in the unit's
    // own frame.
    return owner->position + owner->getOrientation() * position;
}

Ogre::Vector3 ShipComponentInstance::getWorldDirection() const
{
    return owner ? owner->getOrientation() * Ogre::Vector3::UNIT_X : Ogre::Vector3::UNIT_X;
}
