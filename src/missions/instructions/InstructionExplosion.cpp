#include "missions/instructions/InstructionExplosion.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionExplosion>> kKeys = {
    {"explosionID", [](InstructionExplosion& i, const std::string& v) { i.explosionID = v; }},
    {"unitAliases", [](InstructionExplosion& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitIDs", [](InstructionExplosion& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
};

} // namespace

InstructionExplosion::InstructionExplosion() = default;

InstructionExplosion::~InstructionExplosion() = default;

Instruction* InstructionExplosion::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionExplosion>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: Explosion unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionExplosion::execute() {}
