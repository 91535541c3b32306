#include "missions/instructions/InstructionSetPauseEnabled.h"

#include "missions/Mission.h"
#include "missions/MissionManager.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionSetPauseEnabled>> kKeys = {
    {"enabled", [](InstructionSetPauseEnabled& i, const std::string& v) { i.enabled = isTrueString(v); }},
};

// A key without value stands for the flag itself: "true" switches it on, any other word off.
void setBareFlag(InstructionSetPauseEnabled& i, const std::string& key)
{
    i.enabled = key == "true";
}

} // namespace

InstructionSetPauseEnabled::InstructionSetPauseEnabled() = default;

InstructionSetPauseEnabled::~InstructionSetPauseEnabled() = default;

Instruction* InstructionSetPauseEnabled::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetPauseEnabled>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetPauseEnabled unknown parameter: ", &setBareFlag))
        return nullptr;
    return instruction.release();
}

// Without a current mission nothing is set.
void InstructionSetPauseEnabled::execute()
{
    if (Mission* mission = MissionManager::getSingleton()->getMission())
        mission->pauseEnabled = enabled;
}
