#include "missions/instructions/InstructionFleetSpawnObjectActivation.h"

#include <memory>

#include "missions/LabelValues.h"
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

void InstructionFleetSpawnObjectActivation::execute() {}
