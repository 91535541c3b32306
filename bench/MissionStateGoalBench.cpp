// One check of DestroyAllEnemiesInStarsystem and of UnitsInSystem on a star system that holds n units of
// two factions (no enemy among them, so every check walks them all): the cost should grow linearly with n.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "missions/GoalFactory.h"
#include "missions/Goal.h"
#include "missions/MissionHost.h"
#include "ships/Spaceship.h"

namespace {

// Gives goals the generated match and its faction 0 as the local one. The match is borrowed and
// must be set before the host is installed.
class BenchHost : public MissionHost {
public:
    GameData* getServerGameData() const override { return match; }
    Faction* getLocalFaction() const override { return match->getFaction(0); }
    GameData* match = nullptr;
};

std::unique_ptr<GameData> crowdedSystem(int units)
{
    auto match = std::make_unique<GameData>("Server");
    auto* galaxy = new GalaxyData(match.get());
    match->setGalaxy(galaxy);
    auto* system = new Starsystem(match.get(), 1, L"S1");
    system->aliasName = L"Kelvar";
    galaxy->addStarsystem(system);
    galaxy->addStarsystem(new Starsystem(match.get(), 2, L"S2"));
    galaxy->addStarlane(new Starlane(100, 1, 2));
    // Runs after both systems and the lane between them have been added.
    galaxy->registerStarlanes();
    // Factions 0 and 1 share the units; faction 2 gets none, which leaves the destroy goal a known
    // enemy with nothing to find.
    for (int32_t id : {0, 1, 2}) {
        auto* faction = new Faction(match.get());
        faction->id = id;
        faction->resources = new Economy(nullptr, nullptr);
        faction->resources->faction = faction;
        match->addFaction(faction);
    }
    for (int i = 0; i < units; ++i) {
        // Every tenth unit is a structure. Those indices are even and the faction is i % 2, so all
        // structures fall to faction 0: of 200 units, 20 are structures, and faction 1 has 100
        // spaceships.
        const int32_t type = i % 10 == 0 ? SPACEUNIT_STRUCTURE : SPACEUNIT_SPACESHIP;
        auto* ship = new Spaceship(1000 + i, type, i % 2, 1, Ogre::Vector3::ZERO, nullptr);
        ship->locationType = LOCATION_STARSYSTEM;
        match->addSpaceUnit(ship, false);
    }
    return match;
}

void runChecks(benchmark::State& state, const std::string& label)
{
    const int units = static_cast<int>(state.range(0));
    std::unique_ptr<GameData> match = crowdedSystem(units);
    BenchHost host;
    host.match = match.get();
    // The host must be in place before the goal runs, and is withdrawn below before it goes out of
    // scope.
    MissionHost::set(&host);
    std::unique_ptr<Goal> goal(createGoalFromLabel(label));
    for (auto _ : state)
        benchmark::DoNotOptimize(goal->check());
    // The unit count is the n against which the linear fit is made.
    state.SetComplexityN(units);
    MissionHost::set(nullptr);
}

void BM_DestroyAllEnemiesInStarsystem(benchmark::State& state)
{
    runChecks(state, "DestroyAllEnemiesInStarsystem factionIDs:2 starsystemAlias:Kelvar");
}

void BM_UnitsInSystem(benchmark::State& state)
{
    // Faction 1 holds half of the units, so even the smallest run, with 100 of them, is well above
    // the minimum of 1.
    runChecks(state, "UnitsInSystem factionID:1 starsystemAlias:Kelvar minUnitCount:1 orbitalStructures:true");
}

} // namespace

BENCHMARK(BM_DestroyAllEnemiesInStarsystem)->Arg(200)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK(BM_UnitsInSystem)->Arg(200)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);
