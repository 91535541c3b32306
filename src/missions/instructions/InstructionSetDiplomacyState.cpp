/*
 * Collects faction ids and one status from a node, then applies that status to the listed factions
 * pair by pair when executed. Both the server's and the client's game data are changed directly,
 * so the two copies agree without a message between them. A copy that is absent is passed over,
 * and the other is still changed.
 */
#include "missions/instructions/InstructionSetDiplomacyState.h"

#include "gamedata/GameData.h"
#include "missions/MissionMatch.h"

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

// Every pair in list order, the server's copy before the client's; ids outside the table or without a
// faction in a copy are skipped there.
void InstructionSetDiplomacyState::execute()
{
    for (GameData* data : {missionServerData(), missionClientData()}) {
        if (!data)
            continue;
        // The range is tested first, so an id below 0 or from DIPLOMACY_IDS upwards never reaches
        // setDiplomacyStatus.
        auto usable = [data](int32_t id) {
            return id >= 0 && id < GameData::DIPLOMACY_IDS && data->getFaction(id) != nullptr;
        };
        // Starting j after i visits each pair of positions once: ids 1, 2, 3 give (1,2), (1,3) and
        // (2,3). A list with fewer than two ids sets nothing.
        for (size_t i = 0; i < factionIDs.size(); ++i)
            for (size_t j = i + 1; j < factionIDs.size(); ++j)
                if (usable(factionIDs[i]) && usable(factionIDs[j]))
                    data->setDiplomacyStatus(factionIDs[i], factionIDs[j], state);
    }
}
