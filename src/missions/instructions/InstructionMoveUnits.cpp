#include "missions/instructions/InstructionMoveUnits.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionMoveUnits>> kKeys = {
    {"factionID", [](InstructionMoveUnits& i, const std::string& v) { i.factionID = readInt(v); }},
    {"starsystemID", [](InstructionMoveUnits& i, const std::string& v) { i.starsystemID = readInt(v); }},
    {"starsystemAlias", [](InstructionMoveUnits& i, const std::string& v) { i.starsystemAlias = readAlias(v); }},
    {"unitIDs", [](InstructionMoveUnits& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
    {"unitAliases", [](InstructionMoveUnits& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitAlias", [](InstructionMoveUnits& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"targetMarkerAlias", [](InstructionMoveUnits& i, const std::string& v) { i.targetMarkerAlias = readAlias(v); }},
};

} // namespace

InstructionMoveUnits::InstructionMoveUnits() = default;

InstructionMoveUnits::~InstructionMoveUnits() = default;

Instruction* InstructionMoveUnits::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionMoveUnits>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: MoveUnits unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionMoveUnits::execute() {}
