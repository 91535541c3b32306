#include "missions/instructions/InstructionSetUnitsPosition.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetUnitsPosition>> kKeys = {
    {"unitIDs", [](InstructionSetUnitsPosition& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
    {"unitID", [](InstructionSetUnitsPosition& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
    {"unitAliases", [](InstructionSetUnitsPosition& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitAlias", [](InstructionSetUnitsPosition& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"targetMarkerAlias", [](InstructionSetUnitsPosition& i, const std::string& v) {
        i.targetMarkerAlias = readAlias(v);
    }},
};

} // namespace

InstructionSetUnitsPosition::InstructionSetUnitsPosition() = default;

InstructionSetUnitsPosition::~InstructionSetUnitsPosition() = default;

Instruction* InstructionSetUnitsPosition::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetUnitsPosition>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetUnitsPosition unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetUnitsPosition::execute() {}
