#pragma once
// Requests the galaxy map scene through its own event source. Takes no parameters.
// Built by the instruction factory from a "SwitchToGalaxymap" node; owned by its step.
#include <string>

#include "core/EventSource.h"
#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSwitchToGalaxymap : public Instruction, public EventSource {
public:
    InstructionSwitchToGalaxymap();
    ~InstructionSwitchToGalaxymap() override;

    // Whatever parameter text the label gives is ignored.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
};
