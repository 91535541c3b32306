#pragma once
// A station built from a layout in open space (unit kind 12): a spaceship with a build progress that grows by
// a quarter each round and completes in four. Owned by the game data that holds it.
#include <cstdint>

#include "ships/Spaceship.h"

class DeepSpaceStructure : public Spaceship {
public:
    // Before reading: kind 12, progress 0.
    DeepSpaceStructure();
    // A structure of the layout (copied) at the position in a star system, kind 12.
    DeepSpaceStructure(int32_t id, int32_t factionID, int32_t locationID, const Ogre::Vector3& position,
                       const SpaceshipLayout* layout, float progress);

    // The name, or the name of the layout's hull.
    std::wstring getDisplayName() const override;
    float getCompletion() const override { return progress; }
    // Only a complete structure goes into service.
    void activate() override;
    // The ship's form, then "progress" (default 0); reading sets the kind to 12.
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;

    // Below 1: adds 0.25 and says whether that completed it; at 1 or more: false, unchanged.
    bool advanceProgress();

    float progress = 0.0f;
};
