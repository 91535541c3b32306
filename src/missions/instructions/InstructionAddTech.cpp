/*
 * Teaches the local player's faction one technology, named by techID. The label's text is stored
 * as it stands by parse(); validate() looks the name up among the loaded technologies, while
 * execute() passes it on to the faction without a check of its own.
 */
#include "missions/instructions/InstructionAddTech.h"

#include "core/Logging.h"
#include "core/ResourceMananger.h"
#include "gamedata/Faction.h"
#include "gamedata/Technology.h"
#include "missions/MissionHost.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionAddTech>> kKeys = {
    {"techID", [](InstructionAddTech& i, const std::string& v) { i.techID = v; }},
};

} // namespace

InstructionAddTech::InstructionAddTech() = default;

InstructionAddTech::~InstructionAddTech() = default;

Instruction* InstructionAddTech::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionAddTech>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: AddTech unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// Only the client's copy learns the technology.
void InstructionAddTech::execute()
{
    MissionHost* host = MissionHost::get();
    // Without a host or a local faction the instruction does nothing.
    if (Faction* local = host ? host->getLocalFaction() : nullptr)
        local->addTechnologyByName(techID);
}

bool InstructionAddTech::validate(GameData* gameData)
{
    // Without a match to check against there is nothing to validate, as for goals.
    if (!gameData)
        return true;
    // The match only decides whether to check at all; the name itself is looked up in the
    // "Technologies" resource group, so a technology no faction owns yet is still valid.
    if (ResourceMananger::getSingleton()->getResource<Technology>("Technologies", techID))
        return true;
    logMission("InstructionAddTech has unknown TechID '" + techID + "'");
    return false;
}
