#pragma once
// The kinds of ship component (element names of the component file, display names of the designer) and
// the designer's component classes. Free-standing tables with no owner.
#include <cstdint>
#include <string>

enum ShipComponentType : int32_t {
    SHIP_COMPONENT_UNKNOWN = -1,
    SHIP_COMPONENT_WEAPON = 0,
    SHIP_COMPONENT_SHIELD = 1,
    SHIP_COMPONENT_ENGINE = 2,
    SHIP_COMPONENT_REACTOR = 3,
    SHIP_COMPONENT_REPAIRMODULE = 4,
    SHIP_COMPONENT_SCANNER = 5,
    SHIP_COMPONENT_SENSOR = 6,
    SHIP_COMPONENT_FIELDGENERATOR = 7,
    SHIP_COMPONENT_TRACTORBEAM = 8,
    SHIP_COMPONENT_ENERGYTRANSFER = 9,
    SHIP_COMPONENT_MINER = 10,
    SHIP_COMPONENT_DEEPSPACESTRUCTURE = 11,
    SHIP_COMPONENT_ORBITAL = 12,
    SHIP_COMPONENT_EMPBLOCK = 13,
    SHIP_COMPONENT_HANGAR = 14,
    SHIP_COMPONENT_ARMOR = 15,
    SHIP_COMPONENT_AFTERBURNER = 16,
    SHIP_COMPONENT_TARGETINGCOMPUTER = 17,
    SHIP_COMPONENT_SHIELDREGENERATOR = 18,
    SHIP_COMPONENT_SHIELDBOOSTER = 19,
    SHIP_COMPONENT_EMP = 20,
    SHIP_COMPONENT_STARLANE = 21,
    SHIP_COMPONENT_LAUNCHPAD = 22,
    SHIP_COMPONENT_CAPTUREMODULE = 23
};

// "weapon" ... "sccapturemodule"; any other name logs "unknown ShipComponentType: '<name>'." and gives -1.
int32_t shipComponentTypeFromName(const std::string& name);
// "Weapon" ... "CaptureModule"; "unknown" for any other code.
std::string shipComponentTypeDisplayName(int32_t type);

// 0 "weapon", 1 "defense", 2 "fighter", 3 "energy", 4 "engine", 5 "support", 6 "electronics", 7 "special";
// any other name logs "unknown ShipComponentClass: '<name>'." and gives -1.
int32_t shipComponentClassFromName(const std::string& name);
// "unknown" for any other code.
std::string shipComponentClassName(int32_t componentClass);
