/*
 * Looks at where ships are ordered to go: a ship counts when its first command is a move whose
 * target lies within reach of a stargate in the ship's current star system. The ships come from
 * the server's data, and the first match finishes the goal. No state is kept, so an order given
 * and replaced between two checks goes unnoticed.
 */
#include "missions/goals/GoalMoveUnitsNearStargate.h"

#include "core/Logging.h"
#include "core/Sphere.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"
#include "gamedata/Stargate.h"
#include "gamedata/UnitCommandType.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsNearStargate>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsNearStargate& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsNearStargate& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"maxUnitStargateDistance", [](GoalMoveUnitsNearStargate& g, const std::string& v) {
        // Overrides the reach set in the constructor, which stays in force when the label leaves
        // this key out.
        g.maxUnitStargateDistance = readFloat(v);
    }},
};

} // namespace

GoalMoveUnitsNearStargate::GoalMoveUnitsNearStargate(const std::string& id) : ScopedGoal(id)
{
    // The setting is read as a whole number; a distance parameter keeps its fraction.
    maxUnitStargateDistance = goalReachDistance("spaceshipStargateDistance");
}

GoalMoveUnitsNearStargate::~GoalMoveUnitsNearStargate() = default;

Goal* GoalMoveUnitsNearStargate::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsNearStargate>(typeValue);
    // The keys are applied to a goal that is already complete with its defaults, so each of them
    // is optional.
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsNearStargate unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalMoveUnitsNearStargate::check()
{
    const GameData* data = missionServerData();
    const auto ships = missionSpaceshipsOf(-1);
    for (const SpaceUnit* unit : watchedMissionUnits(data, unitAliases, unitIDs, &ships, ships)) {
        // The order counts, not the ship: a ship sent towards a gate is on its way there.
        const auto& commands = unit->getCommands();
        // The empty test must come first, as front needs an element. Only the command at the front
        // counts, so a move to a gate queued behind another order is ignored until it gets there.
        // The location type is tested because locationID is used as a star-system id below.
        if (commands.empty() || commands.front().type != UNITCOMMAND_MOVE ||
            unit->locationType != LOCATION_STARSYSTEM)
            continue;
        const Starsystem* system = findMissionStarsystem(data, unit->locationID);
        if (!system)
            continue;
        // With a reach of 100, a target 80 from the gate finishes the goal even if the ship itself
        // is still 3000 away.
        for (const Stargate* gate : system->stargates)
            if (gate && Sphere(gate->position, maxUnitStargateDistance).contains(commands.front().position))
                return true;
    }
    return false;
}

bool GoalMoveUnitsNearStargate::validate(GameData* gameData)
{
    const bool scope = ScopedGoal::validate(gameData);
    // Both checks run whatever the first one gives, and the goal is valid only if both pass.
    return validateMissionUnitReferences(gameData, "GoalMoveUnitsNearStargate", unitAliases, unitIDs) && scope;
}
