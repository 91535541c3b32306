#include "missions/instructions/InstructionSpawnFleet.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSpawnFleet>> kKeys = {
    {"fleetID", [](InstructionSpawnFleet& i, const std::string& v) { i.fleetID = readAlias(v); }},
    {"factionID", [](InstructionSpawnFleet& i, const std::string& v) { i.factionID = readInt(v); }},
    {"markerAlias", [](InstructionSpawnFleet& i, const std::string& v) { i.markerAlias = readAlias(v); }},
};

} // namespace

InstructionSpawnFleet::InstructionSpawnFleet() = default;

InstructionSpawnFleet::~InstructionSpawnFleet() = default;

Instruction* InstructionSpawnFleet::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSpawnFleet>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SpawnFleet unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSpawnFleet::execute() {}
