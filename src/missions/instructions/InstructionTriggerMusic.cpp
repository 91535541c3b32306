/*
 * Passes a music request with theme, intensity and hold flag from the mission label to the mission
 * host. parse overwrites only the fields whose keys the label gives, so a label with just an
 * intensity leaves the theme at its default of -3. execute hands the three values over unchanged.
 */
#include "missions/instructions/InstructionTriggerMusic.h"

#include "missions/MissionHost.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionTriggerMusic>> kKeys = {
    {"themeID", [](InstructionTriggerMusic& i, const std::string& v) { i.themeID = readInt(v); }},
    {"intensity", [](InstructionTriggerMusic& i, const std::string& v) { i.intensity = readFloat(v); }},
    {"holdIntensity", [](InstructionTriggerMusic& i, const std::string& v) { i.holdIntensity = isTrueString(v); }},
};

} // namespace

InstructionTriggerMusic::InstructionTriggerMusic() = default;

InstructionTriggerMusic::~InstructionTriggerMusic() = default;

Instruction* InstructionTriggerMusic::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionTriggerMusic>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: InstructionTriggerMusic unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// Theme -3 keeps the current theme and intensity -1 the last intensity; the host sends the request to the
// music manager when there is one.
void InstructionTriggerMusic::execute()
{
    // Without a host the request is dropped silently; it is not kept for a later call.
    if (MissionHost* host = MissionHost::get())
        host->triggerMusic(themeID, intensity, holdIntensity);
}
