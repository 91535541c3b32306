/*
 * Translates the names used in component data into numbers and numbers back into names. Where a
 * plain list is enough, both directions share one table and the position of a name is its number.
 * Names with aliases or gaps in their numbering are compared one by one instead. Most readers
 * report an unknown name as -1, and two of them also log it.
 */
#include "ships/ComponentValueTables.h"

#include <vector>

#include "core/Logging.h"
#include "core/NameTable.h"

namespace {
const std::vector<std::string> kRepairTypes = {"self", "other_spaceships", "other_structures"};
const std::vector<std::string> kScannerTypes = {"subsystems", "layout", "tactical_subsystems", "tactical_layout"};
const std::vector<std::string> kFieldKinds = {"sublight",   "shielddisruptor", "scannerdisruptor",
                                              "energydrain", "plasmafield",    "ionfield"};
// Must stay in step with damageTypeFromName, which does not read this table: "laser" is at
// position 5 here and returns 5 there. Aliases are lost on the way back, so "xor" reads as 1 and
// is shown as "neutron".
const std::vector<std::string> kDamageTypes = {"particle", "neutron", "antimatter", "ion",
                                               "biokinetic", "laser", "plasma"};
const std::vector<std::string> kArmorClasses = {"Missles", "Fighter", "Light", "Medium", "Heavy", "Structure"};
} // namespace

int32_t damageTypeFromName(const std::string& name)
{
    if (name == "humans" || name == "particle")
        return 0;
    if (name == "xor" || name == "neutron")
        return 1;
    if (name == "explosive" || name == "antimatter")
        return 2;
    if (name == "ion")
        return 3;
    if (name == "arthrox" || name == "biokinetic")
        return 4;
    if (name == "laser")
        return 5;
    if (name == "plasma")
        return 6;
    writeLog("Unknown DamageType '" + name + "'", "log.txt");
    return -1;
}

int32_t weaponKindFromName(const std::string& name)
{
    if (name == "bullet")
        return 0;
    if (name == "beam")
        return 1;
    if (name == "rocket")
        return 2;
    return -1;
}

int32_t repairModuleTypeFromName(const std::string& name)
{
    return valueInTable(kRepairTypes, name);
}

std::string repairModuleTypeName(int32_t type)
{
    return nameInTable(kRepairTypes, type);
}

int32_t scannerTypeFromName(const std::string& name)
{
    return valueInTable(kScannerTypes, name);
}

int32_t tractorBeamTypeFromName(const std::string& name)
{
    if (name == "single")
        return 0;
    if (name == "multi")
        return 2;
    return -1;
}

// Written out because the numbering has a gap: 1 gives "unknown", like any other number without a
// name.
std::string tractorBeamTypeName(int32_t type)
{
    if (type == 0)
        return "single";
    if (type == 2)
        return "multi";
    return "unknown";
}

int32_t empTypeFromName(const std::string& name)
{
    if (name == "self")
        return 0;
    if (name == "area")
        return 1;
    // There is no -1 here, so an empty or misspelt name also ends up as 2.
    return 2;
}

int32_t fieldGeneratorKindFromName(const std::string& name)
{
    // The capitalised spellings are matched first because the table holds only the lower-case
    // ones; 4 and 5 are the positions of those.
    if (name == "Plasmafield")
        return 4;
    if (name == "Ionfield")
        return 5;
    const int32_t kind = valueInTable(kFieldKinds, name);
    if (kind < 0)
        writeLog("## ERROR - FieldGenerator.cpp ## Field Type is not known: " + name, "log.txt");
    return kind;
}

std::string fieldGeneratorKindName(int32_t kind)
{
    return nameInTable(kFieldKinds, kind);
}

std::string damageTypeName(int32_t type)
{
    return nameInTable(kDamageTypes, type);
}

std::string fighterClassToString(int32_t armorClass)
{
    // An unknown class names nothing, so its tooltip row is left out.
    if (armorClass < 0 || armorClass >= static_cast<int32_t>(kArmorClasses.size()))
        return std::string();
    // The range check has to come first, since the cast would turn -1 into a huge index.
    return kArmorClasses[static_cast<size_t>(armorClass)];
}

std::string upkeepLevelName(float value)
{
    // Both limits are exclusive: exactly 5.0 is "[medium]" and exactly 2.5 is "[low]".
    if (value > 5.0f)
        return "[high]";
    if (value > 2.5f)
        return "[medium]";
    return "[low]";
}
