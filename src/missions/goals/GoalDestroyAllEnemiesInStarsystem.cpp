/*
 * Searches the listed star systems for units of the listed factions and succeeds when none is
 * found. check resolves aliases first and ids second, and hands the systems it finds to
 * systemHoldsEnemy, which gathers units by type and lets holdsEnemy compare their factions. After
 * the first enemy no further system is searched. Nothing is kept between polls, so an enemy
 * arriving later makes check fail again.
 */
#include "missions/goals/GoalDestroyAllEnemiesInStarsystem.h"

#include "algorithm"
#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// Singular and plural keys append to the same list, so a label may mix them and either form
// accepts several values.
const std::vector<ParameterKey<GoalDestroyAllEnemiesInStarsystem>> kKeys = {
    {"factionIDs", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendIntList(v, g.factionIDs);
    }},
    {"factionID", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendIntList(v, g.factionIDs);
    }},
    {"starsystemIDs", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemID", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
    {"starsystemAlias", [](GoalDestroyAllEnemiesInStarsystem& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
};

} // namespace

GoalDestroyAllEnemiesInStarsystem::GoalDestroyAllEnemiesInStarsystem(const std::string& id) : ScopedGoal(id) {}

GoalDestroyAllEnemiesInStarsystem::~GoalDestroyAllEnemiesInStarsystem() = default;

Goal* GoalDestroyAllEnemiesInStarsystem::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalDestroyAllEnemiesInStarsystem>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: DestroyAllEnemiesInStarsystem unknown parameter: "))
        return nullptr;
    return goal.release();
}

namespace {
bool holdsEnemy(const GameData::UnitMap& units, const std::vector<int32_t>& enemies)
{
    // Null entries are passed over. With an empty enemy list no unit matches, so the system counts
    // as free of enemies.
    for (const auto& entry : units)
        if (entry.second && std::find(enemies.begin(), enemies.end(), entry.second->factionID) != enemies.end())
            return true;
    return false;
}

// Ships in the system and on its lanes, then deep-space structures, then structures.
bool systemHoldsEnemy(const GameData& data, const Starsystem& system, const std::vector<int32_t>& enemies)
{
    GameData::UnitMap units;
    data.getSpaceUnitsInStarsystemOfType(units, system.id, SPACEUNIT_SPACESHIP);
    GameData::UnitMap travellers;
    // Ships under way on a lane come from a query of their own, so they are merged in here;
    // without this an enemy on a lane would be overlooked.
    for (const auto& lane : system.starlanes) {
        data.getSpaceUnitsOnStarlane(travellers, lane.second);
        units.insert(travellers.begin(), travellers.end());
    }
    // Testing the ships first spares the two structure queries when an enemy ship is already
    // present.
    if (holdsEnemy(units, enemies))
        return true;
    data.getSpaceUnitsInStarsystemOfType(units, system.id, SPACEUNIT_DEEPSPACESTRUCTURE);
    if (holdsEnemy(units, enemies))
        return true;
    data.getSpaceUnitsInStarsystemOfType(units, system.id, SPACEUNIT_STRUCTURE);
    return holdsEnemy(units, enemies);
}
} // namespace

bool GoalDestroyAllEnemiesInStarsystem::check()
{
    const GameData* data = missionServerData();
    // Missing server data must not pass for a cleared system.
    if (!data)
        return false;
    // Starts true and falls with the first enemy, so a scope that names no system counts as clear.
    bool clear = true;
    for (const std::wstring& alias : starsystemAliases) {
        const Starsystem* system = findMissionStarsystemByAlias(data, alias);
        if (!system) {
            logMission("ERROR: GoalDestroyAllEnemiesInStarsystem missing starsystem for Alias '" +
                       wideToUtf8(alias) + "'");
            continue;
        }
        // Once an enemy is found the costly search is skipped, but the loop runs on so that
        // missing aliases further down are still logged.
        if (clear && systemHoldsEnemy(*data, *system, factionIDs))
            clear = false;
    }
    for (int32_t id : starsystemIDs) {
        // Unknown ids are not logged, so this loop can end early. The break also protects the
        // assignment below: without it a later empty system would set clear back to true.
        if (!clear)
            break;
        if (const Starsystem* system = findMissionStarsystem(data, id))
            clear = !systemHoldsEnemy(*data, *system, factionIDs);
    }
    return clear;
}
