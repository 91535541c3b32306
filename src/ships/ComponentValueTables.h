#pragma once
// The value names of ship component keys: damage types, weapon kinds, repair module, scanner, tractor beam
// and EMP types and field generator kinds. Free-standing tables with no owner; names are exact and
// case-sensitive.
#include <cstdint>
#include <string>

// "humans"/"particle" 0, "xor"/"neutron" 1, "explosive"/"antimatter" 2, "ion" 3, "arthrox"/"biokinetic" 4,
// "laser" 5, "plasma" 6; anything else -1 with "Unknown DamageType '<name>'" in "log.txt".
int32_t damageTypeFromName(const std::string& name);
// "bullet" 0, "beam" 1, "rocket" 2, else -1.
int32_t weaponKindFromName(const std::string& name);
// "self" 0, "other_spaceships" 1, "other_structures" 2, else -1.
int32_t repairModuleTypeFromName(const std::string& name);
std::string repairModuleTypeName(int32_t type);
// "subsystems" 0, "layout" 1, "tactical_subsystems" 2, "tactical_layout" 3, else -1.
int32_t scannerTypeFromName(const std::string& name);
// "single" 0, "multi" 2 (not 1), else -1.
int32_t tractorBeamTypeFromName(const std::string& name);
std::string tractorBeamTypeName(int32_t type);
// "self" 0, "area" 1, anything else 2.
int32_t empTypeFromName(const std::string& name);
// "sublight" 0, "shielddisruptor" 1, "scannerdisruptor" 2, "energydrain" 3, "plasmafield"/"Plasmafield" 4,
// "ionfield"/"Ionfield" 5; anything else -1 with the field generator's error line in "log.txt".
int32_t fieldGeneratorKindFromName(const std::string& name);
std::string fieldGeneratorKindName(int32_t kind);

// The tooltips' names: damage types 0 "particle" ... 6 "plasma", else "unknown"; the armour classes of a hull
// ("targettype") 0 "Missles" ... 5 "Structure", else empty; a per-round upkeep as "[high]" (above 5),
// "[medium]" (above 2.5) or "[low]".
std::string damageTypeName(int32_t type);
std::string fighterClassToString(int32_t armorClass);
std::string upkeepLevelName(float value);
