#pragma once
// Asks the application to leave the mission for the main menu. Takes no parameters.
// Built by the instruction factory from a "BackToMainMenu" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionBackToMainMenu : public Instruction {
public:
    InstructionBackToMainMenu();
    ~InstructionBackToMainMenu() override;

    // Whatever parameter text the label gives is ignored.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
};
