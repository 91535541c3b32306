#pragma once
// Moves units, chosen by alias, faction and star system, to another faction.
// Built by the instruction factory from a "SetUnitFactionID" node; owned by its step.
#include <string>
#include <vector>

#include "missions/Instruction.h"
#include "missions/LabelParameters.h"

class GameData;
class SpaceUnit;

class InstructionSetUnitFactionID : public Instruction {
public:
    InstructionSetUnitFactionID();
    ~InstructionSetUnitFactionID() override;

    // None after an unknown key (logged). The id is accepted and not used.
    static Instruction* parse(const std::string& id, const LabelParameters& parameters);

    // In the server's copy: the aliases' units, or without aliases every unit of the listed factions in the
    // listed star systems (aliases, then ids), change to the new faction; ships and structures only. A new
    // faction the match lacks changes nothing (logged): the unit would leave the match.
    void execute() override;
    bool validate(GameData* gameData) override;

    int32_t newFactionID = -1;
    std::vector<std::wstring> unitAliases;
    std::vector<int32_t> factionIDs;
    std::vector<std::wstring> starsystemAliases;
    std::vector<int32_t> starsystemIDs;

private:
    void changeUnitFaction(GameData& data, SpaceUnit& unit) const;
};
