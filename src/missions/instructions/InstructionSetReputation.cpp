/*
 * Parses a faction id and a reputation value as integers into an instruction whose execute has an
 * empty body.
 */
#include "missions/instructions/InstructionSetReputation.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// These are the accepted keys: any other makes parse return none, even though the values take no
// part in execute. A node that omits them keeps faction -1 and value 0.
const std::vector<ParameterKey<InstructionSetReputation>> kKeys = {
    {"factionID", [](InstructionSetReputation& i, const std::string& v) { i.factionID = readInt(v); }},
    {"value", [](InstructionSetReputation& i, const std::string& v) { i.value = readInt(v); }},
};

} // namespace

InstructionSetReputation::InstructionSetReputation() = default;

InstructionSetReputation::~InstructionSetReputation() = default;

Instruction* InstructionSetReputation::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetReputation>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetReputation unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetReputation::execute() {}
