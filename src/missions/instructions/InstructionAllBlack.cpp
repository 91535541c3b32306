/*
 * Covers the screen with a black overlay or takes it away, as the enabled flag says. The flag can
 * arrive as a key with a value through kKeys, or as a bare word through setBareFlag; execute()
 * then applies it through the mission's GUI access.
 */
#include "missions/instructions/InstructionAllBlack.h"

#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<InstructionAllBlack>> kKeys = {
    {"enabled", [](InstructionAllBlack& i, const std::string& v) { i.enabled = isTrueString(v); }},
};

// A key without value stands for the flag itself: "true" switches it on, any other word off.
void setBareFlag(InstructionAllBlack& i, const std::string& key)
{
    i.enabled = key == "true";
}

} // namespace

InstructionAllBlack::InstructionAllBlack() = default;

InstructionAllBlack::~InstructionAllBlack() = default;

Instruction* InstructionAllBlack::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionAllBlack>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: AllBlack unknown parameter: ", &setBareFlag))
        return nullptr;
    return instruction.release();
}

void InstructionAllBlack::execute()
{
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    if (!gui)
        return;
    // The cursor runs opposite to the overlay: enabled hides it, disabled brings it back. Without
    // GUI access neither of the two changes.
    gui->setMouseCursorVisible(!enabled);
    if (enabled)
        gui->showOverlay("GlassPane/Black");
    else
        gui->hideOverlay("GlassPane/Black");
}
