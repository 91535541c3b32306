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

    // Each unit of the client's copy (aliases, then ids) that has a visual gets an explosion of the template at
    // a random offset (x in -2..2, z in -1..1) started on it by the host.
    void execute() override;
    // Unknown aliases and ids are logged; the template name is not checked.
    bool validate(GameData* gameData) override;

    std::string explosionID;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> unitIDs;
};
