/*
 * Moves units of the server's game data from one faction to another. execute picks the units in
 * one of two ways, by alias or by faction combined with star system, and passes each to
 * changeUnitFaction, which does the actual move. validate checks the same fields against given
 * game data and logs what is missing, without changing anything. The client's copy is not touched
 * here.
 */
#include "missions/instructions/InstructionSetUnitFactionID.h"

#include <memory>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "missions/LabelValues.h"
#include "missions/MissionMatch.h"
#include "missions/ParameterTable.h"

namespace {

// Singular and plural keys append to the same list, so a node may use either or both, and the
// values add up.
const std::vector<ParameterKey<InstructionSetUnitFactionID>> kKeys = {
    {"newFactionID", [](InstructionSetUnitFactionID& i, const std::string& v) { i.newFactionID = readInt(v); }},
    {"unitAliases", [](InstructionSetUnitFactionID& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitAlias", [](InstructionSetUnitFactionID& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"factionID", [](InstructionSetUnitFactionID& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
    {"factionIDs", [](InstructionSetUnitFactionID& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
    {"starsystemAlias", [](InstructionSetUnitFactionID& i, const std::string& v) {
        appendAliasList(v, i.starsystemAliases);
    }},
    {"starsystemAliases", [](InstructionSetUnitFactionID& i, const std::string& v) {
        appendAliasList(v, i.starsystemAliases);
    }},
    {"starsystemID", [](InstructionSetUnitFactionID& i, const std::string& v) { appendIntList(v, i.starsystemIDs); }},
    {"starsystemIDs", [](InstructionSetUnitFactionID& i, const std::string& v) {
        appendIntList(v, i.starsystemIDs);
    }},
};

} // namespace

InstructionSetUnitFactionID::InstructionSetUnitFactionID() = default;

InstructionSetUnitFactionID::~InstructionSetUnitFactionID() = default;

Instruction* InstructionSetUnitFactionID::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionSetUnitFactionID>();
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: SetUnitFactionID unknown parameter: "))
        return nullptr;
    return instruction.release();
}

// Both selection paths end here, so the limit to ships and structures holds for units named by
// alias as well.
void InstructionSetUnitFactionID::changeUnitFaction(GameData& data, SpaceUnit& unit) const
{
    if (!isMissionShipOrStructure(unit))
        return;
    // Logged before the change, while factionID still holds the old value for the left side of the
    // arrow.
    logMission("changing spaceunit FactionID: " + intToString(unit.id) + " " + spaceUnitTypeToString(unit.unitType) +
               ", FactionID: " + intToString(unit.factionID) + " -> " + intToString(newFactionID));
    // The order matters: the unit is taken out under its old faction and added under the new one.
    // Changing factionID in place would leave it in the old faction's map. The unit is used again
    // after the removal, so the call must leave the object alive.
    data.removeSpaceUnit(unit.id, true);
    unit.factionID = newFactionID;
    data.addSpaceUnit(&unit, true);
}

void InstructionSetUnitFactionID::execute()
{
    GameData* data = missionServerData();
    // -1 is the default and means the node named no new faction.
    if (newFactionID == -1 || !data)
        return;
    // Checked before any unit leaves the match: adding it back would be refused.
    if (!data->getFaction(newFactionID)) {
        logMission("ERROR: InstructionSetUnitFactionID has unknown newFactionID: " + intToString(newFactionID));
        return;
    }
    // Aliases take precedence: once one is listed, factions and star systems are ignored, even if
    // no alias is found. A missing unit is logged and the rest still change.
    if (!unitAliases.empty()) {
        for (const std::wstring& alias : unitAliases) {
            if (SpaceUnit* unit = findMissionUnitByAlias(data, alias))
                changeUnitFaction(*data, *unit);
            else
                logMission("ERROR: can't set FactionID for missing SpaceUnit: " + wideToUtf8(alias));
        }
        return;
    }
    // Factions and star systems only work together: a faction without a system, or a system
    // without a faction, selects nothing.
    if (factionIDs.empty() || (starsystemAliases.empty() && starsystemIDs.empty()))
        return;
    // The units are collected first: changing one takes it out of its faction's map.
    auto changeIn = [&](const Faction& faction, const Starsystem* system) {
        // The lookups by alias and by id may find no star system; that entry is then passed over
        // without a log line.
        if (!system)
            return;
        Faction::UnitMap units;
        faction.getSpaceUnitsInStarsystem(system->id, units);
        for (const auto& entry : units)
            if (entry.second)
                changeUnitFaction(*data, *entry.second);
    };
    // Every listed faction is combined with every listed system: 2 factions with 1 alias and 2
    // system ids make 6 searches.
    for (int32_t factionId : factionIDs) {
        const Faction* faction = data->getFaction(factionId);
        if (!faction)
            continue;
        for (const std::wstring& alias : starsystemAliases)
            changeIn(*faction, findMissionStarsystemByAlias(data, alias));
        for (int32_t systemId : starsystemIDs)
            changeIn(*faction, findMissionStarsystem(data, systemId));
    }
}

bool InstructionSetUnitFactionID::validate(GameData* gameData)
{
    if (!gameData)
        return true;
    // The checks do not stop at the first failure, so one run logs every problem of the node.
    bool result = true;
    auto fail = [&result](const std::string& text) {
        logMission("ERROR: InstructionSetUnitFactionID " + text);
        result = false;
    };
    for (const std::wstring& alias : unitAliases)
        if (!gameData->findSpaceUnitByAlias(alias))
            fail("has unknown SpaceUnitAlias '" + wideToUtf8(alias) + "'");
    // Together these two tests demand either aliases or both a faction and a star system, the same
    // choice execute makes. A node with none of them logs both lines.
    if (unitAliases.empty() && factionIDs.empty())
        fail("needs UnitAliases or FactionID");
    if (unitAliases.empty() && starsystemAliases.empty() && starsystemIDs.empty())
        fail("needs UnitAliases or StarsystemAliases or StarsystemIDs");
    // Listed factions and systems are checked even when aliases are present and execute would not
    // use them.
    for (int32_t id : factionIDs)
        if (!gameData->getFaction(id))
            fail("has unknown FactionID: " + intToString(id));
    for (const std::wstring& alias : starsystemAliases)
        if (!findMissionStarsystemByAlias(gameData, alias))
            fail("has unknown StarsystemAlias '" + wideToUtf8(alias) + "'");
    for (int32_t id : starsystemIDs)
        if (!findMissionStarsystem(gameData, id))
            fail("has unknown StarsystemID: " + intToString(id));
    if (newFactionID == -1)
        fail("missing newFactionID");
    return result;
}
