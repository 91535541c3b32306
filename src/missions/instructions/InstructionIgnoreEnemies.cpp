#include "missions/instructions/InstructionIgnoreEnemies.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionIgnoreEnemies>> kKeys = {
    {"enabled", [](InstructionIgnoreEnemies& i, const std::string& v) { i.enabled = isTrueString(v); }},
    {"unitAliases", [](InstructionIgnoreEnemies& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitIDs", [](InstructionIgnoreEnemies& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
};

} // namespace

InstructionIgnoreEnemies::InstructionIgnoreEnemies() = default;

InstructionIgnoreEnemies::~InstructionIgnoreEnemies() = default;

Instruction* InstructionIgnoreEnemies::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionIgnoreEnemies>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: IgnoreEnemies unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionIgnoreEnemies::execute() {}
