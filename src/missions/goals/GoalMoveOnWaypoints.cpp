/*
 * Follows the player's ships along a named waypoint list and keeps the waypoints' active flags in
 * step with the progress. start or resume binds the list and sets the position, check then
 * switches waypoints off as ships reach them, and stop switches off whatever is left. An ordered
 * list has one active waypoint at a time, counted by currentIndex; an unordered one starts with
 * all active, and its flags alone record what remains. Flags are written to the server's and the
 * client's data, but progress is read from the client's.
 */
#include "missions/goals/GoalMoveOnWaypoints.h"

#include <algorithm>

#include "core/Logging.h"
#include "core/SceneType.h"
#include "core/Sphere.h"
#include "core/XmlExchange.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "missions/MissionHost.h"
#include "missions/MissionMatch.h"
#include <memory>

#include "missions/LabelValues.h"
#include "missions/ParameterTable.h"

namespace {

const std::vector<ParameterKey<GoalMoveOnWaypoints>> kKeys = {
    {"alias", [](GoalMoveOnWaypoints& g, const std::string& v) {
        g.waypointListAlias = v;
    }},
    {"distance", [](GoalMoveOnWaypoints& g, const std::string& v) {
        // Replaces the reach that the constructor took from the settings.
        g.distance = readFloat(v);
    }},
};

} // namespace

GoalMoveOnWaypoints::GoalMoveOnWaypoints(const std::string& id) : ScopedGoal(id)
{
    // The setting is read as a whole number; a distance parameter keeps its fraction.
    distance = goalReachDistance("spaceshipWaypointDistance");
}

GoalMoveOnWaypoints::~GoalMoveOnWaypoints() = default;

Goal* GoalMoveOnWaypoints::parse(const std::string& typeValue, const LabelParameters& parameters)
{
    auto goal = std::make_unique<GoalMoveOnWaypoints>(typeValue);
    // The constructor has already set the default reach, so a label without a distance still gets
    // a usable one.
    if (!readParameters(*goal, parameters, kKeys, "ERROR: MoveOnWaypoints unknown parameter: "))
        return nullptr;
    return goal.release();
}

namespace {
bool inStarsystemView()
{
    MissionHost* host = MissionHost::get();
    const int type = host ? host->getCurrentSceneType() : -1;
    return type == STARSYSTEM || type == BATTLE;
}

// Called after flags change; outside the star-system and battle scenes there is nothing to
// refresh, and without a host the scene type counts as -1.
void redraw()
{
    if (!inStarsystemView())
        return;
    if (MissionHost* host = MissionHost::get())
        host->showWaypoints();
}

// Passes null on at each step, so callers need to test only the final result.
WaypointLists* waypointListsOf(const GameData* data)
{
    const GalaxyData* galaxy = data ? data->getGalaxy() : nullptr;
    return galaxy ? &galaxy->getWaypointLists() : nullptr;
}

WaypointLists* clientWaypointLists() { return waypointListsOf(missionClientData()); }
} // namespace

void GoalMoveOnWaypoints::setActive(size_t index, bool active) const
{
    // The server's copy first: its galaxy is the one a savegame keeps, so the flags travel with it.
    for (const GameData* data : {missionServerData(), missionClientData()}) {
        WaypointLists* lists = waypointListsOf(data);
        WaypointList* list = lists ? lists->findList(waypointListAlias) : nullptr;
        // The list is searched in each copy separately and may be missing or shorter in one of
        // them, so the index is tested against that copy's own length.
        if (list && index < list->getWaypoints().size())
            list->getWaypoints()[index]->active = active;
        // When server and client share one data object the first pass has already reached it, and
        // the loop ends without writing the flag twice.
        if (data == missionClientData())
            break;
    }
}

WaypointList* GoalMoveOnWaypoints::boundList() const
{
    if (!bound)
        return nullptr;
    WaypointLists* lists = clientWaypointLists();
    return lists ? lists->findList(waypointListAlias) : nullptr;
}

bool GoalMoveOnWaypoints::bind()
{
    WaypointLists* lists = clientWaypointLists();
    // Only the fact that the list exists is remembered, not its address; boundList repeats the
    // search when the list is needed.
    bound = lists && lists->findList(waypointListAlias);
    currentIndex = 0;
    return bound;
}

void GoalMoveOnWaypoints::start()
{
    if (!bind())
        return;
    // A successful bind has just found the list in the same client data, which is why boundList is
    // used here without a null test.
    const size_t length = boundList()->getWaypoints().size();
    const bool ordered = boundList()->ordered;
    // For a list of three, an ordered one starts with the flags on, off, off and an unordered one
    // with on, on, on. Every flag is written, so leftovers from an earlier run are cleared.
    for (size_t index = 0; index < length; ++index)
        setActive(index, !ordered || index == 0);
    redraw();
}

