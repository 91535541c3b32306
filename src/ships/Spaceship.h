#pragma once
// The spaceship unit, reduced to what the game data's own kinds and the construction manager need until the
// ship rules land: a unit built from a layout (kept as its own copy) with its hull's facts, a list of mounted
// component names, the deep-space structure it may carry, a plain hit that can destroy it, its wrecks and its
// XML and stream forms. Owned by the game data that holds it; the ship owns its layout copies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"

class SpaceshipLayout;
struct HullFacts;

class Spaceship : public SpaceUnit {
public:
    // The name of the component that carries a deep-space structure.
    static const char* const DEEP_SPACE_STRUCTURE_COMPONENT;
    // More mounted components than this come only from a broken file or a hostile stream.
    static constexpr int32_t MAX_COMPONENTS = 64;

    // Before reading: no layout. Kind 2, or 12 for a deep-space structure, 4 for a structure.
    explicit Spaceship(int32_t unitType = SPACEUNIT_SPACESHIP);
    // A ship of the layout (copied; none for null) in a star system, with its hull's hit points.
    Spaceship(int32_t id, int32_t unitType, int32_t factionID, int32_t locationID, const Ogre::Vector3& position,
              const SpaceshipLayout* layout);
    Spaceship(const Spaceship& other);
    ~Spaceship() override;

    std::wstring getDisplayName() const override;
    // The hull's targettype; -1 without a known hull.
    int32_t getTargetType() const override;
    // One wreck per wreck part of the hull.
    void createWrecks(std::vector<SpaceUnit*>& wrecks) override;
    // Brings the ship into service.
    void activate() override;
    // The layout's race2 cost, truncated; 0 without a layout.
    int32_t getRace2Cost() const override;
    // The unit's form, then "layoutID", "layoutName", "hull" and one "component" per mounted component.
    void exchange(GameData* gameData, TiXmlElement* element, bool write) override;
    // The unit's form, a has-layout bit and the layout, then the component count and names.
    void writeToBitStream(BitStream& stream) const override;
    bool readFromBitStream(GameData* gameData, BitStream& stream) override;

    // Takes up to the damage (rounded) from the hit points; the hit that empties them destroys the ship, whose
    // countdown then runs for the hull's model-exchange delay. Returns the hit points lost.
    virtual int32_t applyHit(float damage, bool authoritative);
    // The unit-command step of one frame; true when it ran.
    virtual bool commandStep(float dt);

    void addComponent(const std::string& componentName);
    bool hasComponent(const std::string& componentName) const;
    // Removes the first component of that name; false when there is none.
    bool removeComponentByName(const std::string& componentName);
    // Mounts a deep-space structure component that holds a copy of the structure's layout.
    void mountDeepSpaceStructure(const SpaceshipLayout& structureLayout);
    // Null unless a deep-space structure component is mounted.
    const SpaceshipLayout* getDeepSpaceStructureLayout() const { return structureLayout.get(); }
    // Hit points and the destruction profile from the hull.
    void computeLayoutValues();

    const SpaceshipLayout* getLayout() const { return layout.get(); }
    // Null while the hull is unknown.
    const HullFacts* getHull() const;
    const std::vector<std::string>& getComponents() const { return components; }

    bool inService = false;

private:
    std::unique_ptr<SpaceshipLayout> layout;
    std::vector<std::string> components;
    std::unique_ptr<SpaceshipLayout> structureLayout;
};
