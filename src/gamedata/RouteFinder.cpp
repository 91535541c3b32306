/*
 * Finds a faction's way through the starlanes with a best-first search, ordered by the distance
 * travelled plus the straight line to the goal. The search keeps its working values in the star
 * systems themselves and its open systems in a binary heap of pointers. findRoute makes the basic
 * route; selectOnRoute then marks a system on it, splitRoute adds a via system at that place, and
 * walkRoute searches each leg between the vias and joins them. Trial vias are kept apart so that a
 * detour can be tried without changing the route.
 */
#include "gamedata/RouteFinder.h"

#include <cmath>

#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/Stargate.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"

namespace {
// A system enters the heap only when it leaves UNVISITED, so it is there at most once in a search.
enum { UNVISITED = 0, OPEN = 1, CLOSED = 2 };

float distance(const Starsystem* a, const Starsystem* b)
{
    const float dx = a->position.x - b->position.x;
    const float dy = a->position.y - b->position.y;
    const float dz = a->position.z - b->position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Summed wider than the two floats, so close values are not rounded together.
double cost(const Starsystem* system)
{
    return static_cast<double>(system->routeCost) + static_cast<double>(system->routeEstimate);
}

// Looks only at the gate on this system's side of the lane, so the caller asks for both ends. No
// gate means no block.
bool gateBlocks(const Starsystem* system, int32_t laneID, int32_t factionID)
{
    const Stargate* gate = system->findStargateByStarlane(laneID);
    return gate && (gate->locked || gate->lockedFactions.count(factionID) != 0);
}

bool avoids(const Starsystem* system, int32_t factionID)
{
    const auto found = system->avoidedBy.find(factionID);
    return found != system->avoidedBy.end() && found->second;
}

// Compares the pointer, not just the id: the search resets and links the galaxy's own objects, so
// a copy with the same id would not do.
bool inGalaxy(const GalaxyData* galaxy, const Starsystem* system)
{
    return galaxy && system && galaxy->getStarsystem(system->id) == system;
}
} // namespace

void RouteFinder::clear()
{
    route.clear();
    viaSystems.clear();
    trialViaSystems.clear();
}

bool RouteFinder::findRoute(GalaxyData* galaxy, const Faction* faction, Starsystem* start, Starsystem* goal)
{
    clear();
    return search(galaxy, faction, start, goal, route);
}

void RouteFinder::push(Starsystem* system)
{
    // The new entry rises from the end while it is strictly cheaper than its parent; the parent of
    // index 5 is (5 - 1) / 2 = 2. Parents move down into the gap and the system is placed once, at
    // the end.
    size_t at = heap.size();
    heap.push_back(system);
    const double f = cost(system);
    while (at > 0) {
        const size_t parent = (at - 1) / 2;
        if (!(f < cost(heap[parent])))
            break;
        heap[at] = heap[parent];
        at = parent;
    }
    heap[at] = system;
}

// Needs a heap that is not empty. The gap left by the root sinks to the bottom along the cheaper
// children, with ties going right, and the last entry is then put there and raised.
Starsystem* RouteFinder::pop()
{
    Starsystem* root = heap.front();
    Starsystem* last = heap.back();
    heap.pop_back();
    if (heap.empty())
        return root;
    const size_t size = heap.size();
    size_t hole = 0;
    while (2 * hole + 2 < size) {
        const size_t left = 2 * hole + 1;
        const size_t right = left + 1;
        const size_t child = cost(heap[left]) < cost(heap[right]) ? left : right;
        heap[hole] = heap[child];
        hole = child;
    }
    // The loop above needs two children; this handles a single left one, as with two entries left,
    // where index 1 moves up to 0.
    if (2 * hole + 1 < size) {
        heap[hole] = heap[2 * hole + 1];
        hole = 2 * hole + 1;
    }
    // The last entry fills the hole and rises like a pushed one.
    const double f = cost(last);
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(f < cost(heap[parent])))
            break;
        heap[hole] = heap[parent];
        hole = parent;
    }
    heap[hole] = last;
    return root;
}

