/*
 * Sets the current mission's skipBattleInitMenu flag when executed; the node's parameters are
 * ignored, so parse has no key table and, unlike instructions that read keys, does not fail on an
 * unknown one.
 */
#include "missions/instructions/InstructionSkipBattleInitMenu.h"

#include "missions/Mission.h"
#include "missions/MissionManager.h"

#include <memory>

InstructionSkipBattleInitMenu::InstructionSkipBattleInitMenu() = default;

InstructionSkipBattleInitMenu::~InstructionSkipBattleInitMenu() = default;

Instruction* InstructionSkipBattleInitMenu::parse(const std::string&, const LabelParameters&)
{
    auto instruction = std::make_unique<InstructionSkipBattleInitMenu>();
    return instruction.release();
}

// Without a current mission nothing is set.
void InstructionSkipBattleInitMenu::execute()
{
    if (Mission* mission = MissionManager::getSingleton()->getMission())
        mission->skipBattleInitMenu = true;
}
