// The round end's visibility pass (Server::sendUnitVisibility over every unit of a match of four factions in
// twenty star systems and on their lanes) for 100 to 5 000 units, the group split of a move order
// (GroupMovement::placeShips) for 10 to 500 ships in four clusters, and match_round_end: the whole
// Server::endRound with its autosave on built matches of 2, 4 and 8 factions over galaxy sizes 1, 2 and 4,
// without a front end and with a loopback client per human faction draining what it is sent.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchE2eEnvironment.h"
#include "core/Globals.h"
#include "core/PlayerProfile.h"
#include "e2e/support/MatchBuilder.h"
#include "gamedata/Faction.h"
#include "gamedata/FactionDefinition.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveGameFile.h"
#include "gamedata/SpaceUnitType.h"
#include "gamedata/Starsystem.h"
#include "network/ConnectionPayloads.h"
#include "network/GameMessageIds.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "network/ServerNetwork.h"
#include "platform/Paths.h"
#include "ships/GroupMovement.h"
#include "ships/Spaceship.h"
#include "support/FreeUdpPort.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "transport/TransportPeer.h"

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
BENCHMARK(BM_PlaceShips)->RangeMultiplier(5)->Range(10, 2500)->Unit(benchmark::kMicrosecond)->Complexity();

// ---- match_round_end: the whole round end of a built match -------------------------------------------------

const int EXTRA_SHIPS_EACH = 25;
const char* const AUTOSAVE_NAME = "skirmish\\autosave.xml";
// The round timer the benchmark sends after each round end: on the one ordered channel everything the round
// end sent arrives before it.
const int32_t DRAIN_MARKER_SECONDS = -4711;
const auto JOIN_LIMIT = std::chrono::seconds(5);
const auto DRAIN_LIMIT = std::chrono::seconds(20);

class RoundEndServer : public Server {
public:
    explicit RoundEndServer(GameData* match) : Server(match, true) {}
    void startServices() { initServices(); }
    void roundEnd() { endRound(); }
};

// The participant of one human faction on loopback: joins, then takes whatever the server sends.
struct LoopbackPlayer {
    TransportPeer peer;
    ConnectionId connection = UNASSIGNED_CONNECTION_ID;
    size_t bytes = 0;
    bool markerSeen = false;
};
using LoopbackPlayers = std::vector<std::unique_ptr<LoopbackPlayer>>;

