#pragma once
// Sets the current mission's pause-enabled flag.
// Built by the instruction factory from a "SetPauseEnabled" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetPauseEnabled : public Instruction {
public:
    InstructionSetPauseEnabled();
    ~InstructionSetPauseEnabled() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    bool enabled = true;
};
