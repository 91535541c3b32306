// One think step of a computer faction's agent, with the shipped goals and actions, on a faction of 10, 100
// and 500 planets (ten to a star system, every system explored, lanes in a row) with 20 to 200 ships and as
// many foreign ships in sight (time per think; it should grow about linearly with the facts: at most 6x
// from 100 to 500 planets). The facts and needs stay from one step to the
// next, as they do in a match.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "ai/AIAgent.h"
#include "ai/planner/AIActionTable.h"
#include "ai/planner/AIGoalTable.h"
#include "core/Utilities.h"
#include "gamedata/Economy.h"
#include "gamedata/Faction.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameData.h"
#include "gamedata/Planet.h"
#include "gamedata/PlanetDynamics.h"
#include "gamedata/PlanetModelSolid.h"
#include "gamedata/PlanetTypes.h"
#include "gamedata/SpaceUnit.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starlane.h"
#include "gamedata/Starsystem.h"
#include "network/SessionPlayer.h"

namespace {

// Builds a match around one computer faction, with a chain of star systems, planets, its own ships
// and as many foreign ones, and times the agent's think step on it. The goals and the agent's
// definition are kept as text and written to a temporary folder, because both are read from files.
// The match and its factions must be complete before the agent receives them through setGameData,
// and the loop then thinks again and again on the same match.
const int32_t OWN = 1;
const int PLANETS_PER_SYSTEM = 10;

const char* const GOALS = "<goals><ColonizePlanet><relevance>1</relevance></ColonizePlanet>"
                          "<Explore><relevance>0.8</relevance></Explore>"
                          "<HarvestResources><relevance>0.7</relevance></HarvestResources>"
                          "<CreateInfrastructure><relevance>0.9</relevance></CreateInfrastructure>"
                          "<Protect><relevance>0.5</relevance></Protect></goals>";
const char* const AGENT = "<agent><worldValues><MaxExploreJumps>3</MaxExploreJumps></worldValues></agent>";

// The stream is a temporary, so it is flushed and closed at the end of its statement; the file is
// complete by the time its path is returned.
std::string writeTemp(const std::string& folder, const std::string& name, const char* text)
{
    const std::string path = folder + "/" + name;
    std::ofstream(path) << text;
    return path;
}

void AgentThink(benchmark::State& state)
{
    const int planets = static_cast<int>(state.range(0));
    // Two ships for five planets, held between 20 and 200: 10 planets would give 4 and get 20, 100
    // give 40, 500 give 200.
    const int ships = std::max(20, std::min(200, planets * 2 / 5));
    seedRandom(5);
    // mkdtemp writes the folder's name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/vr_ai_think_XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";

    GameData match("Server");
    match.setGalaxy(new GalaxyData(&match));
    auto* faction = new Faction(&match);
    faction->id = OWN;
    faction->homeSystemID = 1;
    faction->resources = new Economy(nullptr, nullptr);
    faction->resources->faction = faction;
    faction->resources->resources.set(0, 5000.0f);
    match.addFaction(faction);

    // Rounds up, so a partly filled system counts: 10 planets need one system, 15 would need two.
    const int systems = (planets + PLANETS_PER_SYSTEM - 1) / PLANETS_PER_SYSTEM;
    // One system more than the planets need is added at the end of the chain. It stays empty and
    // is not marked explored: with 10 planets, system 1 is explored and system 2 is not.
    for (int32_t id = 1; id <= systems + 1; ++id) {
        auto* system = new Starsystem(&match, id, L"S");
        system->position = Ogre::Vector3(10.0f * static_cast<float>(id), 0.0f, 0.0f);
        match.getGalaxy()->addStarsystem(system);
        if (id <= systems)
            faction->exploredStarsystems.insert(id);
        // Joins each system to the one before it, which already exists at this point; system 1 has
        // none before it.
        if (id > 1)
            match.getGalaxy()->addStarlane(new Starlane(1000 + id, id - 1, id));
    }
    // Called once, after the last system and lane have been added.
    match.getGalaxy()->registerStarlanes();
    for (int i = 0; i < planets; ++i) {
        const int32_t systemId = i / PLANETS_PER_SYSTEM + 1;
        // Planets count from 10000, own ships from 20000 and foreign ships from 30000, so the ids
        // cannot meet at these sizes.
        auto* planet = new Planet(Ogre::Vector3::ZERO, 10000 + i, PLANET_UNKNOWN, nullptr, 0, 0, L"P", nullptr);
        planet->consistency = PLANET_SOLID;
        planet->setModel(new PlanetModelSolid());
        planet->locationType = 0;
        planet->locationID = systemId;
        // Every third planet is the faction's own, the others carry -1, which is no faction's id
        // here. Of 10 planets, numbers 0, 3, 6 and 9 are owned.
        planet->factionID = i % 3 == 0 ? OWN : -1;
        planet->getDynamics()->moral = 1.0f;
        planet->addSurfaceSlot();
        planet->addOrbitSlot();
        match.addSpaceUnit(planet, false);
        match.getGalaxy()->getStarsystem(systemId)->planets.push_back(planet);
    }
    for (int i = 0; i < ships; ++i) {
        // Ships are dealt out in turn over the systems that have planets: 40 ships on 10 systems
        // make four in each.
        const int32_t systemId = i % systems + 1;
        auto* ship = new SpaceUnit(20000 + i, SPACEUNIT_SPACESHIP, OWN, systemId, 0, Ogre::Vector3(1, 0, 0));
        match.addSpaceUnit(ship, false);
        faction->registerSpaceUnit(ship);
    }

    // As many ships of another faction, seen by this one: facts of their own.
    auto* rival = new Faction(&match);
    rival->id = OWN + 1;
    match.addFaction(rival);
    for (int i = 0; i < ships; ++i) {
        const int32_t systemId = i % systems + 1;
        auto* ship = new SpaceUnit(30000 + i, SPACEUNIT_SPACESHIP, rival->id, systemId, 0, Ogre::Vector3(2, 0, 0));
        match.addSpaceUnit(ship, false);
        rival->registerSpaceUnit(ship);
        faction->setSpaceUnitMembership(ship->id, 1);
    }

    // The agent is given no faction id of its own; the owner passed to it carries the id.
    SessionPlayer owner(L"computer", 1);
    owner.mFactionId = OWN;
    std::unique_ptr<AIActionTable> actions = AIActionTable::createDefault();
    AIGoalTable goals;
    goals.readFile(writeTemp(folder, "Goals.xml", GOALS));
    AIAgent agent(&goals, writeTemp(folder, "Agent.xml", AGENT), &owner, *actions);
    if (!agent.setGameData(&match)) {
        state.SkipWithError("the agent definition did not load");
        return;
    }
    for (auto _ : state)
        agent.think();
    // The fit counts planets alone, while ships of both sides grow more slowly at first: 40 ships
    // go with 10 planets, 80 with 100 and 400 with 500.
    state.SetComplexityN(planets);
    std::system(("rm -rf " + folder).c_str());
}
BENCHMARK(AgentThink)->Arg(10)->Arg(100)->Arg(500)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace
