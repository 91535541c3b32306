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

    // Sends the units (aliases, then ids, of one faction; with a faction id also its ships, or its units in the
    // star system) to the marker, in the server's copy: ships in the marker's system by one move order, ships
    // elsewhere by the jumps of their route and then the move. The local faction's orders go through the
    // client's connection, another faction's in process through the server's mission services.
    void execute() override;
    // One faction only; the star-system id must exist, and the alias is resolved into it.
    bool validate(GameData* gameData) override;

    int32_t factionID = -1;
    int32_t starsystemID = -1;
    std::wstring starsystemAlias;
    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    std::wstring targetMarkerAlias;
};
