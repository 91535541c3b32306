#pragma once
// One planet component definition (building, orbital structure, special component), or the definition that
// stands for building a ship layout at a shipyard. Read from the planet component file and owned by the
// "PlanetComponents" registry category; a layout's definition belongs to its layout. The race a component
// houses is the base's getRace.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "gamedata/ComponentDefinition.h"
#include "gamedata/ResourceSet.h"

class BitStream;
class PlanetComponentOrder;
class SpaceshipLayout;
class TiXmlElement;

// The category shown and used to sort components; -1 none.
enum PlanetComponentClass : int32_t {
    COMPONENT_CLASS_DEFENSE = 0,
    COMPONENT_CLASS_RESEARCH = 1,
    COMPONENT_CLASS_INDUSTRIAL = 2,
    COMPONENT_CLASS_CULTURE = 3,
    COMPONENT_CLASS_ORBITAL = 4,
    COMPONENT_CLASS_SPECIAL = 5,
    COMPONENT_CLASS_SPACESHIP = 6,
    COMPONENT_CLASS_SHIPMODULE = 7,
    COMPONENT_CLASS_SPACESTRUCTURES = 8
};

// The structure type of a definition (componentType) and what a finished one does (specialComponentType).
enum PlanetComponentType : int32_t {
    STRUCTURE_NONE = 0,
    STRUCTURE_PLANETCOMPONENT = 1,
    STRUCTURE_ORBITAL_MODULE = 2,
    STRUCTURE_ORBITAL_STRUCTURE = 3,
    STRUCTURE_LAYOUT_CONSTRUCTION = 4,
    STRUCTURE_COLONY = 5,
    STRUCTURE_XENORUIN = 6,
    STRUCTURE_XENORESEARCHER = 7,
    STRUCTURE_ORBITALCANON = 8,
    STRUCTURE_SPACESHIP = 9,
    STRUCTURE_DEEPSPACESTRUCTURE = 10,
    STRUCTURE_SHIPYARD = 11,
    STRUCTURE_TRADECENTER = 12,
    STRUCTURE_REPAIRDOCK = 13,
    STRUCTURE_INVASIONMODULE = 14,
    STRUCTURE_COLONISTTRANSPORT = 15,
    STRUCTURE_PLANETARYSHIELD = 16,
    STRUCTURE_TERRAFORMING = 17
};

class PlanetComponentDefinition : public ComponentDefinition {
public:
    explicit PlanetComponentDefinition(const std::string& id, int32_t componentType = STRUCTURE_PLANETCOMPONENT)
        : ComponentDefinition(id, KIND_PLANET_COMPONENT), componentType(componentType),
          specialComponentType(componentType)
    {
    }

    ~PlanetComponentDefinition() override;
    // Every field, the costs included (the orbit components of the planet screen are such copies).
    PlanetComponentDefinition(const PlanetComponentDefinition&) = default;

    // Definitions never travel: every peer loads them from the same files.
    void writeToBitStream(BitStream& stream) const override;
    // A new order of this definition for one slot of one planet; the caller owns it.
    virtual PlanetComponentOrder* createOrder(int32_t planetID, int32_t planetSlotID);
    // The planet fields of a component element, each from the first child of its name (see the loader).
    void readPlanetFields(const TiXmlElement& element);
    // The value of one bonus kind; 0 when the definition has none.
    float getBonus(int kind) const;
    bool hasBonus(int kind) const { return bonuses.count(kind) != 0; }

    int32_t componentType;
    int32_t category = -1;
    ResourceSet upkeep;
    ResourceSet output;
    std::unordered_map<int, float> bonuses;
    ResourceSet onetime;
    int32_t pollution = 0;
    int32_t specialComponentType;
    // The layout a layout-construction definition builds; not owned (the layout owns the definition).
    SpaceshipLayout* layout = nullptr;

private:
    void readBonuses(const TiXmlElement* element);
    void readSpecialType(const TiXmlElement* element);
};

// "defense" ... "spacestructures"; "unknown" for any other value.
std::string planetComponentCategoryToString(int32_t category);
// -1 for any other name (exact match).
int32_t planetComponentCategoryFromString(const std::string& name);
// "none" ... "terraforming"; "unknown" outside 0..17.
std::string structureTypeToString(int32_t type);
// -1 for any other name, and then "unknown PlanetComponentType: '" + name + "'." goes to "log.txt".
int32_t structureTypeFromString(const std::string& name);

// A definition of the category whose unlocking technology belongs to the tree (core) and has a level within
// the two bounds (both included), drawn uniformly over the "PlanetComponents" registry; null when none fits.
PlanetComponentDefinition* pickRandomPlanetComponent(int32_t category, int32_t upperLevel, int32_t techCore,
                                                     int32_t lowerLevel);
