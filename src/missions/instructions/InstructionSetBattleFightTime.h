#pragma once
// Stores the battle fight times of the current mission.
// Built by the instruction factory from a "SetBattleFightTime" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetBattleFightTime : public Instruction {
public:
    InstructionSetBattleFightTime();
    ~InstructionSetBattleFightTime() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // A value that is not negative becomes the current mission's; without a mission nothing changes.
    void execute() override;

    float min = -1.0f;
    float max = -1.0f;
};
