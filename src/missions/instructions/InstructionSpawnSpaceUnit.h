#pragma once
// Adds one unit of the mission's ship file at a marker.
// Built by the instruction factory from a "SpawnSpaceUnit" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSpawnSpaceUnit : public Instruction {
public:
    InstructionSpawnSpaceUnit();
    ~InstructionSpawnSpaceUnit() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // The first unit by id of the mission's ship file with the alias, placed in a star system (at the marker
    // when there is one), given to the faction with its layout values and added to the server's copy with its
    // announcement; the file's other units are discarded.
    void execute() override;
    // A marker alias that is given must name a marker.
    bool validate(GameData* gameData) override;

    std::wstring unitAlias;
    int32_t factionID = -1;
    std::wstring markerAlias;
};
