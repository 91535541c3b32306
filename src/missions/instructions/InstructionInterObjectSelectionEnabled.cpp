#include "missions/instructions/InstructionInterObjectSelectionEnabled.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionInterObjectSelectionEnabled>> kKeys = {
    {"enabled", [](InstructionInterObjectSelectionEnabled& i, const std::string& v) { i.enabled = isTrueString(v); }},
    {"unitAliases", [](InstructionInterObjectSelectionEnabled& i, const std::string& v) {
        appendAliasList(v, i.unitAliases);
    }},
    {"unitIDs", [](InstructionInterObjectSelectionEnabled& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
};

// A key without value stands for the flag itself: "true" switches it on, any other word off.
void setBareFlag(InstructionInterObjectSelectionEnabled& i, const std::string& key)
{
    i.enabled = key == "true";
}

} // namespace

InstructionInterObjectSelectionEnabled::InstructionInterObjectSelectionEnabled() = default;

InstructionInterObjectSelectionEnabled::~InstructionInterObjectSelectionEnabled() = default;

Instruction* InstructionInterObjectSelectionEnabled::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionInterObjectSelectionEnabled>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: InterObjectSelectionEnabled unknown parameter: ",
                        &setBareFlag))
        return nullptr;
    return instruction.release();
}

void InstructionInterObjectSelectionEnabled::execute() {}
