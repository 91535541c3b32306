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

    // Every unit of the mission file "<filename>.xml" (its "faction" elements, each with an "id" and units in
    // the savegame's form) added to the server's copy with its announcement and handed to the running battles
    // of its star system; a unit without a location goes to the local faction's home system. A refused unit
    // is logged and deleted; a refused file (name, size, unit count) adds nothing.
    void execute() override;

    std::string filename;
};
