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

    // Each ship or structure found in the client's copy (aliases, then ids) is killed by the server in a
    // battle view, else removed from the server's copy and destroyed (the clients are told).
    void execute() override;
    // Every unit named is a ship or structure of the copy.
    bool validate(GameData* gameData) override;

    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
};
