#pragma once
// Adds one fleet of the mission's ship file at a marker.
// Built by the instruction factory from a "SpawnFleet" node; owned by its step.
#include <string>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class InstructionSpawnFleet : public Instruction {
public:
    InstructionSpawnFleet();
    ~InstructionSpawnFleet() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // The fleet of the mission's ship file with the name, given to the faction and placed in the marker's
    // star system, at the marker with its groups at their formation offsets; every ship added to the server's
    // copy with its announcement, and the fleet with the ships the copy took entered in the faction's fleet
    // table (under a new id when the faction already has a fleet of the file's). Nothing without the marker,
    // the fleet or the faction in the server's copy.
    void execute() override;
    // The marker must exist, and the faction in the copy.
    bool validate(GameData* gameData) override;

    std::wstring fleetID;
    int32_t factionID = -1;
    std::wstring markerAlias;
};
