#pragma once
// Fleets of a test match set against each other in one star system, and what is left of them: the helpers
// of the tests that fight out a battle between two factions' initial ships.
#include <cstdint>

#include <OgreVector.h>

#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"

class FleetPlacement {
public:
    // Every unit of the faction into the star system, in a row at x along z, facing the other fleet.
    static void deploy(GameData& match, int32_t faction, int32_t system, float x)
    {
        float z = 0.0f;
        for (const auto& entry : match.getSpaceUnits()) {
            SpaceUnit* unit = entry.second;
            if (unit->factionID != faction)
                continue;
            unit->locationType = LOCATION_STARSYSTEM;
            unit->locationID = system;
            unit->setPosition(Ogre::Vector3(x, 0.0f, z));
            z += 120.0f;
        }
    }

    // The faction's ships in the star system that are not destroyed.
    static int shipsOf(const GameData& match, int32_t faction, int32_t system)
    {
        GameData::UnitMap present;
        match.getSpaceUnitsInStarsystemOfType(present, system, SPACEUNIT_SPACESHIP);
        int count = 0;
        for (const auto& entry : present)
            if (entry.second->factionID == faction && !entry.second->destroyed)
                ++count;
        return count;
    }
};
