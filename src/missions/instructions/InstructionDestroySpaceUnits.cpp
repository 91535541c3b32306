#include "missions/instructions/InstructionDestroySpaceUnits.h"

#include <memory>

#include "missions/LabelValues.h"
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

void InstructionDestroySpaceUnits::execute() {}
