/*
 * Writes the selectable flag into units of the client's copy. Execution first gathers the local
 * faction's units, and that one map is both the whole target when no lists are given and the
 * filter for ids. Aliases are searched in the entire copy, so they can reach units of other
 * factions. Validation asks only whether a unit exists, so another faction's id passes there and
 * is still skipped in execution.
 */
#include "missions/instructions/InstructionInterObjectSelectionEnabled.h"

#include <memory>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "missions/LabelValues.h"
#include "missions/MissionMatch.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionInterObjectSelectionEnabled>> kKeys = {
    {"enabled", [](InstructionInterObjectSelectionEnabled& i, const std::string& v) { i.enabled = isTrueString(v); }},
    {"unitAliases", [](InstructionInterObjectSelectionEnabled& i, const std::string& v) {
        appendAliasList(v, i.unitAliases);
    }},
    {"unitIDs", [](InstructionInterObjectSelectionEnabled& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
};

// A key without value stands for the flag itself: "true" switches it on, any other word off.
void setBareFlag(InstructionInterObjectSelectionEnabled& i, const std::string& key)
{
    // The match is exact, so "True" also gives off.
    i.enabled = key == "true";
}

} // namespace

InstructionInterObjectSelectionEnabled::InstructionInterObjectSelectionEnabled() = default;

InstructionInterObjectSelectionEnabled::~InstructionInterObjectSelectionEnabled() = default;

Instruction* InstructionInterObjectSelectionEnabled::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionInterObjectSelectionEnabled>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: InterObjectSelectionEnabled unknown parameter: ",
                        &setBareFlag))
        return nullptr;
    return instruction.release();
}

void InstructionInterObjectSelectionEnabled::execute()
{
    GameData* data = missionClientData();
    const Faction* local = data ? data->getFaction(missionLocalFactionId()) : nullptr;
    // Stays empty without client data or a local faction; the case without lists and the ids then
    // change nothing. The -1 stands for every unit type.
    Faction::UnitMap own;
    if (local)
        local->getSpaceUnits(own, -1);
    // A single alias or id is enough to leave the faction-wide case.
    if (unitAliases.empty() && unitIDs.empty()) {
        for (const auto& entry : own)
            if (entry.second)
                entry.second->selectable = enabled;
        return;
    }
    for (const std::wstring& alias : unitAliases)
        if (SpaceUnit* unit = findMissionUnitByAlias(data, alias))
            unit->selectable = enabled;
    for (int32_t id : unitIDs) {
        const auto found = own.find(id);
        if (found != own.end() && found->second)
            found->second->selectable = enabled;
    }
}

bool InstructionInterObjectSelectionEnabled::validate(GameData* gameData)
{
    if (!gameData)
        return true;
    bool result = true;
    for (const std::wstring& alias : unitAliases)
        if (!gameData->findSpaceUnitByAlias(alias)) {
            logMission("ERROR: InstructionInterObjectSelectionEnabled uses unknown SpaceUnitAlias: " +
                       wideToUtf8(alias));
            result = false;
        }
    // Each answer is joined with the result so far, so a known id can't undo an earlier failure.
    for (int32_t id : unitIDs)
        result = findMissionUnit(gameData, id) != nullptr && result;
    return result;
}
