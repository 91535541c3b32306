#pragma once
// Adds one fleet of the mission's ship file at a marker.
// Built by the instruction factory from a "SpawnFleet" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSpawnFleet : public Instruction {
public:
    InstructionSpawnFleet();
    ~InstructionSpawnFleet() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    std::wstring fleetID;
    int32_t factionID = -1;
    std::wstring markerAlias;
};
