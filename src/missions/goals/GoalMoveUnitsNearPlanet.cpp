/*
 * Decides whether the watched units are near a planet, either where they are or, with the command
 * option, where their first order sends them. check walks the units and asks isNear about each,
 * then combines the answers by the operation. isNear filters the unit by its components, gathers
 * candidate planets from an alias, an id or star systems, and measures against those that pass the
 * planet filters. All of it is worked out anew from the server's data at each check.
 */
#include "missions/goals/GoalMoveUnitsNearPlanet.h"

#include "core/Logging.h"
#include "core/Sphere.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "missions/MissionMatch.h"
#include "ships/ComponentPlacement.h"
#include "ships/ShipComponent.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveUnitsNearPlanet>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"starsystemIDs", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemID", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        // The singular key fills the same list as the plural one, so both may appear in a label
        // and their entries add up.
        appendIntList(v, g.starsystemIDs);
    }},
    {"starsystemAliases", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
    {"starsystemAlias", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        appendAliasList(v, g.starsystemAliases);
    }},
    {"operation", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.operation = parseOperation(v);
    }},
    {"planetID", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetID = readInt(v);
    }},
    {"planetAlias", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetAlias = readAlias(v);
    }},
    {"planetAliases", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetAlias = readAlias(v);
    }},
    {"planetWithXenoRuin", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetWithXenoRuin = isTrueString(v);
    }},
    {"planetWithFreeSlots", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetWithFreeSlots = isTrueString(v);
    }},
    {"planetFactionID", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.planetFactionID = readInt(v);
    }},
    {"radiusModifier", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.radiusModifier = readFloat(v);
    }},
    {"command", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.command = isTrueString(v);
    }},
    {"shipComponentGroupID", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        // Kept as text and compared exactly with a component's groupid; left empty, it switches
        // the component filter off.
        g.shipComponentGroupID = v;
    }},
    {"count", [](GoalMoveUnitsNearPlanet& g, const std::string& v) {
        g.count = readInt(v);
    }},
};

} // namespace

GoalMoveUnitsNearPlanet::GoalMoveUnitsNearPlanet(const std::string& id) : ScopedGoal(id) {}

GoalMoveUnitsNearPlanet::~GoalMoveUnitsNearPlanet() = default;

Goal* GoalMoveUnitsNearPlanet::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveUnitsNearPlanet>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsNearPlanet unknown parameter: "))
        return nullptr;
    return goal.release();
}

namespace {
// Only a spaceship with a layout can pass; other unit types leave the pointer null and give false.
// Empty placements are skipped.
bool hasComponentOfGroup(const SpaceUnit& unit, const std::string& group)
{
    const auto* ship = unit.unitType == SPACEUNIT_SPACESHIP ? dynamic_cast<const Spaceship*>(&unit) : nullptr;
    const SpaceshipLayout* layout = ship ? ship->getLayout() : nullptr;
    if (!layout)
        return false;
    std::vector<ComponentPlacement*> components;
    layout->collectComponents(components, -1);
    for (const ComponentPlacement* placement : components)
        if (placement && placement->component && placement->component->groupid == group)
            return true;
    return false;
}
} // namespace

