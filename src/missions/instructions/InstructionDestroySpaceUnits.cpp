/*
 * Removes listed ships and structures from the match by way of the server. execute() first gathers
 * ids from the client's copy, then hands the units one by one to destroyMissionUnit, which picks
 * the route by the scene on view: a kill in battle, a removal from the server's data elsewhere.
 */
#include "missions/instructions/InstructionDestroySpaceUnits.h"

#include <memory>

#include "core/SceneType.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/MissionMatch.h"
#include "missions/MissionServerServices.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionDestroySpaceUnits>> kKeys = {
    {"unitAliases", [](InstructionDestroySpaceUnits& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitIDs", [](InstructionDestroySpaceUnits& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
};

} // namespace

InstructionDestroySpaceUnits::InstructionDestroySpaceUnits() = default;

InstructionDestroySpaceUnits::~InstructionDestroySpaceUnits() = default;

Instruction* InstructionDestroySpaceUnits::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionDestroySpaceUnits>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: DestroySpaceUnits unknown parameter: "))
        return nullptr;
    return instruction.release();
}

namespace {

void destroyMissionUnit(const SpaceUnit* unit)
{
    // Covers ids that are unknown or already gone, and keeps units of other kinds from being
    // destroyed.
    if (!unit || !isMissionShipOrStructure(*unit))
        return;
    const MissionHost* host = MissionHost::get();
    if (host && host->getCurrentSceneType() == BATTLE) {
        if (MissionServerServices* services = MissionServerServices::get())
            services->killUnit(unit->id);
        // Returns even when no services are there, so in a battle the server's data is never
        // changed directly from here.
        return;
    }
    if (GameData* server = missionServerData())
        server->removeAndDestroySpaceUnit(unit->id, true);
}

} // namespace

void InstructionDestroySpaceUnits::execute()
{
    const GameData* data = missionClientData();
    // Looked up again one by one: the server telling the clients of a destroyed unit may take the client's
    // unit away with it.
    std::vector<int32_t> found;
    // Aliases are turned into ids up front, so no unit pointer is held across a destruction. An
    // alias for unit 7 with the ids 7 and 9 gives 7, 7, 9; if unit 7 has left the client's copy by
    // the second 7, that lookup finds nothing and is skipped.
    for (const std::wstring& alias : unitAliases)
        if (const SpaceUnit* unit = findMissionUnitByAlias(data, alias))
            found.push_back(unit->id);
    for (int32_t id : unitIDs)
        found.push_back(id);
    for (int32_t id : found)
        destroyMissionUnit(findMissionUnit(missionClientData(), id));
}

bool InstructionDestroySpaceUnits::validate(GameData* gameData)
{
    return validateMissionShipsAndStructures(gameData, "InstructionDestroySpaceUnits", unitAliases, unitIDs);
}
