/*
 * Builds, stores and transmits a construction order that carries its own layout. Two members have
 * to agree: layoutCopy holds the copied layout, and component points at the hull data inside that
 * copy, so whoever replaces the copy must point component at the new one. The constructor and
 * readFromStream both do this in that order. The XML form written here adds only the unit id,
 * while the network form carries the whole layout.
 */
#include "gamedata/LayoutConstructionOrder.h"

#include "core/Logging.h"
#include "core/StartupOptions.h"
#include "core/XmlExchange.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "ships/SpaceshipLayout.h"
#include "transport/BitStream.h"

LayoutConstructionOrder::LayoutConstructionOrder() = default;

LayoutConstructionOrder::LayoutConstructionOrder(int32_t planetID, PlanetComponentDefinition* definition,
                                                 int32_t planetSlotID, int32_t unitID,
                                                 const SpaceshipLayout* layout)
    : PlanetComponentOrder(definition, planetID, planetSlotID), spaceshipOrbitalStructureID(unitID)
{
    // An explicitly given layout wins; the definition's layout is only the fallback, and with
    // neither the order stays without a copy.
    if (!layout && definition)
        layout = definition->layout;
    if (layout) {
        layoutCopy = std::make_unique<SpaceshipLayout>(*layout);
        component = SpaceshipLayout::getHullData(layoutCopy.get());
    }
    // The cost comes from the definition passed in, not from component, which by now may point at
    // the copy's own definition.
    if (definition)
        setCost(PRODUCTION_POINTS, definition->getCost(PRODUCTION_POINTS));
}

LayoutConstructionOrder::~LayoutConstructionOrder() = default;

bool LayoutConstructionOrder::buildsLayout(const PlanetComponentDefinition& definition)
{
    return definition.category == COMPONENT_CLASS_SPACESHIP || definition.category == COMPONENT_CLASS_SPACESTRUCTURES;
}

float LayoutConstructionOrder::productionWork(const PlanetComponentDefinition& definition)
{
    const float once = definition.getCost(PRODUCTION_POINTS);
    // With a production cost of 300 this gives 300 in the editor and 600 outside it.
    return StartupOptions::getSingleton()->editor ? once : 2.0f * once;
}

SpaceshipLayout* LayoutConstructionOrder::getLayout() const
{
    if (layoutCopy)
        return layoutCopy.get();
    return component ? component->layout : nullptr;
}

void LayoutConstructionOrder::exchange(GameData* gameData, TiXmlElement* element, bool writing)
{
    PlanetComponentOrder::exchange(gameData, element, writing);
    xmlExchangeInt(element, "spaceshipOrbitalStructureID", spaceshipOrbitalStructureID, writing, 0);
}

void LayoutConstructionOrder::writeToBitStream(BitStream& stream) const
{
    PlanetComponentOrder::writeToBitStream(stream);
    stream.writeInt32(spaceshipOrbitalStructureID);
    // The reader expects a layout at this position, so an order without one sends a default-built
    // layout instead of leaving the bytes out.
    if (const SpaceshipLayout* layout = getLayout())
        layout->writeToBitStream(stream);
    else
        SpaceshipLayout().writeToBitStream(stream);
}

bool LayoutConstructionOrder::readFromStream(GameData* gameData, BitStream& stream)
{
    // The definition held belongs to a layout (a faction's, or this order's copy): it is forgotten, never
    // deleted here.
    component = nullptr;
    if (!PlanetComponentOrder::readFromStream(gameData, stream))
        return false;
    if (!stream.readInt32(spaceshipOrbitalStructureID)) {
        logNetwork("LayoutConstructionOrder: stream ended before the unit id");
        return false;
    }
    // Held in a local until it is known to exist, so a failed read leaves the previous layout copy
    // in place.
    std::unique_ptr<SpaceshipLayout> read(SpaceshipLayout::SpaceshipLayoutFromStream(stream));
    if (!read)
        return false;
    // The move destroys the previous copy together with the definition it owned, hence component
    // is set again straight afterwards.
    layoutCopy = std::move(read);
    component = SpaceshipLayout::getHullData(layoutCopy.get());
    return true;
}
