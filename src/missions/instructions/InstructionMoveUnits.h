#pragma once
// Orders units of one faction to a marker, across star systems along a route. The orders go
// out through its own event source like a player's.
// Built by the instruction factory; owned by its step.
#include <string>
#include <vector>

#include "core/EventSource.h"
#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionMoveUnits : public Instruction, public EventSource {
public:
    InstructionMoveUnits();
    ~InstructionMoveUnits() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // Carried out once this type's own rules land.
    void execute() override;

    int32_t factionID = -1;
    int32_t starsystemID = -1;
    std::wstring starsystemAlias;
    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    std::wstring targetMarkerAlias;
};
