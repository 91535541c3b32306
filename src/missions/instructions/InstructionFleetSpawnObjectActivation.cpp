/*
 * Switches a fleet spawn object of the match on or off, or makes it spawn directly. parse() reads
 * the alias and the two flags, execute() finds the object in the server's copy and hands it to the
 * FleetSpawnManager, and validate() checks beforehand that the alias is given and known.
 */
#include "missions/instructions/InstructionFleetSpawnObjectActivation.h"

#include <memory>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "missions/LabelValues.h"
#include "missions/MissionMatch.h"
#include "ships/FleetSpawnManager.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionFleetSpawnObjectActivation>> kKeys = {
    {"alias", [](InstructionFleetSpawnObjectActivation& i, const std::string& v) { i.alias = readAlias(v); }},
    {"activate", [](InstructionFleetSpawnObjectActivation& i, const std::string& v) {
        i.activate = isTrueString(v);
    }},
    {"once", [](InstructionFleetSpawnObjectActivation& i, const std::string& v) { i.once = isTrueString(v); }},
};

} // namespace

InstructionFleetSpawnObjectActivation::InstructionFleetSpawnObjectActivation() = default;

InstructionFleetSpawnObjectActivation::~InstructionFleetSpawnObjectActivation() = default;

Instruction* InstructionFleetSpawnObjectActivation::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionFleetSpawnObjectActivation>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: FleetSpawnObjectActivation unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionFleetSpawnObjectActivation::execute()
{
    const GameData* data = missionServerData();
    // An empty alias is never looked up; like an unknown one it ends in no action.
    FleetSpawnObject* spawnObject = data && !alias.empty() ? data->findFleetSpawnObject(alias) : nullptr;
    if (!spawnObject)
        return;
    FleetSpawnManager* manager = FleetSpawnManager::getSingleton();
    // Deactivation is tested first and wins over once: activate false with once true removes the
    // object and spawns nothing. With activate true, once calls spawn() without registering the
    // object, and otherwise it is registered.
    if (!activate)
        manager->removeSpawnObject(spawnObject);
    else if (once)
        manager->spawn(spawnObject);
    else
        manager->registerSpawnObject(spawnObject);
}

bool InstructionFleetSpawnObjectActivation::validate(GameData* gameData)
{
    if (!gameData)
        return true;
    // Tested before the lookup, so that the log tells a missing alias from an unknown one; at most
    // one error is logged per pass.
    if (alias.empty()) {
        logMission("ERROR: InstructionFleetSpawnObjectActivation missing FleetSpawnObjectAlias");
        return false;
    }
    if (!gameData->findFleetSpawnObject(alias)) {
        logMission("ERROR: InstructionFleetSpawnObjectActivation has unknown FleetSpawnObjectAlias '" +
                   wideToUtf8(alias) + "'");
        return false;
    }
    return true;
}
