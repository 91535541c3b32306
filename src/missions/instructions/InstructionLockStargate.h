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

    // Carried out once this type's own rules land.
    void execute() override;

    std::vector<std::wstring> stargateAliases;
    std::vector<int32_t> stargateIDs;
    bool lock = true;
    bool visible = true;
    std::vector<int32_t> factionIDs;
};