void RouteFinder::expand(GalaxyData& galaxy, const Faction& faction, Starsystem* open, Starsystem* goal)
{
    for (const auto& entry : open->starlanes) {
        const Starlane* lane = entry.second;
        if (!lane || !faction.canUseStarlane(*lane))
            continue;
        // Picks the other end of the lane, which can be stored in either direction: on a lane from
        // 3 to 7, system 7 gets 3 and system 3 gets 7.
        const int32_t neighbourID = lane->from != open->id ? lane->from : lane->to;
        Starsystem* next = galaxy.getStarsystem(neighbourID);
        if (!next || avoids(next, faction.id))
            continue;
        if (gateBlocks(next, lane->id, faction.id) || gateBlocks(open, lane->id, faction.id))
            continue;
        // The first path to reach a system fixes it, even when a later one is shorter.
        if (next->routeState != UNVISITED)
            continue;
        // Cost and estimate must be set before the push, which orders by them. They then stay
        // fixed while the system is in the heap, as a change would break its order.
        next->routeCost = open->routeCost + distance(next, open);
        next->routeParent = open;
        next->routeState = OPEN;
        next->routeEstimate = distance(next, goal);
        push(next);
    }
}

bool RouteFinder::search(GalaxyData* galaxy, const Faction* faction, Starsystem* start, Starsystem* goal,
                         SystemList& result)
{
    result.clear();
    if (!faction || !inGalaxy(galaxy, start) || !inGalaxy(galaxy, goal))
        return false;
    // The values of an earlier search are still in the systems and would make them look visited.
    // Two searches on one galaxy must therefore not overlap.
    for (const auto& entry : galaxy->getStarsystemMap())
        if (Starsystem* system = entry.second) {
            system->routeCost = 0.0f;
            system->routeState = UNVISITED;
            system->routeEstimate = 0.0f;
            system->routeParent = nullptr;
        }
    heap.clear();
    start->routeEstimate = distance(start, goal);
    start->routeState = OPEN;
    push(start);
    bool reached = false;
    while (!heap.empty()) {
        Starsystem* open = pop();
        if (open == goal) {
            reached = true;
            break;
        }
        open->routeState = CLOSED;
        expand(*galaxy, *faction, open, goal);
    }
    heap.clear();
    if (!reached)
        return false;
    // The start has no parent, so the walk back ends there, and adding at the front puts the start
    // first. If start and goal are the same, the result is that one system.
    for (Starsystem* at = goal; at; at = at->routeParent)
        result.push_front(at);
    return true;
}

bool RouteFinder::selectOnRoute(Starsystem* system)
{
    if (route.empty())
        return false;
    // Cleared before the scan, so asking for a system off the route also drops the former
    // selection.
    selectedSystem = nullptr;
    for (Starsystem* onRoute : route)
        if (onRoute == system) {
            selectedSystem = system;
            return true;
        }
    return false;
}

bool RouteFinder::splitRoute(Starsystem* via, bool trial)
{
    if (route.empty())
        return false;
    // The first split seeds the list with both ends of the route, even for a trial.
    if (viaSystems.empty()) {
        viaSystems.push_back(route.front());
        viaSystems.push_back(route.back());
    }
    // Each trial starts from the settled vias, so an earlier trial leaves nothing behind.
    trialViaSystems = viaSystems;
    SystemList& list = trial ? trialViaSystems : viaSystems;
    auto cursor = list.begin();
    for (Starsystem* system : route) {
        // The cursor marks the next via not yet passed. On route 1, 2, 3, 4 with vias 1 and 4 and
        // system 2 selected, 1 moves the cursor to 4, and the new via goes in before it: 1, via,
        // 4. A selected system that is already a via takes this branch, and nothing is inserted.
        if (cursor != list.end() && system == *cursor) {
            ++cursor;
        } else if (system == selectedSystem) {
            list.insert(cursor, via);
            return true;
        }
    }
    return true;
}

bool RouteFinder::walkRoute(SystemList* target, GalaxyData* galaxy, const Faction* faction)
{
    // With a target the trial vias are walked into it and the route stays as it is; without one
    // the settled vias rebuild the route.
    SystemList& result = target ? *target : route;
    const SystemList& vias = target ? trialViaSystems : viaSystems;
    result.clear();
    if (vias.size() < 2)
        return true;
    SystemList leg;
    for (auto from = vias.begin(), to = std::next(vias.begin()); to != vias.end(); ++from, ++to) {
        // A leg without a path ends the walk, and the result keeps the legs joined so far.
        if (!search(galaxy, faction, *from, *to, leg))
            return false;
        // Each later leg begins where the one before ended, so its first system is left out: 1, 5,
        // 2 and 2, 8 join to 1, 5, 2, 8.
        auto first = leg.begin();
        if (!result.empty())
            ++first;
        result.insert(result.end(), first, leg.end());
    }
    return true;
}
