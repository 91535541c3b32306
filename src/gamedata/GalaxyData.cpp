/*
 * Keeps the star systems, lanes, groups and markers of a galaxy, and the links between them,
 * consistent while they are added, removed and renamed. A lane is held in the galaxy's table,
 * which owns it, and is also listed by the systems at its ends, so removal has to clear both sides
 * before the lane is deleted. Lanes put straight into the galaxy's table reach their end systems
 * through registerStarlanes, which must run before createStargates, since the gates are made from
 * the systems' own lane lists.
 */
#include "gamedata/GalaxyData.h"

#include <algorithm>
#include <utility>

#include "core/Logging.h"
#include "core/Utilities.h"
#include "gamedata/GameData.h"
#include "gamedata/Marker.h"
#include "gamedata/Planet.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/StarsystemGroup.h"
#include "gamedata/WaypointLists.h"

int32_t GalaxyData::nextStarlaneId = 0;

namespace {
void logGalaxy(const std::string& message) { writeLog(message, "log.txt"); }
} // namespace

GalaxyData::GalaxyData(GameData* gameData) : gameData(gameData), waypointLists(new WaypointLists()) {}

GalaxyData::~GalaxyData()
{
    delete waypointLists;
    for (auto& entry : starsystems)
        delete entry.second;
    // Lanes are deleted through the galaxy's table, which has one entry per id, although the
    // systems at both ends may list the same lane.
    for (auto& entry : starlanes)
        delete entry.second;
    for (StarsystemGroup* group : groups)
        delete group;
    for (auto& entry : markers)
        delete entry.second;
}

// ---- star systems ----------------------------------------------------------------------------------

bool GalaxyData::addStarsystem(Starsystem* system)
{
    if (!system)
        return false;
    auto it = starsystems.find(system->id);
    if (it != starsystems.end()) {
        // Adding the same system again succeeds quietly, but lanes it has gained since are not
        // taken over.
        if (it->second != system)
            logGalaxy("GalaxyData: star system " + std::to_string(system->id) +
                      " refused, the id is already taken");
        return it->second == system;
    }
    starsystems[system->id] = system;
    // A lane listed by two systems is entered once: emplace leaves an id that is already present
    // alone.
    for (const auto& entry : system->starlanes)
        if (entry.second)
            starlanes.emplace(entry.first, entry.second);
    return true;
}

StarsystemGroup* GalaxyData::removeStarsystem(Starsystem* system)
{
    if (!system)
        return nullptr;
    auto it = starsystems.find(system->id);
    if (it == starsystems.end() || it->second != system)
        return nullptr;
    // The group is looked up while the system still exists; it is only emptied here and stays in
    // the galaxy's list.
    StarsystemGroup* group = findGroupOfStarsystem(system);
    if (group)
        group->removeStarsystem(system);
    // Works on a copy, because removeStarlane takes each lane out of the very table being walked.
    std::vector<Starlane*> lanes;
    for (const auto& entry : system->starlanes)
        lanes.push_back(entry.second);
    for (Starlane* lane : lanes)
        removeStarlane(lane);
    // The system leaves the table only after its lanes, as removeStarlane finds both end systems
    // through that table.
    starsystems.erase(it);
    delete system;
    // With a group of systems 4 and 9, removing 4 returns null and then removing 9 returns the
    // group, ready for removeStarsystemGroup.
    return group && group->starsystems.empty() ? group : nullptr;
}

Starsystem* GalaxyData::getStarsystem(int32_t id) const
{
    auto it = starsystems.find(id);
    return it == starsystems.end() ? nullptr : it->second;
}

Starsystem* GalaxyData::findStarsystemByAlias(const std::wstring& alias) const
{
    for (const auto& entry : starsystems)
        if (entry.second->aliasName == alias)
            return entry.second;
    return nullptr;
}

