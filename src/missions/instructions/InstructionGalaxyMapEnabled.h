#pragma once
// Sets the current mission's galaxy-map flag.
// Built by the instruction factory from a "GalaxyMapEnabled" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionGalaxyMapEnabled : public Instruction {
public:
    InstructionGalaxyMapEnabled();
    ~InstructionGalaxyMapEnabled() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    bool enabled = true;
};
