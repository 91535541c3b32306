#pragma once
// Moves units, chosen by alias, faction and star system, to another faction.
// Built by the instruction factory from a "SetUnitFactionID" node; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetUnitFactionID : public Instruction {
public:
    InstructionSetUnitFactionID();
    ~InstructionSetUnitFactionID() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    int32_t newFactionID = -1;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> factionIDs;
    std::vector<std::wstring> starsystemAliases;
    std::vector<int32_t> starsystemIDs;
};
