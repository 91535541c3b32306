/*
 * Recreates the order a planet slot holds from its savegame element or from a stream. Both paths
 * first read just enough to learn the component type, let one helper make an empty order of the
 * matching class, and then have that order read the complete form itself. The order stays in a
 * unique_ptr until it is handed out, so a failed read frees it.
 */
#include "gamedata/ComponentOrderFactory.h"

#include <memory>

#include "core/Logging.h"
#include "core/XmlExchange.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "transport/BitStream.h"

namespace {
// Every type other than orbital structure, the -1 of an unset type included, gets the plain
// component order.
std::unique_ptr<PlanetComponentOrder> orderOfType(int32_t componentType)
{
    if (componentType == STRUCTURE_ORBITAL_STRUCTURE)
        return std::make_unique<OrbitalStructureOrder>();
    return std::make_unique<PlanetComponentOrder>();
}
} // namespace

PlanetComponentOrder* createComponentOrderFromXml(GameData* gameData, TiXmlElement* element)
{
    std::string componentType;
    std::string specialType;
    xmlExchangeString(element, "componentType", componentType, false, "");
    xmlExchangeString(element, "specialComponentType", specialType, false, "");
    std::unique_ptr<PlanetComponentOrder> order = orderOfType(structureTypeFromString(componentType));
    order->exchange(gameData, element, false);
    return order.release();
}

PlanetComponentOrder* createComponentOrderFromStream(GameData* gameData, BitStream& stream)
{
    const size_t start = stream.getReadOffset();
    int32_t componentType = -1;
    int32_t specialType = -1;
    if (!stream.readInt32(componentType) || !stream.readInt32(specialType)) {
        logNetwork("ComponentOrderFactory: stream ended before the component types");
        stream.setReadOffset(start);
        return nullptr;
    }
    // The order's own read expects the two type integers again, so the peek must be undone before
    // it starts.
    stream.setReadOffset(start);
    std::unique_ptr<PlanetComponentOrder> order = orderOfType(componentType);
    if (!order->readFromStream(gameData, stream)) {
        stream.setReadOffset(start);
        return nullptr;
    }
    return order.release();
}
