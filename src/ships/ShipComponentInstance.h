#pragma once
// One component mounted on one ship or structure: the placement of the unit's layout it comes from, where
// it sits in the unit's frame, and its own hit points. Made from the layout, kept by the unit in a map by
// instance number and owned by it; the placement belongs to the unit's layout, the owner to the game data.
#include <cstdint>
#include <vector>

#include <OgreVector.h>

#include "ships/WeaponEventSource.h"

class ComponentPlacement;
class GameData;
class ShipComponent;
class SpaceUnit;

class ShipComponentInstance : public WeaponEventSource {
public:
    // counter is the unit's running number, raised first: instanceNumber is its new value.
    ShipComponentInstance(const Ogre::Vector3& position, int32_t& counter, const ComponentPlacement* placement,
                          SpaceUnit* owner);
    // Number, placement, positions and hit points; not maxHitpoints (the new owner sets it) nor listeners.
    ShipComponentInstance(const ShipComponentInstance& source, SpaceUnit* owner);
    ~ShipComponentInstance() override = default;
    ShipComponentInstance& operator=(const ShipComponentInstance&) = delete;

    virtual ShipComponentInstance* clone(SpaceUnit* newOwner) const;
    // Hit points fall by the amount, never below 0; returns the amount given.
    virtual int32_t applyDamage(int32_t amount);
    // Back to maxHitpoints; returns the points restored.
    virtual int32_t repair();
    virtual void update(float dt, GameData* gameData, const std::vector<SpaceUnit*>& candidates);
    virtual void onRoundEnd();

    ShipComponent* getComponent() const;
    // Owner's position + owner's orientation x position; the position itself without an owner.
    virtual Ogre::Vector3 getWorldPosition() const;
    // The owner's facing for a component without a turret of its own.
    virtual Ogre::Vector3 getWorldDirection() const;

    int32_t instanceNumber;
    const ComponentPlacement* placement;
    Ogre::Vector3 basePosition;
    Ogre::Vector3 position;
    int32_t maxHitpoints = 0;
    int32_t hitpoints = 0;
    bool unpowered = false;
    SpaceUnit* owner;
};
