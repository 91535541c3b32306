#pragma once
// Pauses or resumes every running battle on the server.
// Built by the instruction factory from a "PauseBattle" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionPauseBattle : public Instruction {
public:
    InstructionPauseBattle();
    ~InstructionPauseBattle() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // The server pauses every running battle (enabled) or resumes every paused one.
    void execute() override;

    bool enabled = true;
};
