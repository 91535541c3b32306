/*
 * Writes one flag into the units that a node lists, in the server's copy of the game data. The key
 * table fills both lists and the flag during parsing, and execution and validation then walk the
 * same two lists.
 */
#include "missions/instructions/InstructionIgnoreEnemies.h"

#include <memory>

#include "gamedata/SpaceUnit.h"
#include "missions/LabelValues.h"
#include "missions/MissionMatch.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionIgnoreEnemies>> kKeys = {
    {"enabled", [](InstructionIgnoreEnemies& i, const std::string& v) { i.enabled = isTrueString(v); }},
    {"unitAliases", [](InstructionIgnoreEnemies& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitIDs", [](InstructionIgnoreEnemies& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
};

} // namespace

InstructionIgnoreEnemies::InstructionIgnoreEnemies() = default;

InstructionIgnoreEnemies::~InstructionIgnoreEnemies() = default;

Instruction* InstructionIgnoreEnemies::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionIgnoreEnemies>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: IgnoreEnemies unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionIgnoreEnemies::execute()
{
    const GameData* data = missionServerData();
    // Both lists go through this filter, so a name that finds nothing, or a unit of another kind,
    // is skipped and the remaining entries are still applied. A unit listed by alias and by id is
    // merely written twice with the same value.
    auto apply = [this](SpaceUnit* unit) {
        if (unit && isMissionShipOrStructure(*unit))
            unit->ignored = enabled;
    };
    for (const std::wstring& alias : unitAliases)
        apply(findMissionUnitByAlias(data, alias));
    for (int32_t id : unitIDs)
        apply(findMissionUnit(data, id));
}

bool InstructionIgnoreEnemies::validate(GameData* gameData)
{
    return validateMissionShipsAndStructures(gameData, "InstructionIgnoreEnemies", unitAliases, unitIDs);
}
