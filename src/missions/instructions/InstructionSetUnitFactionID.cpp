#include "missions/instructions/InstructionSetUnitFactionID.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetUnitFactionID>> kKeys = {
    {"newFactionID", [](InstructionSetUnitFactionID& i, const std::string& v) { i.newFactionID = readInt(v); }},
    {"unitAliases", [](InstructionSetUnitFactionID& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitAlias", [](InstructionSetUnitFactionID& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"factionID", [](InstructionSetUnitFactionID& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
    {"factionIDs", [](InstructionSetUnitFactionID& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
    {"starsystemAlias", [](InstructionSetUnitFactionID& i, const std::string& v) {
        appendAliasList(v, i.starsystemAliases);
    }},
    {"starsystemAliases", [](InstructionSetUnitFactionID& i, const std::string& v) {
        appendAliasList(v, i.starsystemAliases);
    }},
    {"starsystemID", [](InstructionSetUnitFactionID& i, const std::string& v) { appendIntList(v, i.starsystemIDs); }},
    {"starsystemIDs", [](InstructionSetUnitFactionID& i, const std::string& v) {
        appendIntList(v, i.starsystemIDs);
    }},
};

} // namespace

InstructionSetUnitFactionID::InstructionSetUnitFactionID() = default;

InstructionSetUnitFactionID::~InstructionSetUnitFactionID() = default;

Instruction* InstructionSetUnitFactionID::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetUnitFactionID>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetUnitFactionID unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetUnitFactionID::execute() {}