bool connectPlayer(RoundEndServer& server, LoopbackPlayer& player, uint16_t port, int index)
{
    player.peer.start(0, 1);
    player.peer.connect("127.0.0.1", port, std::string());
    const auto end = std::chrono::steady_clock::now() + JOIN_LIMIT;
    TransportPacket packet;
    while (player.connection == UNASSIGNED_CONNECTION_ID && std::chrono::steady_clock::now() < end) {
        server.update(0.0f);
        while (player.peer.receive(packet))
            if (!packet.data.empty() && packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
                player.connection = packet.connection;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (player.connection == UNASSIGNED_CONNECTION_ID)
        return false;
    BitStream init;
    ConnectionPayloads::writeClientInit(init, L"Player " + std::to_wstring(index), 0);
    return player.peer.send(init, player.connection);
}

// Every player drains its packets until the marker arrives; false when one has not got it in time.
bool drain(RoundEndServer& server, LoopbackPlayers& players)
{
    for (auto& player : players)
        player->markerSeen = false;
    server.getNetwork()->sendRoundTimer(DRAIN_MARKER_SECONDS);
    const auto end = std::chrono::steady_clock::now() + DRAIN_LIMIT;
    while (std::chrono::steady_clock::now() < end) {
        server.update(0.0f);
        bool all = true;
        for (auto& player : players) {
            TransportPacket packet;
            while (player->peer.receive(packet)) {
                if (packet.data.empty())
                    continue;
                if (packet.data[0] == ID_ROUND_TIMER_MSG)
                    player->markerSeen = true;
                else
                    player->bytes += packet.data.size();
            }
            all = all && player->markerSeen;
        }
        if (all)
            return true;
        std::this_thread::yield();
    }
    return false;
}

// The server's front end on a free port, as Server::start makes it but without the LAN answering and the
// master-server announcer (nothing leaves the machine), and one joined player per faction; false when one
// fails.
bool joinPlayers(RoundEndServer& server, PlayerProfile& profile, int factions, LoopbackPlayers& players)
{
    profile.serverPort = freeUdpPort();
    auto* network = new RakNetServer(&server);
    server.setNetwork(network);
    if (profile.serverPort == 0 || network->start(false, nullptr, &profile) != 0)
        return false;
    const uint16_t port = network->getBoundPort();
    for (int i = 0; i < factions; ++i) {
        players.push_back(std::make_unique<LoopbackPlayer>());
        if (!connectPlayer(server, *players.back(), port, i))
            return false;
    }
    const auto end = std::chrono::steady_clock::now() + JOIN_LIMIT;
    while (server.getPlayers().size() < static_cast<size_t>(factions) && std::chrono::steady_clock::now() < end) {
        server.update(0.0f);
        TransportPacket ignored;
        for (auto& player : players)
            while (player->peer.receive(ignored)) {
            }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return server.getPlayers().size() == static_cast<size_t>(factions);
}

double countPlanets(const GameData& match)
{
    double planets = 0;
    for (const auto& entry : match.getSpaceUnits())
        if (entry.second && entry.second->unitType == SPACEUNIT_PLANET)
            ++planets;
    return planets;
}

double autosaveBytes()
{
    std::error_code error;
    const auto bytes = std::filesystem::file_size(toPosixPath(saveGamePath(AUTOSAVE_NAME)), error);
    return error ? 0.0 : static_cast<double>(bytes);
}

// Arguments: factions, galaxy size, loopback (0: no front end, 1: a loopback player per faction).
void BM_MatchRoundEnd(benchmark::State& state)
{
    if (!benche2e::environment()) {
        state.SkipWithError("no match setting");
        return;
    }
    const int factions = static_cast<int>(state.range(0));
    const bool loopback = state.range(2) != 0;
    MatchBuilder builder;
    builder.factions(factions).galaxySize(static_cast<int>(state.range(1))).extraShipsEach(EXTRA_SHIPS_EACH);
    std::unique_ptr<GameData> built = builder.build();
    if (!built) {
        state.SkipWithError(builder.error().c_str());
        return;
    }
    const GameData& match = *built;
    RoundEndServer server(built.release());
    PlayerProfile profile;
    LoopbackPlayers players;
    if (loopback && !joinPlayers(server, profile, factions, players)) {
        state.SkipWithError("the loopback players could not join");
        return;
    }
    server.startServices();
    // What the joining sent is not the round end's.
    if (loopback && !drain(server, players)) {
        state.SkipWithError("the players got no marker after joining");
        return;
    }
    for (auto& player : players)
        player->bytes = 0;
    for (auto _ : state) {
        server.roundEnd();
        if (loopback && !drain(server, players)) {
            state.SkipWithError("a player got no marker after the round end");
            return;
        }
    }
    size_t bytes = 0;
    for (const auto& player : players)
        bytes += player->bytes;
    const double planets = countPlanets(match);
    state.counters["planets"] = planets;
    state.counters["units"] = static_cast<double>(match.getSpaceUnits().size());
    state.counters["bytesSent"] = static_cast<double>(bytes) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["autosaveBytes"] = autosaveBytes();
    state.SetComplexityN(static_cast<int64_t>(planets));
}

void matchRoundEndArguments(benchmark::internal::Benchmark* benchmark, int loopback)
{
    benchmark->ArgNames({"factions", "size", "loopback"});
    for (int factions : {2, 4, 8})
        for (int size : {1, 2, 4})
            benchmark->Args({factions, size, loopback});
}
BENCHMARK(BM_MatchRoundEnd)
    ->Name("match_round_end")
    ->Apply([](benchmark::internal::Benchmark* b) { matchRoundEndArguments(b, 0); })
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_MatchRoundEnd)
    ->Name("match_round_end")
    ->Apply([](benchmark::internal::Benchmark* b) { matchRoundEndArguments(b, 1); })
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
