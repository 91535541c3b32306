// One NearPlanet check of n ships against a system of 12 planets (no ship near, so every check tests every
// ship against every planet), and one pass of an unordered waypoint route of 50 waypoints with n ships (none
// reached): the cost per check should grow linearly with ships × candidates.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/SceneType.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetModel.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Waypoint.h"
#include "gamedata/WaypointList.h"
#include "gamedata/WaypointLists.h"
#include "missions/Goal.h"
#include "missions/GoalFactory.h"
#include "missions/MissionHost.h"
#include "ships/Spaceship.h"

namespace {

// Hands out one match as both server and client data, so a goal sees the same units whichever it
// asks for. The pointer is borrowed: it must be set before the host is installed and stay valid
// while goals run.
class BenchHost : public MissionHost {
public:
    GameData* getServerGameData() const override { return match; }
    GameData* getClientGameData() const override { return match; }
    Faction* getLocalFaction() const override { return match->getFaction(0); }
    int getCurrentSceneType() const override { return STARSYSTEM; }
    GameData* match = nullptr;
};

std::unique_ptr<GameData> fleetInSystem(int ships, int planets, int waypoints)
{
    auto match = std::make_unique<GameData>("Server");
    auto* galaxy = new GalaxyData(match.get());
    match->setGalaxy(galaxy);
    // The number 1 is repeated in each planet's locationID and each waypoint's starsystemID, and
    // the alias in the NearPlanet label, so these must change together.
    auto* system = new Starsystem(match.get(), 1, L"S1");
    system->aliasName = L"Kelvar";
    galaxy->addStarsystem(system);
    auto* faction = new Faction(match.get());
    faction->id = 0;
    faction->resources = new Economy(nullptr, nullptr);
    faction->resources->faction = faction;
    match->addFaction(faction);
    for (int i = 0; i < planets; ++i) {
        auto* model = new PlanetModel();
        model->size = 1000;
        // Twelve planets stand at x = 5000 to 6100, far from the ships, which stay below x = 100.
        // Their IDs 100 to 111 do not meet the ships' IDs, which start at 1000.
        auto* planet = new Planet(Ogre::Vector3(5000.0f + 100.0f * static_cast<float>(i), 0, 0), 100 + i, 0, model, 0,
                                  0, L"P", system);
        planet->locationType = LOCATION_STARSYSTEM;
        planet->locationID = 1;
        match->addSpaceUnit(planet, false);
        // The planet is entered twice, among the match's units and in the system's own list.
        system->planets.push_back(planet);
    }
    for (int i = 0; i < ships; ++i) {
        // Ships fill rows of 100 along x, with integer division giving the row: ship 1234 gets ID
        // 2234 and stands at x = 34, z = 12.
        auto* ship = new Spaceship(1000 + i, SPACEUNIT_SPACESHIP, 0, 1,
                                   Ogre::Vector3(static_cast<float>(i % 100), 0, static_cast<float>(i / 100)), nullptr);
        ship->locationType = LOCATION_STARSYSTEM;
        match->addSpaceUnit(ship, false);
    }
    auto* route = new WaypointList();
    route->name = "route";
    for (int i = 0; i < waypoints; ++i) {
        auto* waypoint = new Waypoint();
        waypoint->starsystemID = 1;
        // Waypoints run the other way, from x = -5000 to -9900 for fifty, so none comes within the
        // label's distance of 10.
        waypoint->position = Ogre::Vector3(-5000.0f - 100.0f * static_cast<float>(i), 0, 0);
        route->addWaypoint(waypoint);
    }
    // The label finds this list by its name, so alias:route must match it.
    galaxy->getWaypointLists().addList(route);
    return match;
}

void runChecks(benchmark::State& state, const std::string& label, int planets, int waypoints)
{
    const int ships = static_cast<int>(state.range(0));
    std::unique_ptr<GameData> match = fleetInSystem(ships, planets, waypoints);
    BenchHost host;
    host.match = match.get();
    // The host is installed before the goal is created and started, and start() runs once outside
    // the timed loop.
    MissionHost::set(&host);
    std::unique_ptr<Goal> goal(createGoalFromLabel(label));
    goal->start();
    for (auto _ : state)
        benchmark::DoNotOptimize(goal->check());
    state.SetComplexityN(ships);
    // The host is a local, so the global pointer is cleared before it goes out of scope.
    MissionHost::set(nullptr);
}

void BM_NearPlanetOverTwelvePlanets(benchmark::State& state)
{
    // The route still exists here but holds no waypoints, so the work is ships times 12: 60,000
    // pairs at 5,000 ships.
    runChecks(state, "MoveUnitsNearPlanet starsystemAlias:Kelvar", 12, 0);
}

void BM_UnorderedWaypointPassOfFifty(benchmark::State& state)
{
    // No planets are made, so the work is ships times 50 waypoints: 250,000 pairs at 5,000 ships.
    runChecks(state, "MoveOnWaypoints alias:route distance:10", 0, 50);
}

} // namespace

BENCHMARK(BM_NearPlanetOverTwelvePlanets)->Arg(50)->Arg(500)->Arg(5000)->Complexity(benchmark::oN);
BENCHMARK(BM_UnorderedWaypointPassOfFifty)->Arg(50)->Arg(500)->Arg(5000)->Complexity(benchmark::oN);
