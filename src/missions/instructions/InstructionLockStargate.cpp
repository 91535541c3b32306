/*
 * Asks the server's mission services to lock or unlock gates, with one request for each pair of
 * gate and faction. Gates are resolved in the server's copy, and only their ids are passed on; the
 * units are not changed here. Execution and validation apply the same type test, but validation
 * logs a wrong unit and answers false, while execution passes over it silently.
 */
#include "missions/instructions/InstructionLockStargate.h"

#include <memory>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/LabelValues.h"
#include "missions/MissionMatch.h"
#include "missions/MissionServerServices.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionLockStargate>> kKeys = {
    {"stargateAliases", [](InstructionLockStargate& i, const std::string& v) {
        appendAliasList(v, i.stargateAliases);
    }},
    {"stargateIDs", [](InstructionLockStargate& i, const std::string& v) { appendIntList(v, i.stargateIDs); }},
    {"lock", [](InstructionLockStargate& i, const std::string& v) { i.lock = isTrueString(v); }},
    {"visible", [](InstructionLockStargate& i, const std::string& v) { i.visible = isTrueString(v); }},
    {"factionIDs", [](InstructionLockStargate& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
};

} // namespace

InstructionLockStargate::InstructionLockStargate() = default;

InstructionLockStargate::~InstructionLockStargate() = default;

Instruction* InstructionLockStargate::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionLockStargate>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: LockStargate unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionLockStargate::execute()
{
    MissionServerServices* services = MissionServerServices::get();
    const GameData* data = missionServerData();
    // An empty faction list means no request at all, not a lock for everyone.
    if (!services || factionIDs.empty())
        return;
    auto lockFor = [&](const SpaceUnit* gate) {
        if (!gate || gate->unitType != SPACEUNIT_STARGATE)
            return;
        // Gates 10 and 20 with factions 1 and 2 give the requests 10/1, 10/2, 20/1, 20/2. The lock
        // and visible values are the same in all of them.
        for (int32_t factionId : factionIDs)
            services->sendLockStargateForFaction(gate->id, factionId, lock, visible);
    };
    for (const std::wstring& alias : stargateAliases)
        lockFor(findMissionUnitByAlias(data, alias));
    for (int32_t id : stargateIDs)
        lockFor(findMissionUnit(data, id));
}

bool InstructionLockStargate::validate(GameData* gameData)
{
    // Without game data there is nothing to check against, and the answer is true.
    if (!gameData)
        return true;
    bool result = true;
    for (const std::wstring& alias : stargateAliases) {
        const SpaceUnit* unit = gameData->findSpaceUnitByAlias(alias);
        if (!unit)
            logMission("ERROR: InstructionLockStargate has unknown SpaceUnitAlias '" + wideToUtf8(alias) + "'");
        else if (unit->unitType != SPACEUNIT_STARGATE)
            logMission("ERROR: InstructionLockStargate with SpaceUnitAlias '" + wideToUtf8(alias) +
                       "' isn't of type Stargate");
        // The loop goes on after a failure so that each bad alias gets its own log line. The null
        // test has to stand before the type test.
        result = result && unit && unit->unitType == SPACEUNIT_STARGATE;
    }
    for (int32_t id : stargateIDs) {
        const SpaceUnit* unit = findMissionUnit(gameData, id);
        if (!unit)
            logMission("InstructionLockStargate has unknown SpaceUnitID '" + intToString(id) + "'");
        else if (unit->unitType != SPACEUNIT_STARGATE)
            logMission("InstructionLockStargate with SpaceUnitID '" + intToString(id) + "' isn't of type Stargate");
        // Same rule as for the aliases; a failure found there is kept.
        result = result && unit && unit->unitType == SPACEUNIT_STARGATE;
    }
    return result;
}
