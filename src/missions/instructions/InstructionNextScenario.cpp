/*
 * Passes the node's campaign, episode and completion flag to the progress update of the player
 * profile, then has the host write the profile.
 */
#include "missions/instructions/InstructionNextScenario.h"

#include "core/PlayerProfile.h"
#include "missions/MissionHost.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionNextScenario>> kKeys = {
    {"nextCampaign", [](InstructionNextScenario& i, const std::string& v) { i.nextCampaign = v; }},
    {"nextEpisode", [](InstructionNextScenario& i, const std::string& v) { i.nextEpisode = readInt(v); }},
    {"campaignComplete", [](InstructionNextScenario& i, const std::string& v) {
        i.campaignComplete = isTrueString(v);
    }},
};

} // namespace

InstructionNextScenario::InstructionNextScenario() = default;

InstructionNextScenario::~InstructionNextScenario() = default;

Instruction* InstructionNextScenario::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionNextScenario>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: InstructionNextScenario unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionNextScenario::execute()
{
    MissionHost* host = MissionHost::get();
    PlayerProfile* profile = host ? host->getPlayerProfile() : nullptr;
    // The episode starts at -1, so a node without that key records nothing, even with
    // campaignComplete set. 0 is refused too; 1 is the lowest that counts.
    if (!profile || nextEpisode <= 0)
        return;
    // The update has to come before the write, which would otherwise save the old progress.
    updateCampaignProgress(*profile, nextCampaign, nextEpisode, campaignComplete);
    host->writePlayerProfile();
}
