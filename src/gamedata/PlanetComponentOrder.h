#pragma once
// The order of one planet component definition on one planet slot: what is being built there and, once
// finished, the component itself, with the definition it builds and the one it replaces. Owned by the slot
// it occupies. The orbital-structure and layout-construction orders derive from it.
#include <cstdint>
#include <string>

#include "gamedata/ProductionOrder.h"

class PlanetComponentDefinition;

class PlanetComponentOrder : public ProductionOrder {
public:
    // An empty order for reading.
    PlanetComponentOrder() = default;
    // Outside the editor the order starts with the definition's production cost to be spent; in the
    // editor it has no cost and counts as complete.
    PlanetComponentOrder(PlanetComponentDefinition* definition, int32_t planetID, int32_t planetSlotID);

    int32_t getComponentType() const override;
    int32_t getSpecialComponentType() const override;
    bool hasDefinition() const override;

    // Not owned: definitions belong to the registry.
    PlanetComponentDefinition* component = nullptr;
    PlanetComponentDefinition* lastComponent = nullptr;

protected:
    // "componentType" and "specialComponentType" by name, for the reader to choose the order's class.
    void writeComponentTypeNames(TiXmlElement* element) const override;
    std::string getComponentID() const override;
    std::string getLastComponentID() const override;
    // Non-empty ids are looked up under "PlanetComponents"; a miss is logged there and leaves the link empty.
    void setComponentIDs(GameData* gameData, const std::string& componentID,
                         const std::string& lastComponentID) override;
};
