#pragma once
// Sets the current mission's fixed-camera flag.
// Built by the instruction factory from a "FixedCamera" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionFixedCamera : public Instruction {
public:
    InstructionFixedCamera();
    ~InstructionFixedCamera() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    bool enabled = true;
};
