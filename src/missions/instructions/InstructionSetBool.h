#pragma once
// Sets a bool mission variable.
// Built by the instruction factory from a "SetBool" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetBool : public Instruction {
public:
    InstructionSetBool();
    ~InstructionSetBool() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    std::string variableName;
    bool value = true;
};
