#pragma once
// The unit of an orbital structure (unit kind 4): a spaceship in the planet's star system that stands for the
// structure of one orbit slot, remembering its planet and slot; also the placeholder shown at a shipyard's
// dock while a ship or deep-space structure is built there. Owned by the game data that holds it; the order
// it belongs to is owned by its slot (a placeholder's by the queue entry).
#include <cstdint>
#include <string>

#include "ships/Spaceship.h"

class OrbitalStructureOrder;
class PlanetBuildingEvent;
class Planet;
class ProductionOrder;

class OrbitalStructureData : public Spaceship {
public:
    // Before reading: kind 4, ids -1.
    explicit OrbitalStructureData(GameData* gameData);
    // A copy of the ship as the structure of the order (its planet and slot), kind 4.
    OrbitalStructureData(const ProductionOrder& order, GameData* gameData, const Spaceship& ship);

    // The build progress: of its own order, or (a placeholder) of the queue entry that builds under its id;
    // 1 without either.
    float getCompletion() const override;
    // A hit that destroys the structure frees its slot.
    int32_t applyHit(const ShipComponent* component, const Ogre::Vector3& localHit,
                     const Ogre::Vector3& localDirection, SpaceUnit* shooter, bool authoritative, BitStream& stream,
                     BattleHitRecord* logRecord) override;
    void activate() override;
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;
    // Radius 10 around the unit for a repair dock, else 5.
    Sphere getBoundingSphere() const override;
    // A structure still under construction does not act.
    bool commandStep(float dt) override;

    // The orbital-structure order of its slot, else the one that names it anywhere in the galaxy; null when
    // none (logged when its planet or slot is missing).
    OrbitalStructureOrder* findComponentInstance() const;
    // Deletes the slot's order and leaves the slot free, not finished and without queue link.
    static void releaseOrder(PlanetBuildingEvent& slot);

    int32_t planetID = -1;
    int32_t planetSlotID = -1;
    GameData* gameData = nullptr;

private:
    Planet* findPlanet(int32_t id) const;
    OrbitalStructureOrder* findOrderOfStructure() const;
    std::string describe() const;
    void freeOwnSlot();
};
