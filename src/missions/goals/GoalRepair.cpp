/*
 * Completes when no spaceship of the local faction is damaged. The goal carries no settings, so
 * check() reads the faction's ships afresh at each call.
 */
#include "missions/goals/GoalRepair.h"

#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/MissionMatch.h"

#include <memory>

GoalRepair::GoalRepair(const std::string& id) : ScopedGoal(id) {}

GoalRepair::~GoalRepair() = default;

Goal* GoalRepair::parse(const std::string& typeValue, const LabelParameters&)
{
    // With no keys to read, nothing can be rejected here, and the result is not null.
    auto goal = std::make_unique<GoalRepair>(typeValue);
    return goal.release();
}

// Every spaceship of the local faction at full hit points; a faction without ships is repaired.
bool GoalRepair::check()
{
    const GameData* data = missionServerData();
    const Faction* faction = data ? data->getFaction(missionLocalFactionId()) : nullptr;
    // A missing faction leaves the goal open, unlike a faction that merely has no ships.
    if (!faction)
        return false;
    Faction::UnitMap ships;
    faction->getSpaceUnits(ships, SPACEUNIT_SPACESHIP);
    // One ship at 80 of 100 hit points is enough to keep the goal open.
    for (const auto& entry : ships)
        if (entry.second && entry.second->hitpoints < entry.second->hitpointsmax)
            return false;
    return true;
}
