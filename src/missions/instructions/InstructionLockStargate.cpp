#include "missions/instructions/InstructionLockStargate.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionLockStargate>> kKeys = {
    {"stargateAliases", [](InstructionLockStargate& i, const std::string& v) {
        appendAliasList(v, i.stargateAliases);
    }},
    {"stargateIDs", [](InstructionLockStargate& i, const std::string& v) { appendIntList(v, i.stargateIDs); }},
    {"lock", [](InstructionLockStargate& i, const std::string& v) { i.lock = isTrueString(v); }},
    {"visible", [](InstructionLockStargate& i, const std::string& v) { i.visible = isTrueString(v); }},
    {"factionIDs", [](InstructionLockStargate& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
};

} // namespace

InstructionLockStargate::InstructionLockStargate() = default;

InstructionLockStargate::~InstructionLockStargate() = default;

Instruction* InstructionLockStargate::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionLockStargate>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: LockStargate unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionLockStargate::execute() {}
