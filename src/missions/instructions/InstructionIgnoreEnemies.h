#pragma once
// Sets the ignored flag of the listed ships and structures. A node should give the flag;
// without it the flag is off.
// Built by the instruction factory; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionIgnoreEnemies : public Instruction {
public:
    InstructionIgnoreEnemies();
    ~InstructionIgnoreEnemies() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    bool enabled = false;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
};
