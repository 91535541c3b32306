#pragma once
// Records campaign progress in the player profile and saves it.
// Built by the instruction factory from a "SetNextScenario" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionNextScenario : public Instruction {
public:
    InstructionNextScenario();
    ~InstructionNextScenario() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    std::string nextCampaign;
    int32_t nextEpisode = -1;
    bool campaignComplete = false;
};
