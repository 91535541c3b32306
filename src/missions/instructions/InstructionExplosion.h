#pragma once
// Attaches an explosion effect of a named template to each listed unit's visual.
// Built by the instruction factory from a "Explosion" node; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionExplosion : public Instruction {
public:
    InstructionExplosion();
    ~InstructionExplosion() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    std::string explosionID;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
};
