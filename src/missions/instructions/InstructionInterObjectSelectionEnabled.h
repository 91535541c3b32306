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

    // `selectable` := enabled in the client's copy: without lists for every unit of the local faction, else for
    // each alias found and each id among the local faction's units.
    void execute() override;
    // Unknown aliases are logged; an unknown id only makes the answer false.
    bool validate(GameData* gameData) override;

    bool enabled = true;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
};
