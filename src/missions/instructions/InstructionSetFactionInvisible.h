#pragma once
// Marks a faction as invisible for diplomacy.
// Built by the instruction factory from a "SetFactionInvisible" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetFactionInvisible : public Instruction {
public:
    InstructionSetFactionInvisible();
    ~InstructionSetFactionInvisible() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
    bool validate(GameData* gameData) override;

    int32_t factionID = -1;
};
