#include "missions/instructions/InstructionSpawnSpaceUnit.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSpawnSpaceUnit>> kKeys = {
    {"unitAlias", [](InstructionSpawnSpaceUnit& i, const std::string& v) { i.unitAlias = readAlias(v); }},
    {"factionID", [](InstructionSpawnSpaceUnit& i, const std::string& v) { i.factionID = readInt(v); }},
    {"markerAlias", [](InstructionSpawnSpaceUnit& i, const std::string& v) { i.markerAlias = readAlias(v); }},
};

} // namespace

InstructionSpawnSpaceUnit::InstructionSpawnSpaceUnit() = default;

InstructionSpawnSpaceUnit::~InstructionSpawnSpaceUnit() = default;

Instruction* InstructionSpawnSpaceUnit::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSpawnSpaceUnit>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SpawnSpaceUnit unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSpawnSpaceUnit::execute() {}
