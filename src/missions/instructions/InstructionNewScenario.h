#pragma once
// Asks the mission manager to change to another campaign and scenario.
// Built by the instruction factory from a "NewScenario" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionNewScenario : public Instruction {
public:
    InstructionNewScenario();
    ~InstructionNewScenario() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    std::string campaign;
    std::string scenario;
};
