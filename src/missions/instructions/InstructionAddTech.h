#pragma once
// Gives the local player's faction a technology by name.
// Built by the instruction factory from a "AddTech" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionAddTech : public Instruction {
public:
    InstructionAddTech();
    ~InstructionAddTech() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
    bool validate(GameData* gameData) override;

    std::string techID;
};
