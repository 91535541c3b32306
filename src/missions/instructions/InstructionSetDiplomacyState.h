#pragma once
// Sets the diplomacy status between every pair of the listed factions. The three faction
// keys append to one list.
// Built by the instruction factory; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetDiplomacyState : public Instruction {
public:
    InstructionSetDiplomacyState();
    ~InstructionSetDiplomacyState() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    std::vector<int32_t> factionIDs;
    int32_t state = 0;
};
