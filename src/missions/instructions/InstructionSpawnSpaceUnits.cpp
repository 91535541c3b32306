#include "missions/instructions/InstructionSpawnSpaceUnits.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSpawnSpaceUnits>> kKeys = {
    {"filename", [](InstructionSpawnSpaceUnits& i, const std::string& v) { i.filename = v; }},
};

} // namespace

InstructionSpawnSpaceUnits::InstructionSpawnSpaceUnits() = default;

InstructionSpawnSpaceUnits::~InstructionSpawnSpaceUnits() = default;

Instruction* InstructionSpawnSpaceUnits::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSpawnSpaceUnits>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SpawnSpaceUnits unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSpawnSpaceUnits::execute() {}