Starsystem* GalaxyData::getRandomStarsystem() const
{
    if (starsystems.empty())
        return nullptr;
    const size_t count = starsystems.size();
    size_t index = 0;
    // The min covers a draw at the top of the range: with 8 systems 0.5 gives index 4, while 1.0
    // would give 8 and is held at 7.
    if (count > 1)
        index = std::min(count - 1, static_cast<size_t>(randomFloat(0.0f, 1.0f) * static_cast<float>(count)));
    auto it = starsystems.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(index));
    return it->second;
}

std::vector<Starsystem*> GalaxyData::sortStarsystemsByDistance(const Starsystem* from, const StarsystemMap& table)
{
    std::vector<std::pair<float, Starsystem*>> listed;
    if (!from)
        return {};
    for (const auto& entry : table) {
        const float distance = from->position.distance(entry.second->position);
        // Systems 1 to 4 at distances 5, 0, 3 and 5 come out as 3, 1, 4: system 2 is dropped here,
        // and the stable sort keeps 1 before 4.
        if (distance != 0.0f)
            listed.emplace_back(distance, entry.second);
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Starsystem*> sorted;
    sorted.reserve(listed.size());
    for (const auto& entry : listed)
        sorted.push_back(entry.second);
    return sorted;
}

// ---- starlanes -------------------------------------------------------------------------------------

bool GalaxyData::addStarlane(Starlane* lane)
{
    if (!lane)
        return false;
    auto it = starlanes.find(lane->id);
    // Adding a lane already held succeeds; another lane under its id is refused without a log
    // entry, unlike a star system.
    if (it != starlanes.end())
        return it->second == lane;
    // The end systems are not told of the lane here; registerStarlanes does that.
    starlanes[lane->id] = lane;
    return true;
}

void GalaxyData::removeStarlane(Starlane* lane)
{
    if (!lane)
        return;
    auto it = starlanes.find(lane->id);
    // Compares the pointer as well as the id, so a different lane that merely shares the id
    // deletes nothing.
    if (it == starlanes.end() || it->second != lane)
        return;
    starlanes.erase(it);
    // An end that is not in the galaxy is skipped. The lane is deleted only after this loop,
    // because its ends and id are read here and the systems still list it.
    for (int32_t end : {lane->from, lane->to})
        if (Starsystem* system = getStarsystem(end))
            system->removeStarlane(gameData, lane->id);
    delete lane;
}

Starlane* GalaxyData::getStarlane(int32_t id) const
{
    auto it = starlanes.find(id);
    return it == starlanes.end() ? nullptr : it->second;
}

void GalaxyData::registerStarlanes()
{
    for (const auto& entry : starlanes) {
        Starlane* lane = entry.second;
        // The false asks for the lane entry alone, without a gate. A lane with only one end in the
        // galaxy is still entered at that end.
        if (Starsystem* from = getStarsystem(lane->from))
            from->createStargate(lane, gameData, false);
        if (Starsystem* to = getStarsystem(lane->to))
            to->createStargate(lane, gameData, false);
    }
}

// Each system makes the gate for its own end, so a lane gets two over the whole walk. With one
// lane between systems 1 and 2 and firstId 100, system 1 gets gate 100, system 2 gets 101, and the
// counter is set to 102.
void GalaxyData::createStargates(int32_t firstId)
{
    int32_t id = firstId;
    for (const auto& systemEntry : starsystems) {
        Starsystem* system = systemEntry.second;
        for (const auto& laneEntry : system->starlanes) {
            const Starlane* lane = laneEntry.second;
            // The far end is whichever end is not this system; it names the gate and is handed to
            // placeStargate.
            const Starsystem* other = getStarsystem(lane->from != system->id ? lane->from : lane->to);
            if (!other) {
                logGalaxy("GalaxyData: lane " + std::to_string(lane->id) + " of star system " +
                          std::to_string(system->id) + " leads out of the galaxy, no gate made");
                // Skipping before the increment means a lane without a far system uses up no id.
                continue;
            }
            const SpaceUnit base(id, SPACEUNIT_STARGATE, -1, system->id, LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
            auto* gate = new Stargate(base, lane->id, "Stargate/01");
            gate->name = L"Gate " + other->getDisplayName();
            system->placeStargate(gate, other);
            if (gameData)
                gameData->addSpaceUnit(gate, false);
            ++id;
        }
    }
    SpaceUnitIDManager::setLastUsedID(id);
}

// ---- planets and owners ----------------------------------------------------------------------------

Planet* GalaxyData::findPlanet(int32_t unitID) const
{
    for (const auto& entry : starsystems)
        if (Planet* planet = entry.second->findPlanet(unitID))
            return planet;
    return nullptr;
}

bool GalaxyData::hasOtherFactionPlanet(int32_t starsystemID, int32_t excludedUnitID, int32_t factionID) const
{
    const Starsystem* system = getStarsystem(starsystemID);
    if (!system)
        return false;
    // A planet whose construction queue holds a colony order does not count as a holding, even
    // though it already carries the faction's id.
    for (const Planet* planet : system->planets)
        if (planet->factionID == factionID && planet->id != excludedUnitID &&
            !planet->getConstructionQueue().hasColonyOrder())
            return true;
    return false;
}

float GalaxyData::getSolelyOwnedShare(int32_t factionID) const
{
    if (starsystems.empty())
        return 0.0f;
    int owned = 0;
    for (const auto& entry : starsystems)
        if (entry.second->isSoleOwner(factionID))
            ++owned;
    // Both counts are cast because integer division would give 0 for every share below one: 3 of
    // 12 systems give 0.25.
    return static_cast<float>(owned) / static_cast<float>(starsystems.size());
}

// ---- star-system groups ----------------------------------------------------------------------------

void GalaxyData::addStarsystemGroup(StarsystemGroup* group)
{
    if (group)
        groups.push_back(group);
}

void GalaxyData::removeStarsystemGroup(StarsystemGroup* group)
{
    auto it = std::find(groups.begin(), groups.end(), group);
    // A group that is not in the list is left alone, not deleted.
    if (it == groups.end())
        return;
    groups.erase(it);
    delete group;
}

StarsystemGroup* GalaxyData::findGroupOfStarsystem(const Starsystem* system) const
{
    // If several groups contain the system, the one added earliest wins.
    for (StarsystemGroup* group : groups)
        if (group->containsStarsystem(system))
            return group;
    return nullptr;
}

// ---- markers ---------------------------------------------------------------------------------------

bool GalaxyData::addMarker(Marker* marker)
{
    if (!marker || markers.count(marker->alias))
        return false;
    markers[marker->alias] = marker;
    return true;
}

void GalaxyData::removeMarker(Marker* marker)
{
    if (!marker)
        return;
    auto it = markers.find(marker->alias);
    if (it == markers.end())
        return;
    // The pointer is saved first, because erasing the entry invalidates the iterator.
    Marker* stored = it->second;
    markers.erase(it);
    delete stored;
}

bool GalaxyData::renameMarker(Marker* marker, const std::wstring& newAlias)
{
    // Renaming a stored marker to the alias it already has is refused too, since its own entry
    // takes the name.
    if (!marker || markers.count(newAlias))
        return false;
    auto it = markers.find(marker->alias);
    // The old entry has to go before the alias changes, as it can only be found under the old one.
    // A marker that was not stored skips the erase and is added below, which makes the galaxy its
    // owner.
    if (it != markers.end() && it->second == marker)
        markers.erase(it);
    marker->alias = newAlias;
    markers[newAlias] = marker;
    return true;
}

Marker* GalaxyData::findMarkerByAlias(const std::wstring& alias) const
{
    auto it = markers.find(alias);
    return it == markers.end() ? nullptr : it->second;
}

// Scans all markers, so the result is in alias order; the galaxy still owns the returned markers.
std::vector<Marker*> GalaxyData::getMarkersInStarsystem(int32_t starsystemID) const
{
    std::vector<Marker*> found;
    for (const auto& entry : markers)
        if (entry.second->starsystemID == starsystemID)
            found.push_back(entry.second);
    return found;
}
