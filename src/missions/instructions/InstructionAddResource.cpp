/*
 * Credits a faction's stock with an amount of one resource, in the server's and the client's copy
 * of the match alike. parse() fills the fields from the label through kKeys, validate() checks the
 * resource name and the amount against a match, and execute() turns the name into a ResourceType
 * each time it runs.
 */
#include "missions/instructions/InstructionAddResource.h"

#include "core/Logging.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/ResourceType.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionAddResource>> kKeys = {
    {"resourceType", [](InstructionAddResource& i, const std::string& v) { i.resourceType = v; }},
    {"amount", [](InstructionAddResource& i, const std::string& v) { i.amount = readInt(v); }},
    {"factionID", [](InstructionAddResource& i, const std::string& v) { i.factionID = readInt(v); }},
};

} // namespace

InstructionAddResource::InstructionAddResource() = default;

InstructionAddResource::~InstructionAddResource() = default;

Instruction* InstructionAddResource::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionAddResource>();
    // On failure the unique_ptr frees the half-filled instruction; on success release() hands
    // ownership to the caller.
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: AddResource unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// A faction id of -1 becomes the local faction's and stays so; the server's copy first, then the client's.
void InstructionAddResource::execute()
{
    const ResourceType type = resourceTypeFromString(resourceType);
    // The value -1 marks a name that is no resource type; nothing is credited then.
    if (static_cast<int>(type) == -1)
        return;
    if (factionID == -1)
        factionID = missionLocalFactionId();
    // Each copy is looked up on its own, so a missing copy or faction skips only that side. With
    // amount 500, both stocks get 500.0 added when both are there.
    for (GameData* data : {missionServerData(), missionClientData()}) {
        Faction* faction = data ? data->getFaction(factionID) : nullptr;
        if (faction && faction->resources)
            faction->resources->resources.add(type, static_cast<float>(amount));
    }
}

bool InstructionAddResource::validate(GameData* gameData)
{
    // Without a match to check against there is nothing to validate, as for goals.
    if (!gameData)
        return true;
    bool result = true;
    if (resourceType.empty()) {
        logMission("ERROR: InstructionAddResource missing 'resourceType'");
        result = false;
    } else if (static_cast<int>(resourceTypeFromString(resourceType)) == -1) {
        logMission("ERROR: InstructionAddResource has unknown ResourceType '" + resourceType + "'");
        result = false;
    }
    // The field starts at -1, so an amount never given is caught here, and so is a negative one; 0
    // passes. Both checks run, so one pass can log two errors.
    if (amount < 0) {
        logMission("ERROR: InstructionAddResource missing 'amount'");
        result = false;
    }
    return result;
}
