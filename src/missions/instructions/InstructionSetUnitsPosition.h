#pragma once
// Puts units at a marker in both game-data copies and the current scene.
// Built by the instruction factory from a "SetUnitsPosition" node; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetUnitsPosition : public Instruction {
public:
    InstructionSetUnitsPosition();
    ~InstructionSetUnitsPosition() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    std::wstring targetMarkerAlias;
};
