#pragma once
// The two factories that recreate the order a planet slot holds from its savegame element or its stream
// form, choosing the order's class by the component type the form carries. Stateless; the caller owns the
// order made.
#include <cstdint>

class BitStream;
class GameData;
class PlanetComponentOrder;
class TiXmlElement;

// An orbital-structure order when "componentType" names orbital_structure, else a component order; then the
// order reads the element. Never null.
PlanetComponentOrder* createComponentOrderFromXml(GameData* gameData, TiXmlElement* element);
// Looks at the two type integers, puts the read position back, and lets the order of type 3 (orbital
// structure) or any other read the whole form. Null (read position restored) when the form does not read.
PlanetComponentOrder* createComponentOrderFromStream(GameData* gameData, BitStream& stream);
