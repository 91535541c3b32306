/*
 * Starts an explosion on each listed unit that is visible to the client. execute() finds the units
 * in the client's copy, since that is where it looks for visuals, and leaves the effect itself to
 * the host; unit data is not changed.
 */
#include "missions/instructions/InstructionExplosion.h"

#include <memory>

#include "core/Utilities.h"
#include "gamedata/SpaceUnit.h"
#include "missions/LabelValues.h"
#include "missions/MissionHost.h"
#include "missions/MissionMatch.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionExplosion>> kKeys = {
    {"explosionID", [](InstructionExplosion& i, const std::string& v) { i.explosionID = v; }},
    {"unitAliases", [](InstructionExplosion& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitIDs", [](InstructionExplosion& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
};

} // namespace

InstructionExplosion::InstructionExplosion() = default;

InstructionExplosion::~InstructionExplosion() = default;

Instruction* InstructionExplosion::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionExplosion>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: Explosion unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionExplosion::execute()
{
    MissionHost* host = MissionHost::get();
    const GameData* data = missionClientData();
    if (!host)
        return;
    // Both loops share this step, so a unit named by alias and by id gets two explosions, each
    // with its own offset.
    auto explode = [&](const SpaceUnit* unit) {
        if (!unit || !unit->getVisual())
            return;
        // Subtracting half the range centres the offset on the unit: draws of 3.0 and 0.5 give x =
        // 1.0 and z = -0.5. The y part stays 0.
        const Ogre::Vector3 offset(randomFloat(0.0f, 4.0f) - 2.0f, 0.0f, randomFloat(0.0f, 2.0f) - 1.0f);
        host->startUnitExplosion(*unit, explosionID, offset);
    };
    for (const std::wstring& alias : unitAliases)
        explode(findMissionUnitByAlias(data, alias));
    for (int32_t id : unitIDs)
        explode(findMissionUnit(data, id));
}

bool InstructionExplosion::validate(GameData* gameData)
{
    return validateMissionUnitReferences(gameData, "InstructionExplosion", unitAliases, unitIDs);
}
