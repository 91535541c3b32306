#include "missions/instructions/InstructionSkipBattleInitMenu.h"

#include <memory>

InstructionSkipBattleInitMenu::InstructionSkipBattleInitMenu() = default;

InstructionSkipBattleInitMenu::~InstructionSkipBattleInitMenu() = default;

Instruction* InstructionSkipBattleInitMenu::parse(const std::string&, const LabelParameters&)
{
    auto instruction = std::make_unique<InstructionSkipBattleInitMenu>();
    return instruction.release();
}

void InstructionSkipBattleInitMenu::execute() {}
