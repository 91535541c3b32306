#pragma once
// Turns "spaceUnit" elements into units of the right kind and reads or writes a table of units as a run of
// them: the units that are not part of the galaxy's own structure (spaceships, orbital structures, wrecks,
// deep-space structures, nebulae). Stateless; the caller owns the units it gets.
#include <cstdint>
#include <map>

class GameData;
class SpaceUnit;
class TiXmlElement;

// An empty unit, ready to be read, of a kind the savegame and the stream carry as units (spaceship, orbital
// structure, wreck, deep-space structure, nebula); null for any other kind.
SpaceUnit* createEmptySpaceUnit(GameData* gameData, int32_t kind);

// The unit named by the element's "unitType", read from the element; null for any other kind. A faction id
// other than -1 owns the unit unless the element names its own "factionID".
SpaceUnit* createSpaceUnitFromXml(GameData* gameData, TiXmlElement* element, int32_t factionID);

// Writing: one "spaceUnit" child per unit in ascending id. Reading: every "spaceUnit" child the factory makes
// is added to the table, which is not emptied first. A repeated id keeps the later unit of this read; a unit
// that was in the table before the read stays and the new one is deleted (both logged).
void exchangeSpaceUnitElement(GameData* gameData, TiXmlElement* parent, std::map<int32_t, SpaceUnit*>& table,
                              bool write);
