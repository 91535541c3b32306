#include "missions/instructions/InstructionCinemaMood.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionCinemaMood>> kKeys = {
    {"enabled", [](InstructionCinemaMood& i, const std::string& v) { i.enabled = isTrueString(v); }},
};

// A key without value stands for the flag itself: "true" switches it on, any other word off.
void setBareFlag(InstructionCinemaMood& i, const std::string& key)
{
    i.enabled = key == "true";
}

} // namespace

InstructionCinemaMood::InstructionCinemaMood() = default;

InstructionCinemaMood::~InstructionCinemaMood() = default;

Instruction* InstructionCinemaMood::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionCinemaMood>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: CinemaMood unknown parameter: ", &setBareFlag))
        return nullptr;
    return instruction.release();
}

void InstructionCinemaMood::execute() {}
