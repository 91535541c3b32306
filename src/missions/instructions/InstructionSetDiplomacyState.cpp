#include "missions/instructions/InstructionSetDiplomacyState.h"

#include <memory>

#include "gamedata/DiplomacyStatus.h"
#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetDiplomacyState>> kKeys = {
    {"factionID1", [](InstructionSetDiplomacyState& i, const std::string& v) { i.factionIDs.push_back(readInt(v)); }},
    {"factionID2", [](InstructionSetDiplomacyState& i, const std::string& v) { i.factionIDs.push_back(readInt(v)); }},
    {"factionIDs", [](InstructionSetDiplomacyState& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
    {"state", [](InstructionSetDiplomacyState& i, const std::string& v) { i.state = diplomacyStatusFromString(v); }},
};

} // namespace

InstructionSetDiplomacyState::InstructionSetDiplomacyState() = default;

InstructionSetDiplomacyState::~InstructionSetDiplomacyState() = default;

Instruction* InstructionSetDiplomacyState::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetDiplomacyState>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetDiplomacyStatus unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetDiplomacyState::execute() {}
