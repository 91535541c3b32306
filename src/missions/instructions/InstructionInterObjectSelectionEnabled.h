#pragma once
// Sets the selectable flag of the listed units, or of all the local faction's units.
// Built by the instruction factory from a "InterObjectSelectionEnabled" node; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionInterObjectSelectionEnabled : public Instruction {
public:
    InstructionInterObjectSelectionEnabled();
    ~InstructionInterObjectSelectionEnabled() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    bool enabled = true;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
};
