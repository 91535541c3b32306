#pragma once
// One piece of wreckage a destroyed spaceship leaves (unit kind 8): it drifts away from the ship, turning,
// and a part of type 1 burns out soon after. Owned by the game data that holds it; the hull facts belong to
// the hull directory.
#include <cstdint>

#include "gamedata/SpaceUnit.h"

class Spaceship;
struct HullFacts;
struct HullWreckPart;

class ShipWreck : public SpaceUnit {
public:
    // Before reading: no hull, part 0, no part.
    ShipWreck();
    // The wreck of part i of the ship's hull: placed at the part, moving off from it, with a drawn duration.
    ShipWreck(const Spaceship& ship, const HullFacts* hull, int32_t wreckPartID);

    std::wstring getDisplayName() const override;
    // Wrecks stand still in the editor.
    void update(float dt) override;
    // The unit's form, then "wreckPartID" and "hull" (the hull's id).
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    // The unit's form, the part id, the three durations and the hull's id.
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;

    // The hull's part at wreckPartID when the hull is known and 0 <= wreckPartID < its part count; else as
    // it was.
    void resolvePart();
    // The model of the part, or null.
    const void* getPartModel() const;

    const HullFacts* hull = nullptr;
    int32_t wreckPartID = 0;
    const HullWreckPart* wreckPart = nullptr;

private:
    void setHullById(const std::string& hullId);
};
