#include "missions/instructions/InstructionSwitchToStarsystem.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSwitchToStarsystem>> kKeys = {
    {"starsystemAlias", [](InstructionSwitchToStarsystem& i, const std::string& v) {
        i.starsystemAlias = readAlias(v);
    }},
    {"starsystemID", [](InstructionSwitchToStarsystem& i, const std::string& v) { i.starsystemID = readInt(v); }},
};

} // namespace

InstructionSwitchToStarsystem::InstructionSwitchToStarsystem() = default;

InstructionSwitchToStarsystem::~InstructionSwitchToStarsystem() = default;

Instruction* InstructionSwitchToStarsystem::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSwitchToStarsystem>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SwitchToStarsystem unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSwitchToStarsystem::execute() {}