bool GoalMoveUnitsNearPlanet::isNear(const SpaceUnit& unit) const
{
    // The cheap unit filters come before the planets are gathered, so a unit that fails here costs
    // no planet lookup.
    if (!shipComponentGroupID.empty() && !hasComponentOfGroup(unit, shipComponentGroupID))
        return false;
    Ogre::Vector3 point = unit.position;
    // With the option set, the target of the first order replaces the ship's own position, so a
    // distant ship counts as soon as it is ordered to the planet. No order, or a first order other
    // than these two moves, means not near; later orders in the queue are not looked at.
    if (command) {
        const auto& commands = unit.getCommands();
        if (commands.empty())
            return false;
        const UnitCommand& first = commands.front();
        if (first.type != UNITCOMMAND_MOVE_PLANET && first.type != UNITCOMMAND_MOVE)
            return false;
        point = first.position;
    }
    const GameData* data = missionServerData();
    std::vector<Planet*> candidates;
    // The alias goes before the id, and the id before the star systems. The branches exclude each
    // other: an alias that finds no planet leaves the candidates empty instead of falling back to
    // the id. With no alias, no id and no star system the unit is never near.
    if (!planetAlias.empty()) {
        if (Planet* planet = findMissionPlanetByAlias(data, planetAlias))
            candidates.push_back(planet);
    } else if (planetID == -1) {
        auto addSystem = [&](const Starsystem* system) {
            if (system)
                system->collectNonGasPlanets(candidates);
        };
        for (const std::wstring& alias : starsystemAliases)
            addSystem(findMissionStarsystemByAlias(data, alias));
        for (int32_t id : starsystemIDs)
            addSystem(findMissionStarsystem(data, id));
    } else if (Planet* planet = findMissionPlanet(data, planetID)) {
        candidates.push_back(planet);
    }
    for (const Planet* planet : candidates) {
        if (!planet)
            continue;
        // These filters also apply to a planet named by alias or id, so such a planet can drop out
        // when its slots fill up or its owner changes. A planetFactionID of -1 accepts any owner.
        if ((planetWithFreeSlots && !planet->hasFreeSlot()) || (planetWithXenoRuin && !planet->hasXenoRuin()) ||
            (planetFactionID != -1 && planetFactionID != planet->factionID))
            continue;
        // Positions are per star system: a ship elsewhere at the same coordinates is not near.
        if (unit.locationType != LOCATION_STARSYSTEM || unit.locationID != planet->locationID)
            continue;
        // The modifier widens the planet's bounding sphere: radius 200 with modifier 50 reaches
        // 250 from the centre, and a negative modifier shrinks it.
        const Sphere near(planet->position, planet->getBoundingSphere().radius + radiusModifier);
        if (near.contains(point))
            return true;
    }
    return false;
}

bool GoalMoveUnitsNearPlanet::check()
{
    const GameData* data = missionServerData();
    const auto ships = missionSpaceshipsOf(-1);
    int32_t counted = 0;
    // OR needs count units near at the same time, AND needs every watched unit and ignores count.
    // For units near, far, near and a count of 2, OR finishes at the third unit while AND fails at
    // the second.
    for (const SpaceUnit* unit : watchedMissionUnits(data, unitAliases, unitIDs, &ships, ships)) {
        if (isNear(*unit)) {
            if (operation == OPERATION_OR && ++counted >= count)
                return true;
        } else if (operation == OPERATION_AND) {
            return false;
        }
    }
    // AND arrives here only if no unit failed, which includes having no units to test; OR arrives
    // here only if the count was not reached.
    return operation == OPERATION_AND;
}

bool GoalMoveUnitsNearPlanet::validate(GameData* gameData)
{
    bool result = ScopedGoal::validate(gameData);
    // The lookups below call into the game data directly, so they must not be reached with null.
    if (!gameData)
        return result;
    // Each failure only lowers the result and validation goes on, so one run logs every bad
    // reference of the goal.
    result = validateMissionUnitReferences(gameData, "GoalMoveUnitsNearPlanet", unitAliases, unitIDs) && result;
    if (!planetAlias.empty() && !gameData->findSpaceUnitByAlias(planetAlias)) {
        logMission("ERROR: GoalMoveUnitsNearPlanet uses unknown planetAlias: " + wideToUtf8(planetAlias));
        result = false;
    }
    // The planet is looked up as a unit here; -1 means that no id was given and is not an error.
    if (planetID != -1 && !findMissionUnit(gameData, planetID)) {
        logMission("ERROR: GoalMoveUnitsNearPlanet uses unknown planetID: " + intToString(planetID));
        result = false;
    }
    return result;
}
