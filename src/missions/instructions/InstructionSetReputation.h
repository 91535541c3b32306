#pragma once
// Reads a faction's reputation value; carrying it out changes nothing.
// Built by the instruction factory from a "SetReputation" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetReputation : public Instruction {
public:
    InstructionSetReputation();
    ~InstructionSetReputation() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    int32_t factionID = -1;
    int32_t value = 0;
};
