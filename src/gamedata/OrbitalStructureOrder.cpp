/*
 * Carries the id of the structure unit along with a planet component order and copies the order's
 * planet and slot onto that unit. The copy is made when the order is written to XML or read from a
 * stream, not when it is loaded from XML.
 */
#include "gamedata/OrbitalStructureOrder.h"

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/GameData.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/SpaceUnitType.h"
#include "transport/BitStream.h"

OrbitalStructureOrder::OrbitalStructureOrder(PlanetComponentDefinition* definition, int32_t planetID,
                                             int32_t planetSlotID, int32_t orbitalStructureID)
    : PlanetComponentOrder(definition, planetID, planetSlotID), orbitalStructureID(orbitalStructureID)
{
}

void OrbitalStructureOrder::exchange(GameData* gameData, TiXmlElement* element, bool writing)
{
    PlanetComponentOrder::exchange(gameData, element, writing);
    xmlExchangeInt(element, "orbitalStructureID", orbitalStructureID, writing, -1);
    if (writing)
        stampStructure(gameData);
}

void OrbitalStructureOrder::writeToBitStream(BitStream& stream) const
{
    PlanetComponentOrder::writeToBitStream(stream);
    stream.writeInt32(orbitalStructureID);
}

bool OrbitalStructureOrder::readFromStream(GameData* gameData, BitStream& stream)
{
    if (!PlanetComponentOrder::readFromStream(gameData, stream))
        return false;
    if (!stream.readInt32(orbitalStructureID)) {
        logNetwork("OrbitalStructureOrder: stream ended before the structure id");
        return false;
    }
    // Comes last because it needs the planet, slot and structure id just read.
    stampStructure(gameData);
    return true;
}

void OrbitalStructureOrder::stampStructure(GameData* gameData) const
{
    SpaceUnit* unit = gameData ? gameData->getSpaceUnit(orbitalStructureID) : nullptr;
    auto* structure = dynamic_cast<OrbitalStructureData*>(unit);
    // An order can arrive before its unit; nothing is stamped then, and the unit looks for the
    // order itself when it is read.
    if (!structure || structure->unitType != SPACEUNIT_STRUCTURE)
        return;
    structure->planetID = planetID;
    structure->planetSlotID = planetSlotID;
}
