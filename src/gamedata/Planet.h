#pragma once
// The space unit of one world: solid or gas, its model, surface tiles, economic state (dynamics), building
// slots, construction queue and characteristics, with its XML and stream forms and the queries the economy,
// the construction manager, the AI and the screens ask of it. Held by its star system and registered by id in
// the game data, which owns it; the planet owns its model, surface set, dynamics and slot records.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <OgreColourValue.h>

#include "gamedata/ConstructionQueue.h"
#include "gamedata/PlanetSlotOwner.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SurfaceSet.h"

class Faction;
class PlanetAppearance;
class PlanetBuildingEvent;
class PlanetComponentDefinition;
class PlanetDynamics;
class PlanetModel;
class Starsystem;

class Planet : public SpaceUnit, public PlanetSlotOwner {
public:
    // Ordered by slot id, so every copy of a planet lists its slots alike.
    using SlotMap = std::map<int32_t, PlanetBuildingEvent*>;

    // Counts beyond these come only from broken files or hostile streams.
    static constexpr int32_t MAX_SLOTS = 256;
    static constexpr int32_t MAX_CHARACTERISTICS = 16;

    // Before reading: no model, surface set or dynamics until a reader creates them.
    Planet();
    // Generation: takes the model; draws the surfaces and tint and, for solid planets, the slots.
    Planet(const Ogre::Vector3& position, int32_t id, int32_t consistency, PlanetModel* model, uint8_t atmosphere1,
           uint8_t atmosphere2, const std::wstring& name, const Starsystem* starsystem);
    ~Planet() override;
    Planet(const Planet&) = delete;
    Planet& operator=(const Planet&) = delete;

    float getSightRadius() const override;
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    void writeToBitStream(BitStream& stream) const override;
    // False (logged) on a short stream or a refused count; the owner of the payload then drops the copy.
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;
    Sphere getBoundingSphere() const override;

    // A planet's slots have no client-side construction list here: nothing to drop.
    void removeClientConstructionElement(int32_t constructionQueueId) override;

    // Slots.
    void generateSlots(const PlanetModel* model, bool home);
    PlanetBuildingEvent* getSlot(int32_t slotId) const;
    const SlotMap& getSlots() const { return slots; }
    bool hasFreeSlot() const;
    bool hasXenoRuin() const;
    int32_t nextSlotId() const;
    void addSurfaceSlot();
    void addOrbitSlot();
    void removeOrbitSlot();
    void removeSurfaceSlot();
    void clearComponents();
    PlanetBuildingEvent* findFreeSlot(int32_t type) const;
    PlanetBuildingEvent* findFreeSlotPreferring(int32_t type) const;
    std::vector<PlanetBuildingEvent*> collectFreeSlots() const;
    // Null without a draw when no slot but orbit slots is free.
    PlanetBuildingEvent* randomFreeSlot() const;

    void addCharacteristic(int32_t value);
    void removeCharacteristic(int32_t value);

    bool hasPlanetaryShield() const;
    // The owner's race colour of a shielded planet, looked up in the given (the client's) game data.
    Ogre::ColourValue getShieldColour(const GameData* gameData) const;
    float getSuitability(int race) const;
    bool isMainPlanet() const;
    bool isFreeForColony(const PlanetComponentDefinition* component) const;
    float getSystemResearchBonus() const;
    SpaceUnitVisualView* getVisibleVisual() const;
    // Editor: fills a fraction of the slots with finished components of the faction's technology tree.
    void fillWithComponents(const Faction* faction, int32_t focus, float fraction, int32_t lowestLevel,
                            int32_t highestLevel);

    PlanetModel* getModel() const { return model.get(); }
    // Takes ownership, deleting the model held before.
    void setModel(PlanetModel* value);
    PlanetDynamics* getDynamics() const { return dynamics.get(); }
    SurfaceSet* getSurfaceSet() const { return surfaceSet.get(); }
    ConstructionQueue& getConstructionQueue() { return constructionQueue; }
    const ConstructionQueue& getConstructionQueue() const { return constructionQueue; }

    uint8_t atmosphere1 = 0;
    uint8_t atmosphere2 = 0;
    bool terraformingActive = false;
    bool invasionInProgress = false;
    int32_t guildType = 0;
    int32_t pollutionCleaningValue = 0;
    int32_t consistency = -1;
    std::set<int32_t> characteristics;

private:
    void drawSurfaces();
    void tintModel();
    // Takes ownership; a record under the same id is deleted.
    void storeSlot(PlanetBuildingEvent* slot);
    void deleteSlots();
    void ensureReadParts();
    void ensureModel();
    void exchangeSurfaceSet(TiXmlElement* element, bool write);
    void exchangeSlots(GameData* gameData, TiXmlElement* element, bool write);
    void exchangeCharacteristics(TiXmlElement* element, bool write);
    bool readModel(BitStream& stream);
    bool readSlots(GameData* gameData, BitStream& stream);
    bool readCharacteristics(BitStream& stream);
    bool placeComponent(const Faction* faction, int32_t category, PlanetBuildingEvent* slot, int32_t lowestLevel,
                        int32_t highestLevel);

    std::unique_ptr<PlanetModel> model;
    std::unique_ptr<SurfaceSet> surfaceSet;
    std::unique_ptr<PlanetDynamics> dynamics;
    SlotMap slots;
    ConstructionQueue constructionQueue;
};
