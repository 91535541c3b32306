#pragma once
// Registers, removes or fires once a fleet spawn object found by alias.
// Built by the instruction factory from a "FleetSpawnObjectActivation" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionFleetSpawnObjectActivation : public Instruction {
public:
    InstructionFleetSpawnObjectActivation();
    ~InstructionFleetSpawnObjectActivation() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    std::wstring alias;
    bool activate = true;
    bool once = false;
};
