#include "missions/instructions/InstructionTriggerMusic.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionTriggerMusic>> kKeys = {
    {"themeID", [](InstructionTriggerMusic& i, const std::string& v) { i.themeID = readInt(v); }},
    {"intensity", [](InstructionTriggerMusic& i, const std::string& v) { i.intensity = readFloat(v); }},
    {"holdIntensity", [](InstructionTriggerMusic& i, const std::string& v) { i.holdIntensity = isTrueString(v); }},
};

} // namespace

InstructionTriggerMusic::InstructionTriggerMusic() = default;

InstructionTriggerMusic::~InstructionTriggerMusic() = default;

Instruction* InstructionTriggerMusic::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionTriggerMusic>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: InstructionTriggerMusic unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionTriggerMusic::execute() {}
