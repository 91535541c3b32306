/*
 * Holds the mission until none of the watched units is in a given star system. parse() collects
 * units and systems from the label, and check() polls the units' locations against the first
 * system in the list. If units are named they are the ones watched; otherwise the local faction's
 * registered units are. There is no activation step here: check() itself turns the first alias
 * into an ID and keeps it in starsystemIDs for later calls.
 */
#include "missions/goals/GoalMoveUnitsOutOfStarsystem.h"

#include "core/Logging.h"
#include "core/Sphere.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// The two system keys append to lists, so their order in the label decides which entry is first
// and therefore used by check().
const std::vector<ParameterKey<GoalMoveUnitsOutOfStarsystem>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsOutOfStarsystem& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsOutOfStarsystem& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"starsystemID", [](GoalMoveUnitsOutOfStarsystem& g, const std::string& v) {
        g.starsystemIDs.push_back(readInt(v));
    }},
    {"starsystemAlias", [](GoalMoveUnitsOutOfStarsystem& g, const std::string& v) {
        g.starsystemAliases.push_back(readAlias(v));
    }},
};

} // namespace

GoalMoveUnitsOutOfStarsystem::GoalMoveUnitsOutOfStarsystem(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsOutOfStarsystem::~GoalMoveUnitsOutOfStarsystem() = default;

Goal* GoalMoveUnitsOutOfStarsystem::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    // Until release() the unique_ptr owns the goal, so an unknown key frees it; afterwards the
    // caller does.
    auto goal = std::make_unique<GoalMoveUnitsOutOfStarsystem>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsOutOfStarsystem unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalMoveUnitsOutOfStarsystem::check()
{
    const GameData* data = missionServerData();
    // The alias is looked up only while no ID is known, so an ID from the label takes precedence
    // over it.
    if (starsystemIDs.empty() && !starsystemAliases.empty())
        if (const Starsystem* system = findMissionStarsystemByAlias(data, starsystemAliases.front()))
            starsystemIDs.push_back(system->id);
    // Without a system there is nothing to leave, so the goal logs the problem and counts as met
    // instead of blocking the mission.
    if (starsystemIDs.empty()) {
        logMission("ERROR: Missing StarsystemID for GoalMoveUnitsOutOfStarsystem '" + id + "'");
        return true;
    }
    const int32_t system = starsystemIDs.front();
    // A null unit, or one located somewhere other than in a star system, counts as outside.
    auto inside = [system](const SpaceUnit* unit) {
        return unit && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == system;
    };
    // One named unit still inside keeps the goal open. With units 3 and 5 named and only 5 still
    // there, the result is false.
    if (!unitAliases.empty() || !unitIDs.empty()) {
        for (const SpaceUnit* unit : watchedMissionUnits(data, unitAliases, unitIDs, nullptr, {}))
            if (inside(unit))
                return false;
        return true;
    }
    const int32_t local = missionLocalFactionId();
    const Faction* faction = data ? data->getFaction(local) : nullptr;
    // With no such faction there are no units to hold the goal back, and it is met. Registered
    // entries whose factionID differs from the local one are skipped.
    if (faction)
        for (const auto& entry : faction->getRegisteredUnits())
            if (entry.second && entry.second->factionID == local && inside(entry.second))
                return false;
    return true;
}

bool GoalMoveUnitsOutOfStarsystem::validate(GameData* gameData)
{
    bool result = ScopedGoal::validate(gameData);
    if (starsystemIDs.empty() && starsystemAliases.empty()) {
        logMission("ERROR: Missing StarsystemID/StarsystemAlias for GoalMoveUnitsOutOfStarsystem '" + id + "'");
        result = false;
    }
    // The unit check stands left of && so that it runs, and can log its errors, even when result
    // is already false.
    return validateMissionUnitReferences(gameData, "GoalMoveUnitsOutOfStarsystem", unitAliases, unitIDs) && result;
}
