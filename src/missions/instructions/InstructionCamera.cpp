#include "missions/instructions/InstructionCamera.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionCamera>> kKeys = {
    {"position", [](InstructionCamera& i, const std::string& v) { i.position = readVector(v, "Camera"); }},
    {"pivot", [](InstructionCamera& i, const std::string& v) { i.pivot = readVector(v, "Camera"); }},
    {"targetAliasess", [](InstructionCamera& i, const std::string& v) { appendAliasList(v, i.targetAliases); }},
    {"targetIDs", [](InstructionCamera& i, const std::string& v) { appendIntList(v, i.targetIDs); }},
};

} // namespace

InstructionCamera::InstructionCamera() = default;

InstructionCamera::~InstructionCamera() = default;

Instruction* InstructionCamera::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionCamera>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: Camera unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionCamera::execute() {}
