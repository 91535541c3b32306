#pragma once
// Adds the units of a mission file to the server's game data.
// Built by the instruction factory from a "SpawnSpaceUnits" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSpawnSpaceUnits : public Instruction {
public:
    InstructionSpawnSpaceUnits();
    ~InstructionSpawnSpaceUnits() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    std::string filename;
};
