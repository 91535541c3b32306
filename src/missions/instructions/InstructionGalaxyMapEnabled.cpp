#include "missions/instructions/InstructionGalaxyMapEnabled.h"

#include "missions/Mission.h"
#include "missions/MissionManager.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionGalaxyMapEnabled>> kKeys = {
    {"enabled", [](InstructionGalaxyMapEnabled& i, const std::string& v) { i.enabled = isTrueString(v); }},
};

// A key without value stands for the flag itself: "true" switches it on, any other word off.
void setBareFlag(InstructionGalaxyMapEnabled& i, const std::string& key)
{
    i.enabled = key == "true";
}

} // namespace

InstructionGalaxyMapEnabled::InstructionGalaxyMapEnabled() = default;

InstructionGalaxyMapEnabled::~InstructionGalaxyMapEnabled() = default;

Instruction* InstructionGalaxyMapEnabled::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionGalaxyMapEnabled>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: GalaxyMapEnabled unknown parameter: ", &setBareFlag))
        return nullptr;
    return instruction.release();
}

// Without a current mission nothing is set.
void InstructionGalaxyMapEnabled::execute()
{
    if (Mission* mission = MissionManager::getSingleton()->getMission())
        mission->galaxyMapAllowed = enabled;
}
