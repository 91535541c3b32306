/*
 * Binds a production order to registry definitions. In memory the links are plain pointers, while
 * the base class stores them as ids, so the overrides here translate pointer to id for writing and
 * id to pointer for reading. An order without a definition is a valid state, and every getter
 * answers for it.
 */
#include "gamedata/PlanetComponentOrder.h"

#include "core/ResourceMananger.h"
#include "core/StartupOptions.h"
#include "core/XmlExchange.h"
#include "gamedata/PlanetComponentDefinition.h"

namespace {
PlanetComponentDefinition* findDefinition(const std::string& id)
{
    // An empty id is the written form of a missing link, so it returns before the registry can log
    // a miss.
    if (id.empty())
        return nullptr;
    return ResourceMananger::getSingleton()->getResource<PlanetComponentDefinition>("PlanetComponents", id);
}
} // namespace

PlanetComponentOrder::PlanetComponentOrder(PlanetComponentDefinition* definition, int32_t planetID,
                                           int32_t planetSlotID)
    : ProductionOrder(planetID, planetSlotID), component(definition)
{
    // A null definition simply leaves the order without cost.
    if (definition && !StartupOptions::getSingleton()->editor)
        setCost(PRODUCTION_POINTS, definition->getCost(PRODUCTION_POINTS));
}

int32_t PlanetComponentOrder::getComponentType() const { return component ? component->componentType : -1; }

int32_t PlanetComponentOrder::getSpecialComponentType() const
{
    return component ? component->specialComponentType : -1;
}

bool PlanetComponentOrder::hasDefinition() const { return component != nullptr; }

void PlanetComponentOrder::writeComponentTypeNames(TiXmlElement* element) const
{
    // Without a definition the type is -1, which is written as "unknown".
    std::string componentType = structureTypeToString(getComponentType());
    std::string specialType = structureTypeToString(getSpecialComponentType());
    xmlExchangeString(element, "componentType", componentType, true, "");
    xmlExchangeString(element, "specialComponentType", specialType, true, "");
}

std::string PlanetComponentOrder::getComponentID() const { return component ? component->id : std::string(); }

std::string PlanetComponentOrder::getLastComponentID() const
{
    return lastComponent ? lastComponent->id : std::string();
}

void PlanetComponentOrder::setComponentIDs(GameData*, const std::string& componentID,
                                           const std::string& lastComponentID)
{
    // Both links are replaced, so an empty or unknown id also clears an earlier link.
    component = findDefinition(componentID);
    lastComponent = findDefinition(lastComponentID);
}
