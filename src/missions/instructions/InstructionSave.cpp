#include "missions/instructions/InstructionSave.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSave>> kKeys = {
    {"campaign", [](InstructionSave& i, const std::string& v) { i.campaign = v; }},
    {"scenario", [](InstructionSave& i, const std::string& v) { i.scenario = v; }},
};

} // namespace

InstructionSave::InstructionSave() = default;

InstructionSave::~InstructionSave() = default;

Instruction* InstructionSave::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSave>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: Save unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSave::execute() {}
