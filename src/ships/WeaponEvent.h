#pragma once
// What a weapon reports when it fires, stops or starts charging: the weapon's component, the firing unit,
// the weapon's index and the fields of its weapon type. A plain value handed to weapon-event listeners;
// it refers to, never owns, the component, units and instance.
#include <cstdint>

#include <OgreVector.h>

class ShipComponent;
class ShipComponentInstance;
class SpaceUnit;

struct WeaponEvent {
    const ShipComponent* component = nullptr;
    SpaceUnit* ship = nullptr;
    int32_t weaponIndex = -1;
    // Bullets: muzzle position in world space and direction after spread.
    Ogre::Vector3 start = Ogre::Vector3::ZERO;
    Ogre::Vector3 direction = Ogre::Vector3::UNIT_Z;
    // Beams: the firing instance, the target (-1 none) and the beam (-1 while firing).
    ShipComponentInstance* weaponInstance = nullptr;
    int32_t targetId = -1;
    int32_t beamId = -1;
    // Rockets: the target unit, start position, facing and up axis.
    SpaceUnit* target = nullptr;
    Ogre::Vector3 rocketStart = Ogre::Vector3::ZERO;
    Ogre::Vector3 rocketFacing = Ogre::Vector3::UNIT_Z;
    Ogre::Vector3 rocketUp = Ogre::Vector3::UNIT_Y;
};
