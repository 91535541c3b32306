#pragma once
// Sets the current mission's skip-battle-init-menu flag. Takes no parameters.
// Built by the instruction factory from a "SkipBattleInitMenu" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSkipBattleInitMenu : public Instruction {
public:
    InstructionSkipBattleInitMenu();
    ~InstructionSkipBattleInitMenu() override;

    // Whatever parameter text the label gives is ignored.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
};
