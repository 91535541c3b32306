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

    // The named ships and structures of the server's copy get `ignored` := enabled (aliases, then ids); the
    // client's copy is left alone.
    void execute() override;
    // Every unit named is a ship or structure of the copy.
    bool validate(GameData* gameData) override;

    bool enabled = false;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
};
