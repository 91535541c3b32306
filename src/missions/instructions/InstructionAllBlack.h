#pragma once
// Shows or hides the black full-screen element (and the mouse cursor the other way).
// Built by the instruction factory from a "AllBlack" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionAllBlack : public Instruction {
public:
    InstructionAllBlack();
    ~InstructionAllBlack() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    bool enabled = true;
};
