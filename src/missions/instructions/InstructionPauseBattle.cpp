/*
 * Reads a single flag, given with its key or as a bare word, and passes it on to the server's
 * mission services.
 */
#include "missions/instructions/InstructionPauseBattle.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/MissionServerServices.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionPauseBattle>> kKeys = {
    {"enabled", [](InstructionPauseBattle& i, const std::string& v) { i.enabled = isTrueString(v); }},
};

// A key without value stands for the flag itself: "true" switches it on, any other word off.
void setBareFlag(InstructionPauseBattle& i, const std::string& key)
{
    // Compared exactly, so "True" or "1" as a bare word means resume.
    i.enabled = key == "true";
}

} // namespace

InstructionPauseBattle::InstructionPauseBattle() = default;

InstructionPauseBattle::~InstructionPauseBattle() = default;

Instruction* InstructionPauseBattle::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionPauseBattle>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: PauseBattle unknown parameter: ", &setBareFlag))
        return nullptr;
    return instruction.release();
}

void InstructionPauseBattle::execute()
{
    // Without mission services the call does nothing. No list of paused battles is kept here, so
    // resuming takes another instruction with the flag off.
    if (MissionServerServices* services = MissionServerServices::get())
        services->pauseAllBattles(enabled);
}
