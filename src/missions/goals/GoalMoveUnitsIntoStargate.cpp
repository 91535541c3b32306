/*
 * Counts, at each check, the watched units that are on a starlane at that moment and finishes once
 * there are enough. The faction comes from the server's data, and its spaceships are handed to the
 * shared unit selection together with the label's aliases and ids. No count is carried over, so
 * units that travel one after another do not add up.
 */
#include "missions/goals/GoalMoveUnitsIntoStargate.h"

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

const std::vector<ParameterKey<GoalMoveUnitsIntoStargate>> kKeys = {
    {"factionID", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"starlaneID", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        g.starlaneID = readInt(v);
    }},
    {"unitCount", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        g.unitCount = readInt(v);
    }},
    {"unitIDs", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsIntoStargate& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
};

} // namespace

GoalMoveUnitsIntoStargate::GoalMoveUnitsIntoStargate(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsIntoStargate::~GoalMoveUnitsIntoStargate() = default;

Goal* GoalMoveUnitsIntoStargate::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsIntoStargate>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsIntoStargate unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalMoveUnitsIntoStargate::check()
{
    const GameData* data = missionServerData();
    const Faction* faction = data ? data->getFaction(missionFactionOrLocal(factionID)) : nullptr;
    // The ships come from the faction, so without one the goal goes on waiting.
    if (!faction)
        return false;
    Faction::UnitMap ships;
    faction->getSpaceUnits(ships, SPACEUNIT_SPACESHIP);
    int32_t onLane = 0;
    // The location type is tested before the id, because locationID names a lane only while the
    // unit is on one. A starlaneID of -1 accepts any lane. With unitCount 2 and starlaneID 7,
    // units on lanes 7, 4 and 7 count 1, 1, 2 and finish the goal. A unitCount of 0 still needs
    // one unit, since the comparison follows the increment.
    for (const SpaceUnit* unit : watchedMissionUnits(data, unitAliases, unitIDs, &ships, ships))
        if (unit->locationType == LOCATION_STARLANE && (starlaneID == -1 || starlaneID == unit->locationID))
            if (++onLane >= unitCount)
                return true;
    return false;
}

bool GoalMoveUnitsIntoStargate::validate(GameData* gameData)
{
    const bool scope = ScopedGoal::validate(gameData);
    // The reference check stands left of the && so that it runs even when the scope has already
    // failed.
    return validateMissionUnitReferences(gameData, "GoalMoveUnitsIntoStargate", unitAliases, unitIDs) && scope;
}
