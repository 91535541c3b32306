#pragma once
// The parameters of one plan: what its goal chose and its actions bound (ship, planet, structure, place,
// ...), each present only while its mask bit is set. One per task, owned by the task; cleared (mask 0)
// before every planning attempt, the fields keeping their old contents.
#include <cstdint>
#include <string>

#include "ai/planner/AIFactLocation.h"

// The values of the structureType field, as the game's structure-type table names them.
enum AIStructureType {
    AI_STRUCTURE_NONE = 0,
    AI_STRUCTURE_PLANETCOMPONENT = 1,
    AI_STRUCTURE_ORBITAL_MODULE = 2,
    AI_STRUCTURE_ORBITAL_STRUCTURE = 3,
    AI_STRUCTURE_LAYOUT_CONSTRUCTION = 4,
    AI_STRUCTURE_COLONY = 5,
    AI_STRUCTURE_XENORUIN = 6,
    AI_STRUCTURE_XENORESEARCHER = 7,
    AI_STRUCTURE_ORBITALCANON = 8,
    AI_STRUCTURE_SPACESHIP = 9,
    AI_STRUCTURE_DEEPSPACESTRUCTURE = 10,
    AI_STRUCTURE_SHIPYARD = 11,
    AI_STRUCTURE_TRADECENTER = 12,
    AI_STRUCTURE_REPAIRDOCK = 13,
    AI_STRUCTURE_INVASIONMODULE = 14,
    AI_STRUCTURE_COLONISTTRANSPORT = 15,
    AI_STRUCTURE_PLANETARYSHIELD = 16,
    AI_STRUCTURE_TERRAFORMING = 17
};

struct AIBlackboard {
    static constexpr uint32_t SHIP = 0x1;
    static constexpr uint32_t GROUP = 0x2;
    static constexpr uint32_t SHIP_COUNT = 0x4;
    static constexpr uint32_t PLANET = 0x8;
    static constexpr uint32_t LOCATION = 0x10;
    static constexpr uint32_t STRUCTURE_NAME = 0x20;
    static constexpr uint32_t SLOT = 0x40;
    static constexpr uint32_t LAYOUT = 0x80;
    static constexpr uint32_t INDEX = 0x100;
    static constexpr uint32_t COMPONENT_TYPE = 0x200;
    static constexpr uint32_t STRUCTURE_TYPE = 0x400;
    static constexpr uint32_t MOVE_MODE = 0x800;
    static constexpr uint32_t SHIPYARD = 0x1000;
    static constexpr uint32_t UNIT_COMMAND = 0x2000;
    static constexpr uint32_t BUILD_POINT = 0x4000;
    static constexpr uint32_t PRODUCTION_RESULT = 0x8000;

    bool has(uint32_t bits) const { return (mask & bits) == bits; }

    uint32_t mask = 0;
    int32_t ship = 0;
    // A ship group held by the map module.
    int32_t group = 0;
    int32_t shipCount = 0;
    int32_t planet = 0;
    // The planet slot to build on.
    int32_t slot = 0;
    int32_t layout = 0;
    // The request id of the need served, or an asteroid field's index in its star system.
    int32_t index = 0;
    int32_t componentType = 0;
    int32_t structureType = 0;
    // 0 to a planet, 1 to a star system, 2 into an asteroid field.
    int32_t moveMode = 0;
    int32_t shipyard = 0;
    int32_t unitCommand = 0;
    // The new unit's id, or -2 when the order failed.
    int32_t productionResult = 0;
    AIFactLocation location;
    float buildPoint[3] = {0.0f, 0.0f, 0.0f};
    std::string structureName;
};
