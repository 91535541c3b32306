#pragma once
// What a rocket is launched with: the weapon that fired it (with its velocity, range and rocket template),
// the shooter and the target, a value passed on, and the launch pose. Built by the battle physics and by the
// client from a launch message; a plain value record, nothing in it is owned.
#include <cstdint>

#include <OgreVector.h>

class ComponentDefinition;

struct RocketLaunchData {
    const ComponentDefinition* weapon = nullptr;
    float weaponVelocity = 0.0f;
    float weaponRange = 0.0f;
    // Of "RocketTemplates"; opaque here.
    const void* rocketTemplate = nullptr;
    int32_t shooterID = -1;
    int32_t targetID = -1;
    int32_t launchValue = 0;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 face = Ogre::Vector3::UNIT_Z;
    Ogre::Vector3 up = Ogre::Vector3::UNIT_Y;
};
