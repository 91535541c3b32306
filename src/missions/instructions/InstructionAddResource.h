#pragma once
// Adds an amount of a resource to a faction's stock (-1: the local player's faction).
// Built by the instruction factory from a "AddResource" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionAddResource : public Instruction {
public:
    InstructionAddResource();
    ~InstructionAddResource() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
    bool validate(GameData* gameData) override;

    std::string resourceType;
    int32_t amount = -1;
    int32_t factionID = -1;
};
