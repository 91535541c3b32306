// The round end's visibility pass (Server::sendUnitVisibility over every unit of a match of four factions in
// twenty star systems and on their lanes) for 100 to 5 000 units, and the group split of a move order
// (GroupMovement::placeShips) for 10 to 500 ships in four clusters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/Globals.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "network/Server.h"
#include "network/ServerNetwork.h"
#include "ships/GroupMovement.h"
#include "ships/Spaceship.h"

namespace {

const int FACTIONS = 4;
const int SYSTEMS = 20;

// Takes every send and keeps nothing.
class SilentNetwork : public ServerNetwork {
public:
    void receivePackets() override {}
    void sendSpaceUnit(int32_t, const SpaceUnit&) override {}
    void sendRemoveSpaceUnit(int32_t, bool) override {}
    void sendRoundTimer(int32_t) override {}
    void sendReadyState(int32_t, bool) override {}
    void sendFactionLost(int32_t) override {}
    void sendFactionWon(int32_t) override {}
    void sendUnitVisibility(int32_t, const std::vector<UnitVisibilityRecord>& records) override
    {
        benchmark::DoNotOptimize(records.data());
    }
};

class BenchServer : public Server {
public:
    explicit BenchServer(GameData* match) : Server(false, false)
    {
        mGameData = match;
        match->setObserver(this);
    }
    void visibility(bool notify) { sendUnitVisibility(mGameData->getSpaceUnits(), notify); }
};

GameData* makeMatch(int units)
{
    auto* parameters = new GameCreationParameters();
    parameters->clearFactionDefinitions();
    auto* match = new GameData("Server");
    match->initWithoutStream(parameters, nullptr);
    match->setGalaxy(new GalaxyData());
    for (int f = 0; f < FACTIONS; ++f) {
        FactionDefinition definition;
        definition.id = f;
        match->addFaction(new Faction(definition, match));
    }
    // Factions 0 and 1 are allies, the rest at war.
    for (int a = 0; a < FACTIONS; ++a)
        for (int b = 0; b < FACTIONS; ++b)
            if (a != b)
                match->setDiplomacyStatus(a, b, (a < 2 && b < 2) ? 2 : 4);
    for (int s = 0; s < SYSTEMS; ++s)
        match->getGalaxy()->addStarsystem(new Starsystem(match, 1 + s, L"S"));
    for (int u = 0; u < units; ++u) {
        auto* unit = new SpaceUnit(50000 + u, SPACEUNIT_SPACESHIP, u % FACTIONS, 1 + (u * 7) % SYSTEMS,
                                   LOCATION_STARSYSTEM, Ogre::Vector3::ZERO);
        // One unit in ten travels a lane.
        if (u % 10 == 9)
            unit->locationType = LOCATION_STARLANE;
        match->addSpaceUnit(unit, false);
    }
    return match;
}

void BM_SendUnitVisibility(benchmark::State& state)
{
    BenchServer server(makeMatch(static_cast<int>(state.range(0))));
    server.setNetwork(new SilentNetwork());
    server.visibility(false);
    for (auto _ : state)
        server.visibility(false);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SendUnitVisibility)->RangeMultiplier(5)->Range(100, 5000)->Unit(benchmark::kMillisecond)->Complexity();

// The three "groupmovement" keys of a shipped match, read from a globals file of their own.
void loadGroupMovementGlobals()
{
    const std::string file = (std::filesystem::temp_directory_path() / "round_end_bench_globals.xml").string();
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<unused/>\n<spaceshipBaseParameter><hitpointsFactor>"
                           "<default value=\"1\"/></hitpointsFactor><groupmovement>"
                           "<maxDistanceToCenter value=\"300\"/><maxDistanceBetweenShips value=\"500\"/>"
                           "<maxIterations value=\"10\"/></groupmovement></spaceshipBaseParameter>\n";
    Globals::destroySingleton();
    Globals::getSingleton()->load(file);
    std::remove(file.c_str());
}

void BM_PlaceShips(benchmark::State& state)
{
    loadGroupMovementGlobals();
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Spaceship>> owned;
    std::vector<Spaceship*> ships;
    for (int i = 0; i < count; ++i) {
        // Four clusters 2 000 units apart, the ships of each on a small grid.
        const float cluster = static_cast<float>(i % 4) * 2000.0f;
        const Ogre::Vector3 position(cluster + static_cast<float>((i / 4) % 10) * 10.0f, 0.0f,
                                     static_cast<float>(i / 40) * 10.0f);
        owned.push_back(std::make_unique<Spaceship>(60000 + i, SPACEUNIT_SPACESHIP, 0, 1, position, nullptr));
        ships.push_back(owned.back().get());
    }
    for (auto _ : state) {
        std::vector<GroupMovement::Group> groups;
        GroupMovement::placeShips(ships, groups);
        benchmark::DoNotOptimize(groups.data());
    }
    state.SetComplexityN(count);
    Globals::destroySingleton();
}
BENCHMARK(BM_PlaceShips)->RangeMultiplier(5)->Range(10, 500)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
