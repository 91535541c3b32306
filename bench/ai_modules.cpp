// The computer opponents' economy module: one update of a faction of 10, 100 and 500 planets (time per
// update; it should grow linearly with the planets). Every planet has a fact with a role, free slots and an
// empty queue, so each is evaluated and asks for a component; the needs are kept from one update to the next,
// as they are in a match.
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/AIAgent.h"
#include "ai/modules/AIEconomyModule.h"
#include "ai/modules/AIMapModule.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIFact.h"
#include "core/ResourceMananger.h"
#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetComponentDefinition.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/Starsystem.h"
#include "gamedata/Technology.h"

namespace {

// Builds a match with one faction, spreads its planets ten to a star system, and times repeated
// updates of the economy module over them. Each planet goes into the match and its system, and a
// fact with the same id goes into the agent's store, which the map and economy modules share. All
// setup is done before the timed loop, and the loop resets nothing, so later updates work on what
// earlier ones left.
const int32_t OWN = 1;
const int PLANETS_PER_SYSTEM = 10;

void EconomyUpdate(benchmark::State& state)
{
    const int planets = static_cast<int>(state.range(0));
    // A fixed seed gives the runs the same random sequence, so their times can be compared.
    seedRandom(5);
    GameData match("Server");
    match.setGalaxy(new GalaxyData(&match));
    auto* faction = new Faction(&match);
    faction->id = OWN;
    // The economy is built from two null pointers, so its link back to the faction is set by hand
    // on the next line.
    faction->resources = new Economy(nullptr, nullptr);
    faction->resources->faction = faction;
    faction->resources->resources.set(3, 5000.0f);
    match.addFaction(faction);

    Technology industry("Industry", 1);
    PlanetComponentDefinition mine("Mine");
    mine.category = COMPONENT_CLASS_INDUSTRIAL;
    mine.output.set(6, 3.0f);
    mine.setCost(6, 100.0f);
    industry.addComponent(&mine);
    faction->addTechnology(&industry);
    ResourceMananger::getSingleton()->addResource<PlanetComponentDefinition>("PlanetComponents", "Mine", &mine);

    AIActionTable actions;
    AIAgent agent(actions);
    AIFactStore& facts = agent.getFactStore();
    for (int i = 0; i < planets; ++i) {
        // Ids start at 1: planets 0 to 9 go to system 1, planets 10 to 19 to system 2.
        const int32_t systemId = i / PLANETS_PER_SYSTEM + 1;
        Starsystem* system = match.getGalaxy()->getStarsystem(systemId);
        // The first planet of a system creates it and marks it explored; the nine after it find it
        // here.
        if (!system) {
            system = new Starsystem(&match, systemId, L"S");
            system->position = Ogre::Vector3(10.0f * static_cast<float>(systemId), 0.0f, 0.0f);
            match.getGalaxy()->addStarsystem(system);
            faction->exploredStarsystems.insert(systemId);
        }
        const int32_t planetId = 1000 + i;
        auto* planet = new Planet(Ogre::Vector3::ZERO, planetId, PLANET_UNKNOWN, nullptr, 0, 0, L"P", nullptr);
        planet->consistency = PLANET_SOLID;
        planet->setModel(new PlanetModelSolid());
        planet->locationType = 0;
        planet->locationID = systemId;
        planet->factionID = OWN;
        planet->getDynamics()->moral = 1.0f;
        planet->getDynamics()->productionPoints = 10;
        planet->addSurfaceSlot();
        planet->addSurfaceSlot();
        planet->addOrbitSlot();
        match.addSpaceUnit(planet, false);
        system->planets.push_back(planet);

        AIFact* fact = facts.add(WMFC_PLANET);
        // The flags name the fields filled in below; a field added here needs its flag as well.
        fact->flags |= AIFact::FIELD_ID | AIFact::FIELD_FACTION | AIFact::FIELD_CLASS;
        fact->id = planetId;
        fact->faction = OWN;
        // Even indices are civil and odd ones production, so 10 planets give five of each role.
        fact->factClass = i % 2 == 0 ? AI_ROLE_CIVIL : AI_ROLE_PRODUCTION;
    }

    // The map module is built only to be handed to the economy module; the loop never updates it
    // directly.
    AIMapModule map(nullptr, &facts, OWN, &match);
    AIEconomyModule economy(nullptr, &facts, OWN, &match, &map);
    for (auto _ : state)
        economy.update(&agent);
    state.SetComplexityN(planets);
    // The registry holds a pointer to a local object, so the entry must go before the function
    // returns. The next run adds the same name again.
    ResourceMananger::getSingleton()->removeResource<PlanetComponentDefinition>("PlanetComponents", "Mine");
}
BENCHMARK(EconomyUpdate)->Arg(10)->Arg(100)->Arg(500)->Complexity(benchmark::oN);

} // namespace
