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

    // The spawn point of the server's copy leaves the fleet spawn manager's active table (not activate),
    // spawns once now without entering it (once), or enters it with its counter at 0.
    void execute() override;
    // The alias is given and names a spawn point of the copy.
    bool validate(GameData* gameData) override;

    std::wstring alias;
    bool activate = true;
    bool once = false;
};
