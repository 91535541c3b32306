// The movement inside the star systems after the strategic movement, and which factions meet in battle.
#include "network/Server.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Logging.h"
#include "core/PairNotification.h"
#include "gamedata/DiplomacyStatus.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "gamedata/UnitCommandType.h"
#include "network/BattleRecord.h"
#include "network/ServerNetwork.h"
#include "ships/MovableSpaceUnit.h"
#include "ships/Spaceship.h"

namespace {

const int32_t SIGHTING_CHANNEL = 1;

// One faction present in a star system with its ships, structures and deep-space structures there.
struct PresentFaction {
    int32_t factionId = -1;
    std::vector<SpaceUnit*> units;
};

bool isFinite(const Ogre::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The unit vector from one point towards another, zero when they coincide. Halved and scaled before it is
// normalised, so points far apart give a direction rather than an overflow.
Ogre::Vector3 directionTowards(const Ogre::Vector3& from, const Ogre::Vector3& to)
{
    Ogre::Vector3 d = to * 0.5f - from * 0.5f;
    const float largest = std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)});
    if (!(largest > 0.0f) || !std::isfinite(largest))
        return Ogre::Vector3::ZERO;
    d /= largest;
    return d / d.length();
}

bool isMovingCommand(const SpaceUnit& unit)
{
    if (unit.getCommands().empty())
        return false;
    const int32_t type = unit.getCommands().front().type;
    return type == UNITCOMMAND_MOVE || (type == UNITCOMMAND_JUMP && unit.locationType != LOCATION_STARLANE);
}

bool isInStarsystem(const SpaceUnit& unit, const Starsystem& system)
{
    return unit.locationType == LOCATION_STARSYSTEM && unit.locationID == system.id;
}

bool takesPart(const SpaceUnit& unit)
{
    return unit.unitType == SPACEUNIT_SPACESHIP || unit.unitType == SPACEUNIT_STRUCTURE ||
           unit.unitType == SPACEUNIT_DEEPSPACESTRUCTURE;
}

// The units of one faction on square cells over the system's plane (sight ignores height), as wide as the
// widest sight of a pair of factions. A spaceship sees what lies nearer than its sensor radius on that plane,
// so only units in the same or a neighbouring cell can see each other. Built once a pass for each faction and
// cell size, and asked by every other faction in turn.
class SightGrid {
public:
    // The cell size for the widest sensor radius; rounding of the measured distance stays far inside it.
    static double cellSizeFor(double widest) { return widest * 1.001 + 1e-6; }

    // False when the cells cannot bound the sightings (another kind of observer, a position or radius that
    // is not finite, a spread too wide for the cells): then every pair is measured.
    bool build(const std::vector<SpaceUnit*>& observers, double cellSize)
    {
        cells.clear();
        size = cellSize;
        if (!(size > 0.0) || !std::isfinite(size))
            return false;
        for (size_t i = 0; i < observers.size(); ++i) {
            Cell cell;
            if (!isBounded(*observers[i]) || !cellOf(*observers[i], cell))
                return false;
            cells[cell].push_back(i);
        }
        return true;
    }

    // Whether every unit of the other side has a cell here, so near() finds all it may see or be seen by.
    bool covers(const std::vector<SpaceUnit*>& observed) const
    {
        Cell cell;
        for (const SpaceUnit* unit : observed)
            if (!isBounded(*unit) || !cellOf(*unit, cell))
                return false;
        return true;
    }

    // The indices of the observers in the unit's cell and its neighbours, ascending.
    void near(const SpaceUnit& unit, std::vector<size_t>& out) const
    {
        out.clear();
        Cell centre;
        cellOf(unit, centre);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto found = cells.find({centre.x + dx, centre.z + dz});
                if (found != cells.end())
                    out.insert(out.end(), found->second.begin(), found->second.end());
            }
        std::sort(out.begin(), out.end());
    }

