#include "missions/instructions/InstructionSetFactionInvisible.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetFactionInvisible>> kKeys = {
    {"factionID", [](InstructionSetFactionInvisible& i, const std::string& v) { i.factionID = readInt(v); }},
};

} // namespace

InstructionSetFactionInvisible::InstructionSetFactionInvisible() = default;

InstructionSetFactionInvisible::~InstructionSetFactionInvisible() = default;

Instruction* InstructionSetFactionInvisible::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetFactionInvisible>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetFactionInvisible unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetFactionInvisible::execute() {}
