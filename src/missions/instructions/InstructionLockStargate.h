#pragma once
// Locks or unlocks stargates for factions through the server, shown or hidden.
// Built by the instruction factory from a "LockStargate" node; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionLockStargate : public Instruction {
public:
    InstructionLockStargate();
    ~InstructionLockStargate() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Each stargate of the server's copy (aliases, then ids) is locked or unlocked for every listed faction in
    // turn, stargate by stargate, by the server.
    void execute() override;
    bool validate(GameData* gameData) override;

    std::vector<std::wstring> stargateAliases;
    std::vector<int32_t> stargateIDs;
    bool lock = true;
    bool visible = true;
    std::vector<int32_t> factionIDs;
};
