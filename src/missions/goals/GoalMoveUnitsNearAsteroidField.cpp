/*
 * Takes the watched units from the server's data and tests each against the asteroid fields of the
 * star system it is in. One unit close enough to one field finishes the goal; nothing is
 * remembered between checks, so the unit must be there when check runs.
 */
#include "missions/goals/GoalMoveUnitsNearAsteroidField.h"

#include "core/Logging.h"
#include "core/Sphere.h"
#include "core/Utilities.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"
#include "gamedata/AsteroidField.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsNearAsteroidField>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsNearAsteroidField& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsNearAsteroidField& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"asteroidIDs", [](GoalMoveUnitsNearAsteroidField& g, const std::string& v) {
        addIntSet(v, g.asteroidIDs);
    }},
    {"distance", [](GoalMoveUnitsNearAsteroidField& g, const std::string& v) {
        g.distance = readFloat(v);
    }},
};

} // namespace

GoalMoveUnitsNearAsteroidField::GoalMoveUnitsNearAsteroidField(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsNearAsteroidField::~GoalMoveUnitsNearAsteroidField() = default;

Goal* GoalMoveUnitsNearAsteroidField::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsNearAsteroidField>(typeValue);
    // On failure the goal is destroyed here; on success release hands it to the caller, who then
    // owns it.
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsNearAsteroidField unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalMoveUnitsNearAsteroidField::check()
{
    const GameData* data = missionServerData();
    const auto ships = missionSpaceshipsOf(-1);
    for (const SpaceUnit* unit : watchedMissionUnits(data, unitAliases, unitIDs, &ships, ships)) {
        const Starsystem* system = findMissionStarsystem(data, unit->locationID);
        // A unit whose location id leads to no star system has no fields to be measured against
        // and is passed over.
        if (!system)
            continue;
        // The distance is measured from the edge of the field, as it is added to the radius: a
        // field of radius 300 with distance 50 accepts units up to 350 from its centre. The
        // default distance of 0 asks for a unit inside the field's own radius.
        for (const AsteroidField* field : system->asteroidFields)
            if (field && Sphere(field->center, field->radius + distance).contains(unit->position))
                return true;
    }
    return false;
}

bool GoalMoveUnitsNearAsteroidField::validate(GameData* gameData)
{
    // The scope result is taken first and combined last, so a bad scope does not keep the unit
    // references from being checked.
    const bool scope = ScopedGoal::validate(gameData);
    return validateMissionUnitReferences(gameData, "GoalMoveUnitsNearAsteroidField", unitAliases, unitIDs) && scope;
}