private:
    struct Cell {
        int64_t x = 0;
        int64_t z = 0;
        bool operator==(const Cell& other) const { return x == other.x && z == other.z; }
    };
    struct CellHash {
        size_t operator()(const Cell& cell) const
        {
            return std::hash<int64_t>()(cell.x * 73856093LL ^ cell.z * 19349663LL);
        }
    };

    static bool isBounded(const SpaceUnit& unit)
    {
        return typeid(unit) == typeid(Spaceship) && !std::isinf(static_cast<const Spaceship&>(unit).sensorRadius) &&
               std::isfinite(unit.position.x) && std::isfinite(unit.position.z);
    }

    bool cellOf(const SpaceUnit& unit, Cell& cell) const
    {
        const double x = std::floor(static_cast<double>(unit.position.x) / size);
        const double z = std::floor(static_cast<double>(unit.position.z) / size);
        // Cells beyond this would overflow their index: such a spread is measured pair by pair.
        constexpr double LIMIT = 1e15;
        if (!(std::fabs(x) < LIMIT) || !(std::fabs(z) < LIMIT))
            return false;
        cell.x = static_cast<int64_t>(x);
        cell.z = static_cast<int64_t>(z);
        return true;
    }

    double size = 1.0;
    std::unordered_map<Cell, std::vector<size_t>, CellHash> cells;

public:
    bool failed = false;
};

// The area one faction's units cover on the system's plane and their widest sight; unbounded when a unit is
// not a spaceship or a position or radius is not finite.
struct SightExtent {
    bool bounded = false;
    double lowX = 0.0;
    double highX = 0.0;
    double lowZ = 0.0;
    double highZ = 0.0;
    double widest = 0.0;

    void measure(const std::vector<SpaceUnit*>& units)
    {
        bounded = !units.empty();
        widest = 0.0;
        for (size_t i = 0; i < units.size() && bounded; ++i) {
            const SpaceUnit& unit = *units[i];
            const float radius = typeid(unit) == typeid(Spaceship) ? static_cast<const Spaceship&>(unit).sensorRadius
                                                                   : std::numeric_limits<float>::infinity();
            const double x = unit.position.x;
            const double z = unit.position.z;
            if (std::isinf(radius) || !std::isfinite(x) || !std::isfinite(z)) {
                bounded = false;
                break;
            }
            widest = std::max(widest, std::isnan(radius) ? 0.0 : static_cast<double>(radius));
            lowX = i == 0 ? x : std::min(lowX, x);
            highX = i == 0 ? x : std::max(highX, x);
            lowZ = i == 0 ? z : std::min(lowZ, z);
            highZ = i == 0 ? z : std::max(highZ, z);
        }
    }

    bool apart(const SightExtent& other) const
    {
        if (!bounded || !other.bounded)
            return false;
        // The same margin as the grid's cells: rounding of the measured distance stays far inside it.
        const double reach = std::max(widest, other.widest) * 1.001 + 1e-6;
        return lowX - other.highX > reach || other.lowX - highX > reach || lowZ - other.highZ > reach ||
               other.lowZ - highZ > reach;
    }
};

// The walk over one cycle: the movement passes and sightings of each star system, and the units whose state or
// route changed on the way.
class DetectionWalk {
public:
    using LaneEntry = std::function<void(Starsystem&, SpaceUnit&)>;

    DetectionWalk(const GameData& match, MessageDispatcher& sightings, LaneEntry enterLane)
        : match(match), sightings(sightings), enterLane(std::move(enterLane))
    {
    }

    // Passes until one moves no unit, or the limit; the factions that meet at war go into participants.
    void runPasses(Starsystem& system, std::vector<PresentFaction>& entries, std::set<int32_t>& participants)
    {
        int32_t count = 0;
        bool moved = false;
        do {
            moved = movementPass(system, entries);
            sightingPass(entries, participants);
            ++count;
        } while (moved && count < Server::DETECTION_PASS_LIMIT);
        passes += count;
        if (moved && hasMovingUnit(entries))
            logNetwork("Server::detectBattles: pass limit reached in star system " + std::to_string(system.id));
    }

