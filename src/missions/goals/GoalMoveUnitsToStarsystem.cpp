/*
 * Completes as soon as one watched unit is in the target star system; the others need not follow.
 * parse() gathers units and systems, activate() turns the first system alias into an ID, and
 * check() polls locations against the first ID. Named units take precedence; without them the
 * registered units of one faction are watched. A label that gives its system by alias alone
 * depends on activate() running before check(), since check() does not look at aliases.
 */
#include "missions/goals/GoalMoveUnitsToStarsystem.h"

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

// factionID goes into unitFactionID and not into the scope's own faction, so it selects whose
// units count without narrowing the scope.
const std::vector<ParameterKey<GoalMoveUnitsToStarsystem>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"factionID", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        g.unitFactionID = readInt(v);
    }},
    {"starsystemID", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        g.starsystemIDs.push_back(readInt(v));
    }},
    {"starsystemAlias", [](GoalMoveUnitsToStarsystem& g, const std::string& v) {
        g.starsystemAliases.push_back(readAlias(v));
    }},
};

} // namespace

GoalMoveUnitsToStarsystem::GoalMoveUnitsToStarsystem(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsToStarsystem::~GoalMoveUnitsToStarsystem() = default;

Goal* GoalMoveUnitsToStarsystem::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    // The unique_ptr drops the goal if a key is unknown; release() passes it to the caller
    // otherwise.
    auto goal = std::make_unique<GoalMoveUnitsToStarsystem>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsToStarsystem unknown parameter: "))
        return nullptr;
    return goal.release();
}

void GoalMoveUnitsToStarsystem::activate()
{
    // Only the first alias names the target; it is resolved once.
    if (starsystemAliases.empty())
        return;
    // The found ID goes to the end of the list, so an ID given in the label stays in front and
    // wins. With starsystemID 7 and an alias that resolves to 12 the list is 7, 12, and check()
    // uses 7.
    if (const Starsystem* system = findMissionStarsystemByAlias(missionServerData(), starsystemAliases.front()))
        starsystemIDs.push_back(system->id);
}

bool GoalMoveUnitsToStarsystem::check()
{
    // Reached when the label gave no system or its alias was not found at activation. The goal
    // then counts as met, so the mission is not stuck on it.
    if (starsystemIDs.empty()) {
        logMission("ERROR: Missing StarsystemID for GoalMoveUnitsToStarsystem '" + id + "'");
        return true;
    }
    const int32_t target = starsystemIDs.front();
    auto inside = [target](const SpaceUnit* unit) {
        return unit && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == target;
    };
    const GameData* data = missionServerData();
    // Once units are named, the faction's other units no longer matter, even if one of them is in
    // the system.
    if (!unitAliases.empty() || !unitIDs.empty()) {
        for (const SpaceUnit* unit : watchedMissionUnits(data, unitAliases, unitIDs, nullptr, {}))
            if (inside(unit))
                return true;
        return false;
    }
    // A negative value, such as the default -1, stands for the local faction.
    const int32_t faction = unitFactionID < 0 ? missionLocalFactionId() : unitFactionID;
    const Faction* owner = data ? data->getFaction(faction) : nullptr;
    // A faction that cannot be found has no unit to arrive, so the goal stays open.
    if (!owner)
        return false;
    for (const auto& entry : owner->getRegisteredUnits())
        if (entry.second && entry.second->factionID == faction && inside(entry.second))
            return true;
    return false;
}

bool GoalMoveUnitsToStarsystem::validate(GameData* gameData)
{
    // The scope is validated first and its result kept, so both validations run whichever of them
    // fails.
    const bool scope = ScopedGoal::validate(gameData);
    return validateMissionUnitReferences(gameData, "GoalMoveUnitsToStarsystem", unitAliases, unitIDs) && scope;
}
