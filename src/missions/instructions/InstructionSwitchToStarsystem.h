#pragma once
// Requests the star-system scene of a star system through its own event source.
// Built by the instruction factory from a "SwitchToStarsystem" node; owned by its step.
#include <string>

#include "core/EventSource.h"
#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSwitchToStarsystem : public Instruction, public EventSource {
public:
    InstructionSwitchToStarsystem();
    ~InstructionSwitchToStarsystem() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    void execute() override;
    bool validate(GameData* gameData) override;

    std::wstring starsystemAlias;
    int32_t starsystemID = -1;
};
