#include "missions/instructions/InstructionAddTech.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionAddTech>> kKeys = {
    {"techID", [](InstructionAddTech& i, const std::string& v) { i.techID = v; }},
};

} // namespace

InstructionAddTech::InstructionAddTech() = default;

InstructionAddTech::~InstructionAddTech() = default;

Instruction* InstructionAddTech::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionAddTech>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: AddTech unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionAddTech::execute() {}
