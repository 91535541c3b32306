#pragma once
// Looks up units by alias, id, faction and star system to damage them, absolutely or
// relative to their hit points.
// Built by the instruction factory; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionDamageSpaceUnits : public Instruction {
public:
    InstructionDamageSpaceUnits();
    ~InstructionDamageSpaceUnits() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Looks the units up in the client's copy and changes nothing: how the damage, the relative flag and the
    // faction and star-system sets would apply is not settled.
    void execute() override;
    // Every unit named is a ship or structure of the copy.
    bool validate(GameData* gameData) override;

    int32_t damage = 0;
    bool relative = false;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
    std::vector<int32_t> factionIDs;
    std::vector<std::wstring> starsystemAliases;
    std::vector<int32_t> starsystemIDs;
};
