/*
 * Holds a damage order for space units: an amount, a relative flag, and the sets of units,
 * factions and star systems it names. parse() fills these from the label through kKeys; validate()
 * leaves the checking of the unit aliases and ids to a helper shared with the instruction that
 * destroys units.
 */
#include "missions/instructions/InstructionDamageSpaceUnits.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/MissionMatch.h"
#include "missions/ParameterTable.h"

namespace {

// The faction and star-system keys come in singular and plural spellings that feed the same list,
// and both spellings take a list. With factionID "2" and factionIDs "3", the values meet in
// factionIDs, as each handler appends and does not replace.
const std::vector<ParameterKey<InstructionDamageSpaceUnits>> kKeys = {
    {"damage", [](InstructionDamageSpaceUnits& i, const std::string& v) { i.damage = readInt(v); }},
    {"relative", [](InstructionDamageSpaceUnits& i, const std::string& v) { i.relative = isTrueString(v); }},
    {"unitAliases", [](InstructionDamageSpaceUnits& i, const std::string& v) { appendAliasList(v, i.unitAliases); }},
    {"unitIDs", [](InstructionDamageSpaceUnits& i, const std::string& v) { appendIntList(v, i.unitIDs); }},
    {"factionID", [](InstructionDamageSpaceUnits& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
    {"factionIDs", [](InstructionDamageSpaceUnits& i, const std::string& v) { appendIntList(v, i.factionIDs); }},
    {"starsystemAlias", [](InstructionDamageSpaceUnits& i, const std::string& v) {
        appendAliasList(v, i.starsystemAliases);
    }},
    {"starsystemAliases", [](InstructionDamageSpaceUnits& i, const std::string& v) {
        appendAliasList(v, i.starsystemAliases);
    }},
    {"starsystemID", [](InstructionDamageSpaceUnits& i, const std::string& v) { appendIntList(v, i.starsystemIDs); }},
    {"starsystemIDs", [](InstructionDamageSpaceUnits& i, const std::string& v) {
        appendIntList(v, i.starsystemIDs);
    }},
};

} // namespace

InstructionDamageSpaceUnits::InstructionDamageSpaceUnits() = default;

InstructionDamageSpaceUnits::~InstructionDamageSpaceUnits() = default;

Instruction* InstructionDamageSpaceUnits::parse(const std::string&, const LabelParameters& parameters)
{
    auto instruction = std::make_unique<InstructionDamageSpaceUnits>();
    // An unknown key discards the whole instruction, including the values already read.
    if (!readParameters(*instruction, parameters, kKeys, "ERROR: DamageSpaceUnits unknown parameter: "))
        return nullptr;
    return instruction.release();
}

void InstructionDamageSpaceUnits::execute()
{
    const GameData* data = missionClientData();
    for (const std::wstring& alias : unitAliases)
        (void)findMissionUnitByAlias(data, alias);
    for (int32_t id : unitIDs)
        (void)findMissionUnit(data, id);
}

bool InstructionDamageSpaceUnits::validate(GameData* gameData)
{
    // Only unit aliases and ids are passed on; damage, factions and star systems are not checked
    // here. The name given is the one for the log.
    return validateMissionShipsAndStructures(gameData, "InstructionDamageSpaceUnits", unitAliases, unitIDs);
}
