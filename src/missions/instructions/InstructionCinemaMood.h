#pragma once
// Shows or hides the letterbox bars (and the star-system screen the other way).
// Built by the instruction factory from a "CinemaMood" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionCinemaMood : public Instruction {
public:
    InstructionCinemaMood();
    ~InstructionCinemaMood() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    bool enabled = true;
};
