// The construction round over a huge galaxy: every owned planet spends its production on a queue of three
// entries, and every orbital structure reports its build progress.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/ResourceMananger.h"
#include "gamedata/ConstructionQueue.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GameData.h"
#include "gamedata/OrbitalStructureData.h"
#include "gamedata/OrbitalStructureOrder.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetBuildingEvent.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetConstructionManager.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnitIDManager.h"
#include "ships/Spaceship.h"

namespace {

// 4000 systems of 6 planets make 24,000 planets; 16,000 of them are owned, 2,000 by each faction,
// and there are as many orbital structures.
const int kSystems = 4000;
const int kPlanetsPerSystem = 6;
const int kFactions = 8;

// A galaxy of kSystems star systems with kPlanetsPerSystem planets each; two in three planets are owned, and
// each owned planet has two queued buildings and an orbital structure under construction. Nothing completes:
// the remaining points are far beyond what a round spends.
struct Galaxy {
    // The factions are added before the planets that name them as owners, and the construction
    // manager gets the game data only once the galaxy is complete.
    Galaxy()
    {
        SpaceUnitIDManager::reset();
        // Against the 30 production points of a planet, a cost of 1.0e9 would take over 33 million
        // rounds, so the queues keep their length however many iterations run.
        building.setCost(6, 1.0e9f);
        yard.setCost(6, 1.0e9f);
        yard.componentType = STRUCTURE_ORBITAL_STRUCTURE;
        for (int32_t f = 0; f < kFactions; ++f) {
            auto* faction = new Faction(&gameData);
            faction->id = f;
            faction->resources = new Economy(nullptr, nullptr);
            gameData.addFaction(faction);
        }
        int32_t planetIndex = 0;
        // planetIndex runs on across the systems. Index 4 belongs to faction 4, index 5 to nobody
        // (5 % 3 is 2), index 9 to faction 1.
        for (int32_t system = 0; system < kSystems; ++system)
            for (int p = 0; p < kPlanetsPerSystem; ++p, ++planetIndex)
                addPlanet(system, planetIndex % 3 == 2 ? -1 : planetIndex % kFactions);
        PlanetConstructionManager::getSingleton()->setGameData(&gameData);
    }
    // Runs before the members are destroyed, so the manager goes while the game data it was given
    // still exists.
    ~Galaxy() { PlanetConstructionManager::destroySingleton(); }

    void addPlanet(int32_t system, int32_t owner)
    {
        auto* planet = new Planet(Ogre::Vector3::ZERO, SpaceUnitIDManager::nextID(), PLANET_UNKNOWN, nullptr, 0, 0,
                                  L"P", nullptr);
        planet->consistency = PLANET_SOLID;
        planet->setModel(new PlanetModelSolid());
        planet->locationID = system;
        planet->factionID = owner;
        // The order of adding matters: the orders below use slots 1 and 2 for buildings and slot
        // 5, the one added after these four, for the orbital structure.
        for (int i = 0; i < 4; ++i)
            planet->addSurfaceSlot();
        planet->addOrbitSlot();
        planet->getDynamics()->productionPoints = 30;
        gameData.addSpaceUnit(planet, false);
        // Unowned planets are already registered at this point, so they are part of the galaxy but
        // have no queue entries and no structure.
        if (owner == -1)
            return;
        ConstructionQueue& queue = planet->getConstructionQueue();
        for (int32_t slotId : {1, 2}) {
            auto* order = new PlanetComponentOrder(&building, planet->id, slotId);
            // The entry is appended first because the slot is linked to the element that comes
            // back, together with the same order.
            planet->getSlot(slotId)->link(queue.appendElement(owner, order, system, slotId, -1), order);
        }
        // Drawn before the order is made, because the order, the queue entry and the unit must all
        // carry the same id. The buildings above pass -1 instead.
        const int32_t structureId = SpaceUnitIDManager::nextID();
        auto* order = new OrbitalStructureOrder(&yard, planet->id, 5, structureId);
        planet->getSlot(5)->link(queue.appendElement(owner, order, system, 5, structureId), order);
        // A local that ends with this call; it only serves to construct the structure data.
        const Spaceship ship(structureId, SPACEUNIT_STRUCTURE, owner, system, Ogre::Vector3::ZERO, nullptr);
        auto* structure = new OrbitalStructureData(*order, &gameData, ship);
        gameData.addSpaceUnit(structure, false);
        structures.push_back(structure);
    }

    // The definitions stand before gameData so that they are destroyed after it: the orders hold
    // pointers to them.
    PlanetComponentDefinition building{"Bench/Building"};
    PlanetComponentDefinition yard{"Bench/Yard"};
    GameData gameData{"Server"};
    std::vector<OrbitalStructureData*> structures;
};

Galaxy& galaxy()
{
    static Galaxy instance;
    return instance;
}

// The first call of galaxy() builds everything, so it is made ahead of the timed loop. The item
// count covers all 24,000 planets, the unowned ones included.
void BM_ProcessRound(benchmark::State& state)
{
    galaxy();
    for (auto _ : state)
        PlanetConstructionManager::getSingleton()->processRound();
    state.SetItemsProcessed(state.iterations() * kSystems * kPlanetsPerSystem);
}
BENCHMARK(BM_ProcessRound)->Unit(benchmark::kMillisecond);

void BM_StructureCompletion(benchmark::State& state)
{
    Galaxy& world = galaxy();
    // Each result goes into one sum that is kept after the loop, so the compiler cannot drop the
    // calls.
    float sum = 0.0f;
    for (auto _ : state)
        for (const OrbitalStructureData* structure : world.structures)
            sum += structure->getCompletion();
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(world.structures.size()));
}
BENCHMARK(BM_StructureCompletion)->Unit(benchmark::kMillisecond);

} // namespace
