#pragma once
// Destroys the listed ships and structures through the server.
// Built by the instruction factory from a "DestroySpaceUnits" node; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionDestroySpaceUnits : public Instruction {
public:
    InstructionDestroySpaceUnits();
    ~InstructionDestroySpaceUnits() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
};
