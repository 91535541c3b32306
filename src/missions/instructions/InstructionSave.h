#pragma once
// Writes the server's game data as the mission's checkpoint savegame. Its campaign and
// scenario are read and kept, not used.
// Built by the instruction factory; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSave : public Instruction {
public:
    InstructionSave();
    ~InstructionSave() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
    // The savegame name of the checkpoint, under the savegames folder; empty (logged) when an id cannot
    // name a folder.
    static std::string checkpointName();

    std::string campaign;
    std::string scenario;
};
