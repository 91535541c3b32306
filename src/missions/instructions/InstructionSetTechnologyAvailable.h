#pragma once
// Sends a technology message for the local player through its own event source.
// Built by the instruction factory from a "SetTechnologyAvailable" node; owned by its step.
#include <string>

#include "core/EventSource.h"
#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSetTechnologyAvailable : public Instruction, public EventSource {
public:
    InstructionSetTechnologyAvailable();
    ~InstructionSetTechnologyAvailable() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;

    std::string tech;
    std::string core;
    int32_t level = 0;
};
