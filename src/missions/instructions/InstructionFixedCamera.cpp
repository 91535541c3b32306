#include "missions/instructions/InstructionFixedCamera.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionFixedCamera>> kKeys = {
    {"enabled", [](InstructionFixedCamera& i, const std::string& v) { i.enabled = isTrueString(v); }},
};

} // namespace

InstructionFixedCamera::InstructionFixedCamera() = default;

InstructionFixedCamera::~InstructionFixedCamera() = default;

Instruction* InstructionFixedCamera::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionFixedCamera>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: FixedCamera unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionFixedCamera::execute() {}
