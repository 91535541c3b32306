/*
 * Ends the mission's stay on screen by handing the host a request for the main menu; parse()
 * builds the instruction without reading its parameters, so it cannot fail on an unknown key.
 */
#include "missions/instructions/InstructionBackToMainMenu.h"

#include "missions/MissionHost.h"

#include <memory>

InstructionBackToMainMenu::InstructionBackToMainMenu() = default;

InstructionBackToMainMenu::~InstructionBackToMainMenu() = default;

Instruction* InstructionBackToMainMenu::parse(const std::string&, const LabelParameters&)
{
    auto instruction = std::make_unique<InstructionBackToMainMenu>();
    return instruction.release();
}

// The application's next update carries the return out.
void InstructionBackToMainMenu::execute()
{
    // Without a host the request is dropped.
    if (MissionHost* host = MissionHost::get())
        host->requestReturnToMainMenu();
}
