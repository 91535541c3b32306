/*
 * Takes one faction id from a node and sets that faction's InvisibleForDiplomacy flag in the
 * server's and the client's game data. validate can report an unknown id beforehand; execute
 * itself passes over it without a log line. The flag is only ever switched on here.
 */
#include "missions/instructions/InstructionSetFactionInvisible.h"

#include "core/Logging.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetFactionInvisible>> kKeys = {
    {"factionID", [](InstructionSetFactionInvisible& i, const std::string& v) { i.factionID = readInt(v); }},
};

} // namespace

InstructionSetFactionInvisible::InstructionSetFactionInvisible() = default;

InstructionSetFactionInvisible::~InstructionSetFactionInvisible() = default;

Instruction* InstructionSetFactionInvisible::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetFactionInvisible>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetFactionInvisible unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionSetFactionInvisible::execute()
{
    // Each copy has its own Faction object, so the flag is set in both. A missing copy or a
    // faction absent from one does not stop the other.
    for (GameData* data : {missionServerData(), missionClientData()})
        if (Faction* faction = data ? data->getFaction(factionID) : nullptr)
            faction->InvisibleForDiplomacy = true;
}

bool InstructionSetFactionInvisible::validate(GameData* gameData)
{
    // Without game data there is nothing to check against, and the instruction passes. A node that
    // gave no factionID is looked up as -1.
    if (!gameData || gameData->getFaction(factionID))
        return true;
    logMission("ERROR: InstructionSetFactionInvisible has unknown FactionID: " + std::to_string(factionID));
    return false;
}
