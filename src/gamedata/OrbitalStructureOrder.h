#pragma once
// The order of an orbital structure on an orbit slot: a planet component order that also names the structure
// unit standing in space for it while it is built and after. Owned by the slot it occupies; the unit belongs
// to the game data.
#include <cstdint>

#include "gamedata/PlanetComponentOrder.h"

class OrbitalStructureOrder : public PlanetComponentOrder {
public:
    OrbitalStructureOrder() = default;
    OrbitalStructureOrder(PlanetComponentDefinition* definition, int32_t planetID, int32_t planetSlotID,
                          int32_t orbitalStructureID);

    // The component order's form, then "orbitalStructureID" (default -1); writing also points the structure
    // unit at this order's planet and slot.
    void exchange(GameData* gameData, TiXmlElement* element, bool writing) override;
    void writeToBitStream(BitStream& stream) const override;
    // After reading, the structure unit (when the game data holds it) takes this order's planet and slot.
    bool readFromStream(GameData* gameData, BitStream& stream) override;

    int32_t orbitalStructureID = -1;

private:
    void stampStructure(GameData* gameData) const;
};
