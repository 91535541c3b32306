/*
 * Translates the names used in data files into numeric codes and back again, through fixed tables
 * in which an entry's position is its code. Reading goes from name to code and logs a name that
 * has no entry before passing on the negative result. Going from code to name logs nothing here.
 */
#include "ships/ShipComponentType.h"

#include <vector>

#include "core/Logging.h"
#include "core/NameTable.h"

namespace {

// The order must follow ShipComponentType, because the position is the result: "scminer" is the
// eleventh entry, so it gives 10, SHIP_COMPONENT_MINER. An entry inserted in the middle would
// shift every later kind.
const std::vector<std::string> kElementNames = {
    "weapon",           "shield",      "engine",          "reactor",        "screpairmodule",
    "scscanner",        "scsensor",    "scfieldgenerator", "sctractorbeam", "scenergytransfer",
    "scminer",          "scdeepspacestructure", "scorbital", "scempblock",  "schangar",
    "scarmor",          "scafterburner", "sctargetingcomputer", "scshieldregenerator", "scshieldbooster",
    "scemp",            "scstarlane",  "sclaunchpad",     "sccapturemodule"};

// Parallel to kElementNames, yet not derivable from it: code 9 is read as "scenergytransfer" but
// shown as "EnergyTransmitter".
const std::vector<std::string> kDisplayNames = {
    "Weapon",         "Shield",        "Engine",          "Reactor",           "RepairModule",
    "Scanner",        "Sensor",        "FieldGenerator",  "TractorBeam",       "EnergyTransmitter",
    "Miner",          "DeepSpaceStructure", "OrbitalModule", "EMPBlock",       "Hangar",
    "Armor",          "Afterburner",   "TargetingComputer", "ShieldRegenerator", "ShieldBooster",
    "EMP",            "Starlane",      "Launchpad",       "CaptureModule"};

const std::vector<std::string> kClassNames = {"weapon",  "defense", "fighter",     "energy",
                                              "engine",  "support", "electronics", "special"};

} // namespace

int32_t shipComponentTypeFromName(const std::string& name)
{
    const int32_t type = valueInTable(kElementNames, name);
    if (type < 0)
        writeLog("unknown ShipComponentType: '" + name + "'.", "log.txt");
    return type;
}

std::string shipComponentTypeDisplayName(int32_t type)
{
    return nameInTable(kDisplayNames, type);
}

int32_t shipComponentClassFromName(const std::string& name)
{
    const int32_t componentClass = valueInTable(kClassNames, name);
    if (componentClass < 0)
        writeLog("unknown ShipComponentClass: '" + name + "'.", "log.txt");
    return componentClass;
}

std::string shipComponentClassName(int32_t componentClass)
{
    return nameInTable(kClassNames, componentClass);
}
