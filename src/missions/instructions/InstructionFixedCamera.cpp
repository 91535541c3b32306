/*
 * Switches the fixed-camera flag of the running mission on or off. parse() reads the wanted state
 * into enabled, and execute() copies it to the mission; acting on the flag is left to whoever
 * reads it there.
 */
#include "missions/instructions/InstructionFixedCamera.h"

#include "missions/Mission.h"
#include "missions/MissionManager.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionFixedCamera>> kKeys = {
    {"enabled", [](InstructionFixedCamera& i, const std::string& v) { i.enabled = isTrueString(v); }},
};

} // namespace

InstructionFixedCamera::InstructionFixedCamera() = default;

InstructionFixedCamera::~InstructionFixedCamera() = default;

Instruction* InstructionFixedCamera::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionFixedCamera>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: FixedCamera unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// Without a current mission nothing is set.
void InstructionFixedCamera::execute()
{
    // The mission is fetched at execution, not at parsing, so the flag lands on whichever mission
    // is current then.
    if (Mission* mission = MissionManager::getSingleton()->getMission())
        mission->fixedCamera = enabled;
}
