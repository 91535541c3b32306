// EconomyManager::endRoundEconomy for 8 factions of 200 planets each.
#include <benchmark/benchmark.h>

#include "gamedata/Economy.h"
#include "gamedata/EconomyManager.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/PassiveBonusHolder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"

namespace {

// Times the end of an economic round over one match of eight factions. Setup fills star systems
// with ten planets each and deals the planets out to the factions in turn, then hands the match to
// the shared EconomyManager. The loop runs round after round on the same match with nothing set
// back in between. The manager is a singleton that was given the address of a local match, so it
// is destroyed before that match goes.
void BM_EndRoundEconomy(benchmark::State& state)
{
    const int factions = 8;
    const int planetsPerFaction = static_cast<int>(state.range(0));
    GameData data("Server");
    auto* galaxy = new GalaxyData(&data);
    data.setGalaxy(galaxy);
    for (int f = 0; f < factions; ++f) {
        auto* faction = new Faction(&data);
        faction->id = f;
        faction->resources = new Economy(nullptr, nullptr);
        faction->resources->faction = faction;
        faction->resources->globalTaxRate = 0.2f;
        faction->passiveBonuses = new PassiveBonusHolder(faction);
        data.addFaction(faction);
    }
    int32_t planetId = 20000;
    // Ten planets per star system.
    for (int s = 0; s < factions * planetsPerFaction / 10; ++s) {
        // For 200 planets per faction this makes 8 * 200 / 10 = 160 systems, with ids 1 to 160.
        auto* system = new Starsystem(&data, 1 + s, L"S");
        galaxy->addStarsystem(system);
        for (int p = 0; p < 10; ++p) {
            auto* planet = new Planet(Ogre::Vector3::ZERO, planetId++, PLANET_UNKNOWN, nullptr, 0, 0, L"P", nullptr);
            planet->consistency = PLANET_SOLID;
            auto* model = new PlanetModelSolid();
            model->size = 400;
            planet->setModel(model);
            planet->locationID = system->id;
            // Owners follow the running planet number, so the first system goes to factions 0 to
            // 7, then 0 and 1. Systems are shared, and each faction ends up with 200 planets.
            planet->factionID = (s * 10 + p) % factions;
            planet->getDynamics()->additionalPopulation = 5000;
            planet->getDynamics()->productionPoints = 40;
            data.addSpaceUnit(planet, false);
            system->planets.push_back(planet);
        }
    }
    EconomyManager* manager = EconomyManager::getSingleton();
    manager->setGameData(&data);
    for (auto _ : state)
        manager->endRoundEconomy();
    state.counters["planets"] = factions * planetsPerFaction;
    EconomyManager::destroySingleton();
}
BENCHMARK(BM_EndRoundEconomy)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
