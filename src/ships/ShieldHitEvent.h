#pragma once
// One hit on a ship's shield as a battle event reports it: the hit unit, where (in the ship node's space)
// and facing where the shield was struck, and the kind of flash to show. The hit effect that shows it keeps
// its own copy.
#include <cstdint>

#include <OgreVector.h>

class ShieldHitEvent {
public:
    static constexpr int32_t KIND_SHIELD_EFFECT_ONE = 0;
    static constexpr int32_t KIND_SECOND = 1;

    int32_t unitId = -1;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 normal = Ogre::Vector3::UNIT_Y;
    int32_t kind = KIND_SHIELD_EFFECT_ONE;
};
