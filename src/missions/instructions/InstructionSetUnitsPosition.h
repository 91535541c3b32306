#pragma once
// Puts units at a marker in both game-data copies and the current scene.
// Built by the instruction factory from a "SetUnitsPosition" node; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "gamedata/Marker.h"
#include "missions/LabelParameters.h"

class GameData;
class SpaceUnit;

class InstructionSetUnitsPosition : public Instruction {
public:
    InstructionSetUnitsPosition();
    ~InstructionSetUnitsPosition() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // The units go to the marker of the server's galaxy (kept here once found): in the server's copy their
    // visuals leave the scene first, in the client's copy a visual is made where the scene shows the system.
    // Without the marker nothing changes.
    void execute() override;
    // The marker (kept as in execute) and the unit aliases must exist; an unknown id fails without a line.
    bool validate(GameData* gameData) override;

    std::vector<int32_t> unitIDs;
    std::vector<std::wstring> unitAliases;
    std::wstring targetMarkerAlias;

private:
    bool findMarker(const GameData* data);
    void placeUnitAtMarker(SpaceUnit& unit) const;

    bool markerFound = false;
    Marker marker;
};
