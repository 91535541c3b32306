#pragma once
// The kinds of space unit and the kinds of place a unit can be, with their names in files, and the XML
// helpers that exchange them as names. Stateless.
#include <string>

class TiXmlElement;

enum SpaceUnitType {
    SPACEUNIT_UNIT = 0,
    SPACEUNIT_MOVABLE = 1,
    SPACEUNIT_SPACESHIP = 2,
    SPACEUNIT_PLANET = 3,
    SPACEUNIT_STRUCTURE = 4,
    SPACEUNIT_STARGATE = 5,
    SPACEUNIT_STARSYSTEM = 6,
    SPACEUNIT_ROCKET = 7,
    SPACEUNIT_SHIPWRECK = 8,
    SPACEUNIT_CAMERA_DUMMY = 9,
    SPACEUNIT_ASTEROID = 10,
    SPACEUNIT_ASTEROID_FIELD = 11,
    SPACEUNIT_DEEPSPACESTRUCTURE = 12,
    SPACEUNIT_NEBULAR = 13
};

enum LocationType {
    LOCATION_STARSYSTEM = 0,
    LOCATION_STARLANE = 1,
    LOCATION_WORMHOLE = 2,
    LOCATION_SPACEDOCK = 3,
    LOCATION_GALAXYMAP = 4,
    LOCATION_SHIPDESIGNER = 5,
    LOCATION_SHIPYARD = 6
};

// Kinds 0 and 1 have no name: they write "unknown" and read back as -1.
std::string spaceUnitTypeToString(int type);
int spaceUnitTypeFromString(const std::string& name);
std::string locationTypeToString(int type);
int locationTypeFromString(const std::string& name);

// The child "unitType" by name; a missing or empty one reads the default.
void exchangeSpaceUnitType(TiXmlElement* element, int& value, bool write, int defaultValue);
// The child "locationType" by name; a missing or empty one keeps the value.
void exchangeLocationType(TiXmlElement* element, int& value, bool write);
