/*
 * Copies a campaign and a scenario name from the node into the mission manager as pending values
 * and leaves the change itself to the manager.
 */
#include "missions/instructions/InstructionNewScenario.h"

#include "missions/MissionManager.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionNewScenario>> kKeys = {
    {"campaign", [](InstructionNewScenario& i, const std::string& v) { i.campaign = v; }},
    {"scenario", [](InstructionNewScenario& i, const std::string& v) { i.scenario = v; }},
};

} // namespace

InstructionNewScenario::InstructionNewScenario() = default;

InstructionNewScenario::~InstructionNewScenario() = default;

Instruction* InstructionNewScenario::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionNewScenario>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: NewScenario unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// The mission manager's next update switches to the pending scenario.
void InstructionNewScenario::execute()
{
    MissionManager* manager = MissionManager::getSingleton();
    // Both values are overwritten together. A node that gives only the scenario therefore sets the
    // pending campaign to an empty string, and a later run replaces a pair still waiting.
    manager->pendingCampaign = campaign;
    manager->pendingScenario = scenario;
}
