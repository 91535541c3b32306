#pragma once
// The order of a ship or deep-space structure built at a shipyard from a layout: it occupies no slot, stands
// in its planet's construction queue only and is owned by its queue element. It names the unit id reserved
// for what it builds and keeps its own copy of the layout, which owns the construction definition the order
// builds: a faction may delete its layout while a ship of it is still queued.
#include <cstdint>
#include <memory>

#include "gamedata/PlanetComponentOrder.h"

class SpaceshipLayout;

class LayoutConstructionOrder : public PlanetComponentOrder {
public:
    LayoutConstructionOrder();
    // The component order of the definition, a copy of the layout (the given one, else the definition's),
    // whose own definition the order then builds, and the definition's production cost once more: outside
    // the editor the build costs twice its production cost.
    LayoutConstructionOrder(int32_t planetID, PlanetComponentDefinition* definition, int32_t planetSlotID,
                            int32_t unitID, const SpaceshipLayout* layout);
    ~LayoutConstructionOrder() override;

    // Whether an order for the definition is a layout build (a ship or a structure from a shipyard), and the
    // production work such a build takes: the definition's production cost, twice outside the editor, as the
    // constructor sets it.
    static bool buildsLayout(const PlanetComponentDefinition& definition);
    static float productionWork(const PlanetComponentDefinition& definition);

    // The component order's form, then "spaceshipOrbitalStructureID" (default 0).
    void exchange(GameData* gameData, TiXmlElement* element, bool writing) override;
    // The component order's form, the unit id, then the layout's own form.
    void writeToBitStream(BitStream& stream) const override;
    // Forgets the definition held, reads the form, and builds a new definition from the layout read, which
    // becomes this order's layout copy.
    bool readFromStream(GameData* gameData, BitStream& stream) override;

    // The copy when there is one, else the layout of the definition; null for neither (an empty order).
    SpaceshipLayout* getLayout() const;

    int32_t spaceshipOrbitalStructureID = -1;
    std::unique_ptr<SpaceshipLayout> layoutCopy;
};