void GoalMoveOnWaypoints::resume()
{
    if (!bind())
        return;
    // The flags came back with the galaxy; only the position in the list is the goal's.
    const int32_t length = static_cast<int32_t>(boundList()->getWaypoints().size());
    // Clamped to 0 up to the length: a saved -1 becomes 0, and a saved 7 in a list of five becomes
    // 5, which check takes as finished.
    currentIndex = std::min(std::max(savedIndex, 0), length);
    redraw();
}

void GoalMoveOnWaypoints::stop()
{
    WaypointList* list = boundList();
    if (!list)
        return;
    // Waypoints not yet reached lose their flag too, so a goal ended early leaves no active marks
    // behind.
    for (size_t index = 0; index < list->getWaypoints().size(); ++index)
        setActive(index, false);
    redraw();
}

void GoalMoveOnWaypoints::exchange(TiXmlElement* element, bool saving)
{
    // An unbound goal has no position of its own, so it writes back the value it last held instead
    // of the 0 in currentIndex.
    if (saving && bound)
        savedIndex = currentIndex;
    int value = savedIndex;
    xmlExchangeInt(element, "curWaypointIdx", value, saving, -1);
    savedIndex = value;
}

bool GoalMoveOnWaypoints::check()
{
    // Progress is made only while a star system or battle is on screen; even a list already
    // completed is not reported from another scene.
    if (!inStarsystemView())
        return false;
    WaypointList* list = boundList();
    if (!list)
        return false;
    const std::vector<Waypoint*>& waypoints = list->getWaypoints();
    const int32_t length = static_cast<int32_t>(waypoints.size());
    // Covers a position restored at the end of the list, and also an empty list, which counts as
    // flown at once because 0 >= 0.
    if (currentIndex >= length)
        return true;
    // The local faction's ships in the client's copy, in ascending id: what the player sees flying.
    MissionHost* host = MissionHost::get();
    const Faction* local = host ? host->getLocalFaction() : nullptr;
    if (!local)
        return false;
    Faction::UnitMap ships;
    local->getSpaceUnits(ships, SPACEUNIT_SPACESHIP);
    for (const auto& entry : ships) {
        const SpaceUnit* ship = entry.second;
        // Only inside a star system does locationID name a system that can be compared with the
        // waypoint's.
        if (!ship || ship->locationType != LOCATION_STARSYSTEM)
            continue;
        const Sphere reach(ship->position, distance);
        if (list->ordered) {
            Waypoint* current = waypoints[static_cast<size_t>(currentIndex)];
            // Both tests are needed, since equal coordinates in different star systems are
            // different places.
            if (current->starsystemID != ship->locationID || !reach.contains(current->position))
                continue;
            setActive(static_cast<size_t>(currentIndex), false);
            // The finished waypoint goes off before the index moves and the next one goes on after
            // it. With three waypoints, reaching index 2 gives 3, which ends the goal before a
            // fourth is touched.
            ++currentIndex;
            if (currentIndex >= length) {
                redraw();
                return true;
            }
            setActive(static_cast<size_t>(currentIndex), true);
            redraw();
            // This ship is done for the current check, so one ship advances the list by one
            // waypoint at most; a later ship in the map may still reach the next.
            continue;
        }
        // Stays true if this ship leaves no active waypoint behind. With two left, ship A at the
        // first switches it off but is not done; ship B at the second skips the first and
        // completes the list.
        bool done = true;
        for (size_t index = 0; index < waypoints.size(); ++index) {
            const Waypoint* waypoint = waypoints[index];
            if (!waypoint->active)
                continue;
            if (waypoint->starsystemID != ship->locationID)
                done = false;
            else if (reach.contains(waypoint->position))
                setActive(index, false);
            else
                done = false;
        }
        redraw();
        if (done) {
            // Makes later checks take the early exit above, without looking at ships or flags
            // again.
            currentIndex = length;
            return true;
        }
    }
    return false;
}

bool GoalMoveOnWaypoints::validate(GameData* gameData)
{
    const bool result = ScopedGoal::validate(gameData);
    const GalaxyData* galaxy = gameData ? gameData->getGalaxy() : nullptr;
    // Without game data only the base class's result can be given, as there is no list to look up.
    if (!gameData)
        return result;
    if (!galaxy) {
        logMission("FATAL ERROR: GoalMoveOnWaypoints unknown waypointListContainer");
        return false;
    }
    const WaypointList* list = galaxy->getWaypointLists().findList(waypointListAlias);
    if (!list) {
        logMission("ERROR: GoalMoveOnWaypoints unknown waypointListAlias: " + waypointListAlias);
        return false;
    }
    // Only logged, not rejected: an empty list is complete as soon as check sees it.
    if (list->getWaypoints().empty())
        logMission("GoalMoveOnWaypoints with Alias: " + waypointListAlias + " is empty");
    return result;
}
