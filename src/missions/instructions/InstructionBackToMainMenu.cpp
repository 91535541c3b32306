#include "missions/instructions/InstructionBackToMainMenu.h"

#include <memory>

InstructionBackToMainMenu::InstructionBackToMainMenu() = default;

InstructionBackToMainMenu::~InstructionBackToMainMenu() = default;

Instruction* InstructionBackToMainMenu::parse(const std::string&, const LabelParameters&)
{
    auto instruction = std::make_unique<InstructionBackToMainMenu>();
    return instruction.release();
}

void InstructionBackToMainMenu::execute() {}
