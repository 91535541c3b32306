/*
 * Reads a variable name and a truth value from a node and passes both to the mission manager's
 * setBoolVar when executed.
 */
#include "missions/instructions/InstructionSetBool.h"

#include "missions/MissionManager.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// The "id" key names the variable; it is not the id argument of parse. A node without "value" sets
// the variable to true, the field's default.
const std::vector<ParameterKey<InstructionSetBool>> kKeys = {
    {"id", [](InstructionSetBool& i, const std::string& v) { i.variableName = v; }},
    {"value", [](InstructionSetBool& i, const std::string& v) { i.value = isTrueString(v); }},
};

} // namespace

InstructionSetBool::InstructionSetBool() = default;

InstructionSetBool::~InstructionSetBool() = default;

Instruction* InstructionSetBool::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetBool>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetBool unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetBool::execute() { MissionManager::getSingleton()->setBoolVar(variableName, value); }
