#include "missions/instructions/InstructionSetTechnologyAvailable.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetTechnologyAvailable>> kKeys = {
    {"tech", [](InstructionSetTechnologyAvailable& i, const std::string& v) { i.tech = v; }},
    {"core", [](InstructionSetTechnologyAvailable& i, const std::string& v) { i.core = v; }},
    {"level", [](InstructionSetTechnologyAvailable& i, const std::string& v) { i.level = readInt(v); }},
};

} // namespace

InstructionSetTechnologyAvailable::InstructionSetTechnologyAvailable() = default;

InstructionSetTechnologyAvailable::~InstructionSetTechnologyAvailable() = default;

Instruction* InstructionSetTechnologyAvailable::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetTechnologyAvailable>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetTechnologyAvailable unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetTechnologyAvailable::execute() {}
