/*
 * Turns a save node into an instruction that writes the server's game data to a checkpoint file.
 * parse fills the object through its key table; execute later asks checkpointName for the path and
 * passes it with the data to writeSaveGame. The path follows from the campaign and mission current
 * at that moment, not from parsed values, so checkpointName can be static.
 */
#include "missions/instructions/InstructionSave.h"

#include "core/Logging.h"
#include "gamedata/SaveGameFile.h"
#include "missions/Campaign.h"
#include "missions/Mission.h"
#include "missions/MissionManager.h"
#include "missions/MissionMatch.h"

#include <cctype>
#include <memory>
#include <vector>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSave>> kKeys = {
    {"campaign", [](InstructionSave& i, const std::string& v) { i.campaign = v; }},
    {"scenario", [](InstructionSave& i, const std::string& v) { i.scenario = v; }},
};

} // namespace

InstructionSave::InstructionSave() = default;

InstructionSave::~InstructionSave() = default;

Instruction* InstructionSave::parse(const std::string&, const LabelParameters& parameters)
{
    // The unique_ptr frees the half-filled object when readParameters fails; on success release
    // passes ownership to the caller.
    auto instruction = std::make_unique<InstructionSave>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: Save unknown parameter: "))
        return nullptr;
    return instruction.release();
}

namespace {
// Ids become folder names: letters, digits, "_", "-" and "." only, and neither "." nor "..".
bool namesFolder(const std::string& id)
{
    if (id.empty() || id == "." || id == "..")
        return false;
    // With separators shut out, one id is exactly one folder level. The cast matters because
    // isalnum is undefined for a negative char.
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}
} // namespace

std::string InstructionSave::checkpointName()
{
    MissionManager* manager = MissionManager::getSingleton();
    const Mission* mission = manager->getMission();
    std::vector<std::string> folders;
    // An id of "null" counts as none. Campaign c1 with mission m2 gives
    // missions\c1\m2\checkpoint.xml, c1 alone missions\c1\checkpoint.xml, m2 alone
    // missions\m2\checkpoint.xml.
    if (manager->currentCampaign && manager->currentCampaign->id != "null") {
        folders.push_back(manager->currentCampaign->id);
        if (mission && mission->id != "null")
            folders.push_back(mission->id);
    } else if (mission && mission->id != "null") {
        folders.push_back(mission->id);
    } else {
        return "skirmish\\checkpoint.xml";
    }
    std::string name = "missions\\";
    for (const std::string& folder : folders) {
        if (!namesFolder(folder)) {
            logMission("ERROR: InstructionSave: '" + folder + "' cannot name a folder");
            return std::string();
        }
        name += folder + "\\";
    }
    return name + "checkpoint.xml";
}

// The parameters are not read: the current campaign and mission name the checkpoint.
void InstructionSave::execute()
{
    GameData* data = missionServerData();
    // An empty name means an id was refused and logged, so no file is written.
    const std::string name = checkpointName();
    if (data && !name.empty())
        writeSaveGame(data, name);
}
