/*
 * Counts a faction's units in one star system and compares the count, and if asked their battle
 * strength, with the label's limits. check first settles the faction, then the system, then
 * filters the units by kind while adding up both totals. Everything is computed afresh on each
 * call, so the goal can hold at one check and fail at the next.
 */
#include "missions/goals/GoalUnitsInSystem.h"

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "missions/MissionMatch.h"
#include "ships/Spaceship.h"
#include "ships/SpaceshipLayout.h"

#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalUnitsInSystem>> kKeys = {
    {"factionID", [](GoalUnitsInSystem& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
    {"starsystemID", [](GoalUnitsInSystem& g, const std::string& v) {
        // Repeated keys append to the list, but check reads only its first entry; the same goes
        // for the aliases.
        g.starsystemIDs.push_back(readInt(v));
    }},
    {"starsystemAlias", [](GoalUnitsInSystem& g, const std::string& v) {
        g.starsystemAliases.push_back(readAlias(v));
    }},
    {"minUnitCount", [](GoalUnitsInSystem& g, const std::string& v) {
        g.minUnitCount = readInt(v);
    }},
    {"maxUnitCount", [](GoalUnitsInSystem& g, const std::string& v) {
        g.maxUnitCount = readInt(v);
    }},
    {"unitStrength", [](GoalUnitsInSystem& g, const std::string& v) {
        g.unitStrength = readInt(v);
    }},
    {"withSpaceships", [](GoalUnitsInSystem& g, const std::string& v) {
        g.withSpaceships = isTrueString(v);
    }},
    {"deepSpaceStructures", [](GoalUnitsInSystem& g, const std::string& v) {
        g.deepSpaceStructures = isTrueString(v);
    }},
    {"orbitalStructures", [](GoalUnitsInSystem& g, const std::string& v) {
        g.orbitalStructures = isTrueString(v);
    }},
};

} // namespace

GoalUnitsInSystem::GoalUnitsInSystem(const std::string& id) : ScopedGoal(id) {}

GoalUnitsInSystem::~GoalUnitsInSystem() = default;

Goal* GoalUnitsInSystem::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalUnitsInSystem>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: UnitsInSystem unknown parameter: "))
        return nullptr;
    return goal.release();
}

bool GoalUnitsInSystem::check()
{
    const GameData* data = missionServerData();
    const Faction* faction = data ? data->getFaction(missionFactionOrLocal(factionID)) : nullptr;
    if (!faction)
        return false;
    // An alias that resolves wins over an id. If it does not resolve, the first id is used, and
    // with neither the system stays -1.
    int32_t system = -1;
    const Starsystem* named =
        starsystemAliases.empty() ? nullptr : findMissionStarsystemByAlias(data, starsystemAliases.front());
    if (named)
        system = named->id;
    else if (!starsystemIDs.empty())
        system = starsystemIDs.front();
    Faction::UnitMap units;
    faction->getSpaceUnitsInStarsystem(system, units);
    int32_t count = 0;
    float strength = 0.0f;
    for (const auto& entry : units) {
        const SpaceUnit* unit = entry.second;
        if (!unit)
            continue;
        // Each kind has its own switch. With the defaults only spaceships pass, so three ships and
        // two orbital structures count as 3.
        const bool kept = (unit->unitType == SPACEUNIT_SPACESHIP && withSpaceships) ||
                          (unit->unitType == SPACEUNIT_STRUCTURE && orbitalStructures) ||
                          (unit->unitType == SPACEUNIT_DEEPSPACESTRUCTURE && deepSpaceStructures);
        if (!kept)
            continue;
        ++count;
        // Strength is summed only when a minimum of at least 1 is set. Units that are not a
        // Spaceship, or have no layout, still count but add no strength.
        if (unitStrength >= 1)
            if (const auto* ship = dynamic_cast<const Spaceship*>(unit))
                if (ship->getLayout())
                    strength += ship->getLayout()->getBattleStrength();
    }
    // Both limits are inclusive and a negative maximum means no upper limit. With 2 and 4, counts
    // of 2 to 4 pass and 5 fails; a maximum of 0 demands that no counted unit is there.
    if (count < minUnitCount || (maxUnitCount >= 0 && count > maxUnitCount))
        return false;
    // The count alone is not enough when a strength is set: a minimum of 100 fails at 99.5 and
    // passes at exactly 100.
    return !(unitStrength >= 1 && static_cast<float>(unitStrength) > strength);
}
