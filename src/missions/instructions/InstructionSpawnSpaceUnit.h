#pragma once
// Adds one unit of the mission's ship file at a marker.
// Built by the instruction factory from a "SpawnSpaceUnit" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSpawnSpaceUnit : public Instruction {
public:
    InstructionSpawnSpaceUnit();
    ~InstructionSpawnSpaceUnit() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    std::wstring unitAlias;
    int32_t factionID = -1;
    std::wstring markerAlias;
};
