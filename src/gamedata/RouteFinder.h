#pragma once
// The route finder: a best-first (A*) search over the star systems of a galaxy for one faction, along the
// lanes it may use, with the route the galaxy map shows and the via systems the player dragged it through.
// One instance for the process, created on first use; the star systems belong to their galaxy.
#include <cstdint>
#include <list>
#include <vector>

#include "core/LazySingleton.h"
#include "core/SingletonBase.h"

class Faction;
class GalaxyData;
class Starsystem;

class RouteFinder : public SingletonBase, public LazySingleton<RouteFinder> {
public:
    using SystemList = std::list<Starsystem*>;

    RouteFinder() = default;
    ~RouteFinder() override = default;

    // Empties the three lists; the selected system stays.
    void clear();
    // Empties the lists and searches into route.
    bool findRoute(GalaxyData* galaxy, const Faction* faction, Starsystem* start, Starsystem* goal);
    // True with the path from start to goal (both included) in result; false with result empty, also for a
    // start or goal that is not a system of the galaxy. The bookkeeping lives in the star systems.
    bool search(GalaxyData* galaxy, const Faction* faction, Starsystem* start, Starsystem* goal, SystemList& result);
    // Picks a system of the route for dragging; false (nothing changes) on an empty route.
    bool selectOnRoute(Starsystem* system);
    // Inserts a via system at the selected system's place, into the trial list or the committed one.
    bool splitRoute(Starsystem* via, bool trial);
    // Rebuilds a route leg by leg through the via list: the trial list into target, or the committed list
    // into route when target is null.
    bool walkRoute(SystemList* target, GalaxyData* galaxy, const Faction* faction);

    SystemList route;
    SystemList viaSystems;
    SystemList trialViaSystems;
    Starsystem* selectedSystem = nullptr;

private:
    void push(Starsystem* system);
    Starsystem* pop();
    void expand(GalaxyData& galaxy, const Faction& faction, Starsystem* open, Starsystem* goal);

    // The open set; kept between searches so its storage is reused.
    std::vector<Starsystem*> heap;
};
