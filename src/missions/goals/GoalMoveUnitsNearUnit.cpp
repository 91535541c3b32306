/*
 * Waits until at least one watched unit is within a radius of a target unit and, if a duration is
 * set, until the time spent near it has used that duration up. parse() fills the fields through
 * the key table; activate() settles the watched units and the target and opens a countdown panel
 * when there is a duration. check() then polls the distance and counts duration down, so that
 * field holds the time left and not the label's value. activate() has to run before check(),
 * because check() finds the target by targetID alone. stop() takes the panel down.
 */
#include "missions/goals/GoalMoveUnitsNearUnit.h"

#include <algorithm>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "missions/MissionGuiAccess.h"
#include "missions/MissionManager.h"
#include "missions/MissionMatch.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

// unitAlias and unitAliases feed the same list, while a repeated single value such as targetID
// replaces the earlier one.
const std::vector<ParameterKey<GoalMoveUnitsNearUnit>> kKeys = {
    {"unitIDs", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        appendIntList(v, g.unitIDs);
    }},
    {"unitAliases", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"unitAlias", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        appendAliasList(v, g.unitAliases);
    }},
    {"targetID", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        g.targetID = readInt(v);
    }},
    {"targetAlias", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        g.targetAlias = readAlias(v);
    }},
    {"radius", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        // Squared once here so that check() can compare squared distances without a square root. A
        // radius of 25 is stored as 625; a unit 20 away gives 400 and counts as near.
        const float radius = readFloat(v);
        g.radiusSquared = radius * radius;
    }},
    {"duration", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        g.duration = readFloat(v);
    }},
    {"factionID", [](GoalMoveUnitsNearUnit& g, const std::string& v) {
        g.factionID = readInt(v);
    }},
};

} // namespace

GoalMoveUnitsNearUnit::GoalMoveUnitsNearUnit(const std::string& id) : ScopedGoal(id) {}

// Virtual dispatch inside a destructor stays in this class, so this runs the stop() below and
// keeps the panel from outliving the goal.
GoalMoveUnitsNearUnit::~GoalMoveUnitsNearUnit() { stop(); }

Goal* GoalMoveUnitsNearUnit::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    // The unique_ptr frees the half-filled goal when a key is unknown; on success release() hands
    // ownership to the caller.
    auto goal = std::make_unique<GoalMoveUnitsNearUnit>(typeValue);
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveUnitsNearUnit unknown parameter: "))
        return nullptr;
    return goal.release();
}

std::string GoalMoveUnitsNearUnit::countdownText(float seconds)
{
    // The fraction is cut off, and zero or negative time shows as 00:00. 125.9 becomes 125, so 2
    // minutes and 5 seconds, or "02:05"; 6000 gives "100:00", as there is no hours part.
    const int32_t whole = seconds > 0.0f ? static_cast<int32_t>(seconds) : 0;
    const int32_t minutes = std::max(0, whole / 60);
    const int32_t rest = std::max(0, whole % 60);
    auto twoDigits = [](int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    return twoDigits(minutes) + ":" + twoDigits(rest);
}

void GoalMoveUnitsNearUnit::writeLabel() const
{
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->setTimerText(id, countdownText(duration));
}

void GoalMoveUnitsNearUnit::activate()
{
    const GameData* data = missionServerData();
    // With no units named, the faction's ships at this moment become the watched list; ships that
    // join later are not added.
    if (unitIDs.empty() && unitAliases.empty())
        for (const auto& entry : missionSpaceshipsOf(factionID))
            unitIDs.push_back(entry.first);
    const SpaceUnit* target = findMissionUnitByAlias(data, targetAlias);
    // An alias that resolves overrides the label's targetID.
    if (target)
        targetID = target->id;
    if (duration <= 0.0f)
        return;
    if (!target)
        target = findMissionUnit(data, targetID);
    if (!target)
        return;
    timer.start();
    MissionGuiAccess* gui = MissionManager::getGuiAccess();
    // Remembers whether there is a panel for stop() to remove; without a GUI the countdown still
    // runs.
    panelShown = gui && gui->createTimerPanel(id);
    writeLabel();
}

bool GoalMoveUnitsNearUnit::check()
{
    const GameData* data = missionServerData();
    const SpaceUnit* target = findMissionUnit(data, targetID);
    // A target that can no longer be found completes the goal instead of leaving the mission
    // waiting.
    if (!target)
        return true;
    // Positions are compared only within the same star system. The comparison is strict, so a unit
    // exactly at the radius is not near.
    auto near = [target, this](const SpaceUnit* unit) {
        return unit && unit->locationType == LOCATION_STARSYSTEM && unit->locationID == target->locationID &&
               unit->position.squaredDistance(target->position) < radiusSquared;
    };
    bool anyNear = false;
    for (const SpaceUnit* unit : watchedMissionUnits(data, unitAliases, unitIDs, nullptr, {}))
        if (near(unit)) {
            anyNear = true;
            break;
        }
    if (!anyNear) {
        // The countdown pauses while nobody is near; it does not start over.
        timer.start();
        return false;
    }
    // The default of -1 means no countdown: being near at one check is enough.
    if (duration < 0.0f)
        return true;
    // Takes off the time since the clock was last started, then restarts it so that no span is
    // counted twice. With 10 seconds left and checks 4 seconds apart the value goes 6, 2, -2, and
    // the third check completes the goal.
    duration -= static_cast<float>(timer.getElapsedMilliseconds() * 0.001);
    timer.start();
    writeLabel();
    return duration < 0.0f;
}

void GoalMoveUnitsNearUnit::stop()
{
    if (!panelShown)
        return;
    if (MissionGuiAccess* gui = MissionManager::getGuiAccess())
        gui->removeTimerPanel(id);
    panelShown = false;
}

bool GoalMoveUnitsNearUnit::validate(GameData* gameData)
{
    // Problems are collected instead of stopping at the first, so one run can log several.
    bool result = ScopedGoal::validate(gameData);
    if (!gameData)
        return result;
    if (!targetAlias.empty() && !gameData->findSpaceUnitByAlias(targetAlias)) {
        logMission("ERROR: GoalMoveUnitsNearUnit '" + id + "' can't find target with Alias '" +
                   wideToUtf8(targetAlias) + "'");
        result = false;
    }
    // -1 marks a target ID that the label did not set.
    if (targetID != -1 && !findMissionUnit(gameData, targetID)) {
        logMission("ERROR: GoalMoveUnitsNearUnit '" + id + "' can't find target with ID '" + intToString(targetID) +
                   "'");
        result = false;
    }
    for (const std::wstring& alias : unitAliases)
        if (!gameData->findSpaceUnitByAlias(alias)) {
            logMission("ERROR: GoalMoveUnitsNearUnit '" + id + "' can't find SpaceUnit with Alias: " +
                       wideToUtf8(alias) + "'");
            result = false;
        }
    for (int32_t unitID : unitIDs)
        if (!findMissionUnit(gameData, unitID)) {
            logMission("ERROR: GoalMoveUnitsNearUnit '" + id + "' can't find SpaceUnit with ID '" +
                       intToString(unitID) + "'");
            result = false;
        }
    return result;
}
