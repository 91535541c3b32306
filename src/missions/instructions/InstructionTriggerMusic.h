#pragma once
// Sends a music command (theme, intensity, hold) through its own dispatcher.
// Built by the instruction factory from a "TriggerMusic" node; owned by its step.
#include <string>

#include "core/MessageDispatcher.h"
#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionTriggerMusic : public Instruction, public MessageDispatcher {
public:
    InstructionTriggerMusic();
    ~InstructionTriggerMusic() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    int32_t themeID = -3;
    float intensity = -1.0f;
    bool holdIntensity = false;
};