    // A faction alone in its system meets nobody: its leading moves complete at once, a jump enters its lane.
    void moveLoneFaction(Starsystem& system, PresentFaction& entry)
    {
        for (size_t i = 0; i < entry.units.size();) {
            SpaceUnit& unit = *entry.units[i];
            stateSet.insert(unit.id);
            routeSet.insert(unit.id);
            const int32_t first = unit.getCommands().empty() ? UNITCOMMAND_NONE : unit.getCommands().front().type;
            if (first == UNITCOMMAND_MOVE)
                completeLeadingMoves(unit);
            else if (first == UNITCOMMAND_JUMP)
                enterLane(system, unit);
            if (isInStarsystem(unit, system))
                ++i;
            else
                entry.units.erase(entry.units.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // A wait lasts one cycle.
    void dropWaits(const std::vector<PresentFaction>& entries)
    {
        for (const PresentFaction& entry : entries)
            for (SpaceUnit* unit : entry.units)
                if (!unit->getCommands().empty() && unit->getCommands().front().type == UNITCOMMAND_WAIT) {
                    unit->removeFirstCommand();
                    routeSet.insert(unit->id);
                }
    }

    // Marked on every step and halt of a unit, so a hash set; sent in ascending id order (sortedIds).
    std::unordered_set<int32_t> stateSet;
    std::unordered_set<int32_t> routeSet;
    int64_t passes = 0;
    int64_t sightTests = 0;
    int64_t distanceTests = 0;

private:
    // This pass's grids by faction entry and cell size; a failed build is kept as null.
    std::map<std::pair<size_t, double>, std::unique_ptr<SightGrid>> grids;
    std::vector<SightExtent> extents;
    bool heard = true;

    const SightGrid* gridOf(const std::vector<PresentFaction>& entries, size_t entry, double cellSize)
    {
        auto& grid = grids[{entry, cellSize}];
        if (!grid) {
            grid = std::make_unique<SightGrid>();
            if (!grid->build(entries[entry].units, cellSize))
                grid->failed = true;
        }
        return grid->failed ? nullptr : grid.get();
    }

    bool movementPass(Starsystem& system, std::vector<PresentFaction>& entries)
    {
        bool moved = false;
        for (PresentFaction& entry : entries)
            for (size_t i = 0; i < entry.units.size();) {
                SpaceUnit& unit = *entry.units[i];
                if (isMovingCommand(unit)) {
                    moved = true;
                    stepUnit(system, unit);
                }
                // A unit that went onto its lane leaves the entry; the next one takes its place.
                if (isInStarsystem(unit, system))
                    ++i;
                else
                    entry.units.erase(entry.units.begin() + static_cast<std::ptrdiff_t>(i));
            }
        return moved;
    }

    // One unit of distance towards the first command's target, or the arrival there.
    void stepUnit(Starsystem& system, SpaceUnit& unit)
    {
        stateSet.insert(unit.id);
        const UnitCommand command = unit.getCommands().front();
        if (!isFinite(command.position)) {
            refuseTarget(unit);
            return;
        }
        const Ogre::Vector3 offset = command.position - unit.position;
        const Ogre::Vector3 direction = directionTowards(unit.position, command.position);
        if (offset.squaredLength() <= 1.0f) {
            routeSet.insert(unit.id);
            if (command.type == UNITCOMMAND_JUMP) {
                enterLane(system, unit);
                if (!isInStarsystem(unit, system))
                    return;
            } else {
                unit.setPosition(command.position);
                unit.removeFirstCommand();
            }
        } else {
            const Ogre::Vector3 next = unit.position + direction;
            // Too far out for a step of one to change the float position: the order could never arrive.
            if (!isFinite(next) || next == unit.position) {
                logNetwork("Server::detectBattles: move target out of reach for unit " + std::to_string(unit.id));
                unit.removeFirstCommand();
                routeSet.insert(unit.id);
                return;
            }
            unit.setPosition(next);
        }
        // A target on the unit's own position gives no direction; a zero facing would break its orientation.
        if (direction != Ogre::Vector3::ZERO)
            unit.face = direction;
    }

    void completeLeadingMoves(SpaceUnit& unit)
    {
        while (!unit.getCommands().empty() && unit.getCommands().front().type == UNITCOMMAND_MOVE) {
            const Ogre::Vector3 target = unit.getCommands().front().position;
            if (!isFinite(target)) {
                refuseTarget(unit);
                continue;
            }
            const Ogre::Vector3 direction = directionTowards(unit.position, target);
            if (direction != Ogre::Vector3::ZERO)
                unit.face = direction;
            unit.setPosition(target);
            unit.removeFirstCommand();
        }
    }

    void refuseTarget(SpaceUnit& unit)
    {
        logNetwork("Server::detectBattles: invalid move target for unit " + std::to_string(unit.id));
        unit.removeFirstCommand();
        routeSet.insert(unit.id);
    }

    void sightingPass(std::vector<PresentFaction>& entries, std::set<int32_t>& participants)
    {
        // Without a listener a sighting decides only whether two factions at war meet: pairs at peace need no
        // test, and a pair at war none after its first sighting. Fleets standing close then cost a test or
        // so a pair instead of one for every two units.
        heard = sightings.getReceiverCount() > 0;
        grids.clear();
        extents.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            extents[i].measure(entries[i].units);
        for (size_t first = 0; first < entries.size(); ++first)
            for (size_t second = first + 1; second < entries.size(); ++second) {
                sightTests += 2 * static_cast<int64_t>(entries[first].units.size()) *
                              static_cast<int64_t>(entries[second].units.size());
                // Two fleets whose areas lie farther apart than either side's widest sight see nothing.
                if (extents[first].apart(extents[second]) || (!heard && !atWar(entries[first], entries[second])))
                    continue;
                const SightGrid* grid = nullptr;
                if (extents[first].bounded && extents[second].bounded) {
                    grid = gridOf(entries, second,
                                  SightGrid::cellSizeFor(std::max(extents[first].widest, extents[second].widest)));
                    if (grid && !grid->covers(entries[first].units))
                        grid = nullptr;
                }
                sightPair(entries[first], entries[second], grid, participants);
            }
    }

    bool atWar(const PresentFaction& one, const PresentFaction& other) const
    {
        return match.getDiplomacyStatus(one.factionId, other.factionId) == DIPLOMACY_WAR;
    }

    // Every unit of one against every unit of the other, both ways, in the order of the two lists. Pairs the
    // other's sight grid (null when it cannot bound them) shows too far apart for either to see the other are
    // decided without measuring.
    void sightPair(PresentFaction& one, PresentFaction& other, const SightGrid* grid,
                   std::set<int32_t>& participants)
    {
        const bool war = atWar(one, other);
        bool engaged = false;
        const auto decided = [&] { return engaged && !heard; };
        const auto testPair = [&](SpaceUnit* observed, SpaceUnit* observer) {
            const bool seen = sight(*observer, *observed);
            const bool seenBack = sight(*observed, *observer);
            if ((seen || seenBack) && war && !engaged) {
                engaged = true;
                participants.insert(one.factionId);
                participants.insert(other.factionId);
                haltAll(one);
                haltAll(other);
            }
        };
        if (!grid) {
            for (SpaceUnit* observed : one.units)
                for (SpaceUnit* observer : other.units) {
                    testPair(observed, observer);
                    if (decided())
                        return;
                }
            return;
        }
        std::vector<size_t> near;
        for (SpaceUnit* observed : one.units) {
            grid->near(*observed, near);
            for (size_t index : near) {
                testPair(observed, other.units[index]);
                if (decided())
                    return;
            }
        }
    }

    bool sight(const SpaceUnit& observer, const SpaceUnit& observed)
    {
        ++distanceTests;
        if (!observer.canSee(&observed))
            return false;
        PairNotification message(observer.id, observed.id);
        sightings.broadcast(message, SIGHTING_CHANNEL);
        return true;
    }

    void haltAll(const PresentFaction& entry)
    {
        for (SpaceUnit* unit : entry.units) {
            unit->clearCommands();
            routeSet.insert(unit->id);
        }
    }

    static bool hasMovingUnit(const std::vector<PresentFaction>& entries)
    {
        for (const PresentFaction& entry : entries)
            for (const SpaceUnit* unit : entry.units)
                if (isMovingCommand(*unit))
                    return true;
        return false;
    }

    const GameData& match;
    MessageDispatcher& sightings;
    LaneEntry enterLane;
};

// The factions with a registered player and units in the system, in the match's faction order.
std::vector<PresentFaction> presentFactions(const GameData& match, const PlayerRegistry& players,
                                            const Starsystem& system)
{
    std::vector<PresentFaction> entries;
    Faction::UnitMap located;
    for (const auto& factionEntry : match.getFactions()) {
        const Faction* faction = factionEntry.second;
        if (!faction || players.getClientOfFaction(factionEntry.first) == -1)
            continue;
        located.clear();
        faction->getSpaceUnitsInStarsystem(system.id, located);
        PresentFaction entry;
        entry.factionId = factionEntry.first;
        for (const auto& unitEntry : located)
            if (unitEntry.second && takesPart(*unitEntry.second))
                entry.units.push_back(unitEntry.second);
        if (!entry.units.empty())
            entries.push_back(std::move(entry));
    }
    return entries;
}

// The lane behind the system's first stargate with the id, null when there is none.
const Starlane* laneOfGate(const Starsystem& system, const GalaxyData& galaxy, int32_t gateId)
{
    for (const Stargate* gate : system.stargates)
        if (gate && gate->id == gateId)
            return galaxy.getStarlane(gate->starlaneID);
    return nullptr;
}

std::vector<int32_t> sortedIds(const std::unordered_set<int32_t>& ids)
{
    std::vector<int32_t> sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

void dropJumpsTo(SpaceUnit& unit, int32_t gateId)
{
    while (!unit.getCommands().empty() && unit.getCommands().front().type == UNITCOMMAND_JUMP &&
           unit.getCommands().front().targetID == gateId)
        unit.removeFirstCommand();
}

} // namespace

void Server::detectBattles()
{
    detectionPasses = 0;
    detectionSightTests = 0;
    detectionDistanceTests = 0;
    GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    if (!galaxy)
        return;
    DetectionWalk walk(*mGameData, sightingSource,
                       [this](Starsystem& system, SpaceUnit& unit) { enterStarlane(system, unit); });
    for (Starsystem* system : galaxy->getStarsystems()) {
        if (!system)
            continue;
        std::vector<PresentFaction> entries = presentFactions(*mGameData, *this, *system);
        std::set<int32_t> participants;
        if (entries.size() >= 2)
            walk.runPasses(*system, entries, participants);
        if (!participants.empty())
            addBattle(system->id, participants);
        if (entries.size() == 1)
            walk.moveLoneFaction(*system, entries.front());
        walk.dropWaits(entries);
    }
    detectionPasses = walk.passes;
    detectionSightTests = walk.sightTests;
    detectionDistanceTests = walk.distanceTests;
    if (!mNetwork)
        return;
    // Looked up again: the network front end only ever gets units the match still holds.
    for (int32_t id : sortedIds(walk.stateSet))
        if (const SpaceUnit* unit = mGameData->getSpaceUnit(id))
            mNetwork->sendUnitState(*unit);
    for (int32_t id : sortedIds(walk.routeSet))
        if (const SpaceUnit* unit = mGameData->getSpaceUnit(id))
            mNetwork->sendUnitRoute(*unit);
}

void Server::enterStarlane(Starsystem& starsystem, SpaceUnit& unit)
{
    if (unit.getCommands().empty() || unit.getCommands().front().type != UNITCOMMAND_JUMP) {
        logNetwork("Server::enterStarlane: unit " + std::to_string(unit.id) + " has no jump order");
        return;
    }
    const int32_t gateId = unit.getCommands().front().targetID;
    const GalaxyData* galaxy = mGameData ? mGameData->getGalaxy() : nullptr;
    const Starlane* lane = galaxy ? laneOfGate(starsystem, *galaxy, gateId) : nullptr;
    const Starsystem* target = lane ? galaxy->getStarsystem(lane->otherEnd(starsystem.id)) : nullptr;
    auto* movable = dynamic_cast<MovableSpaceUnit*>(&unit);
    // Without a lane that leads somewhere the unit would be placed on a lane no step can ever find.
    if (!target || !movable) {
        logNetwork("Server::enterStarlane: no stargate " + std::to_string(gateId) + " leading out of star system " +
                   std::to_string(starsystem.id) + " for unit " + std::to_string(unit.id));
        dropJumpsTo(unit, gateId);
        return;
    }
    unit.setPosition(starsystem.position);
    unit.locationType = LOCATION_STARLANE;
    unit.locationID = lane->id;
    movable->destinationStarsystem = target->id;
    movable->destination = target->position;
    movable->stopping = false;
    dropJumpsTo(unit, gateId);
}
