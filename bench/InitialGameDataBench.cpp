// The initial game data of a match start: eight human factions on a generated 40-system galaxy, each sent
// its copy of the match (137, 138), its technologies (170) and its known systems (171). The server's front
// end runs on loopback with one scripted client per faction, which drains what it gets; the counters give
// the bytes each faction receives. gamedata_payload: one faction's copy of a built match (four factions
// with extra ships) by galaxy size, written with GameData::writeToBitStream into the 138 stream blob, and
// the client's GameData::init from that blob; counters raw and compressed bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchE2eEnvironment.h"
#include "core/PlayerProfile.h"
#include "e2e/support/MatchBuilder.h"
#include "gamedata/GalaxyData.h"
#include "gamedata/GalaxyGenerator.h"
#include "gamedata/GameCreationParameters.h"
#include "gamedata/GameData.h"
#include "gamedata/Starsystem.h"
#include "network/ConnectionPayloads.h"
#include "network/GameMessageIds.h"
#include "network/GameStatePayloads.h"
#include "network/RakNetServer.h"
#include "network/Server.h"
#include "transport/BitStream.h"
#include "transport/TransportMessageIds.h"
#include "support/FreeUdpPort.h"
#include "transport/TransportPeer.h"

namespace {

// Sets the number of player slots and of clients, and divides the byte total in the counters.
const int kFactions = 8;
const int kStarsystems = 40;

// Exactly kStarsystems generated systems on a line, joined by the standard lane builder; all may be homes.
class FixedSizeGenerator : public GalaxyGenerator {
protected:
    // Ignores the creation parameters, so the galaxy has the same size whatever the match settings
    // say. The new galaxy is handed to the caller through the returned pointer.
    GalaxyData* generateGalaxy(const GalaxyCreationParameters&, std::vector<int32_t>& homeCandidates) override
    {
        auto* galaxy = new GalaxyData(gameData);
        for (int i = 0; i < kStarsystems; ++i) {
            Starsystem* system = Starsystem::generate(gameData, 1000 + i, L"System " + std::to_wstring(i));
            // Systems stand 500 units apart along x, from 0 for the first to 19,500 for the last.
            system->setPosition(Ogre::Vector3(static_cast<float>(i) * 500.0f, 0.0f, 0.0f));
            galaxy->addStarsystem(system);
            homeCandidates.push_back(system->id);
        }
        // Has to follow the loop, because it works on the galaxy's system map, which is filled
        // there.
        connectStarsystems(galaxy->getStarsystemMap(), galaxy->getStarlaneTable());
        return galaxy;
    }
};

// The server with its match made from eight human slots, sending through the real front end.
class BenchServer : public Server {
public:
    BenchServer() : Server(true, true) {}
    // Builds the match from the server's creation parameters and then clears that pointer. The
    // faction slots must therefore be complete before this call, and it can be made only once per
    // server.
    void makeMatch(GalaxyGenerator& generator)
    {
        mGameData = new GameData(mGameCreationParameters, "Server", &generator);
        mGameCreationParameters = nullptr;
    }
    void send() { sendInitialGameData(); }
};

// One scripted player. Both totals run over all rounds and are never reset, which is why pump() is
// given cumulative message counts.
struct Client {
    TransportPeer peer;
    size_t bytes = 0;
    size_t messages = 0;
};

// Runs the server and all clients by turns on the calling thread until each client has counted at
// least messagesEach messages since it was created, or ten seconds have passed. It returns nothing
// either way, so a timeout shows only in the totals. With messagesEach at 0 it makes exactly one
// pass and returns without sleeping.
void pump(BenchServer& server, std::vector<std::unique_ptr<Client>>& clients, size_t messagesEach)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        server.update(0.0f);
        bool done = true;
        for (auto& client : clients) {
            TransportPacket packet;
            while (client->peer.receive(packet))
                if (!packet.data.empty() && packet.data[0] >= ID_GAMEDATA_BEGIN_MSG) {
                    // Only the four kinds of initial game data are counted. Other packets are
                    // still taken off the queue, but leave the totals alone.
                    const uint8_t id = packet.data[0];
                    if (id == ID_GAMEDATA_BEGIN_MSG || id == ID_GAMEDATA_MSG || id == ID_FACTION_TECH_MSG ||
                        id == ID_KNOWN_STARSYSTEMS_MSG) {
                        client->bytes += packet.data.size();
                        ++client->messages;
                    }
                }
            done = done && client->messages >= messagesEach;
        }
        if (done)
            return;
        // Yields between passes instead of spinning. This wait is part of the measured time of a
        // round.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Works in a fixed order: define the slots, start the server, connect and introduce the clients,
// make the match, then time the rounds. Each round is one send followed by pumping until every
// client has its share.
void BM_SendInitialGameData(benchmark::State& state)
{
    BenchServer server;
    GameCreationParameters* parameters = server.getGameCreationParameters();
    // Removes any slots the parameters already hold, so the match has exactly the kFactions slots
    // added below.
    parameters->clearFactionDefinitions();
    for (int id = 0; id < kFactions; ++id) {
        auto definition = parameters->addFactionDefinition(id, id, L"Faction", id % 3, id, id, -1, Ogre::Vector3::ZERO,
                                                           Ogre::Vector3::ZERO);
        // Races repeat as 0, 1, 2, so faction 7 gets race 1.
        definition->setRace(id % 3);
        definition->slotStatus = 1;
        definition->playerType = 0;
    }
    PlayerProfile profile;
    profile.serverPort = freeUdpPort();
    server.setPlayerProfile(&profile);
    if (server.start(nullptr) != 0) {
        state.SkipWithError("the server could not start");
        return;
    }
    // Clients connect to the port the server's network reports as bound, not to the one asked for
    // in the profile.
    const uint16_t port = dynamic_cast<RakNetServer*>(server.getNetwork())->getBoundPort();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kFactions; ++i) {
        clients.push_back(std::make_unique<Client>());
        Client& client = *clients.back();
        client.peer.start(0, 1);
        client.peer.connect("127.0.0.1", port, std::string());
        TransportPacket packet;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        ConnectionId connection = UNASSIGNED_CONNECTION_ID;
        // Server and client share this thread, so the server is updated inside the wait. The loop
        // ends when the acceptance arrives or after five seconds.
        while (connection == UNASSIGNED_CONNECTION_ID && std::chrono::steady_clock::now() < end) {
            server.update(0.0f);
            while (client.peer.receive(packet))
                if (!packet.data.empty() && packet.data[0] == ID_CONNECTION_REQUEST_ACCEPTED)
                    connection = packet.connection;
        }
        BitStream init;
        ConnectionPayloads::writeClientInit(init, L"Player " + std::to_wstring(i), 0);
        client.peer.send(init, connection);
    }
    pump(server, clients, 0);
    // Joining takes several updates, so up to 200 single passes are made until all players are
    // listed. The "players" counter reports how many really joined.
    for (int i = 0; i < 200 && server.getPlayers().size() < static_cast<size_t>(kFactions); ++i)
        pump(server, clients, 0);
    FixedSizeGenerator generator;
    server.makeMatch(generator);

    size_t round = 0;
    for (auto _ : state) {
        ++round;
        server.send();
        // Each client expects four messages per round, and the counts accumulate: after round 3
        // the target is 12.
        pump(server, clients, round * 4);
    }
    size_t bytes = 0;
    for (const auto& client : clients)
        bytes += client->bytes;
    // The total over all clients is divided by factions and by rounds, giving the average one
    // faction receives per send.
    state.counters["bytes_per_faction"] = static_cast<double>(bytes) / kFactions / static_cast<double>(round);
    state.counters["players"] = static_cast<double>(server.getPlayers().size());
}
BENCHMARK(BM_SendInitialGameData)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- gamedata_payload ----------------------------------------------------------------------------------

const int kPayloadFactions = 2;
// Added for each faction, so the match holds 50 extra ships in all.
const int kPayloadExtraShips = 25;
const int32_t kPayloadFaction = 0;

// Arguments: galaxy size; 0 writes the 138 message, 1 reads the client's match from it.
void BM_GameDataPayload(benchmark::State& state)
{
    if (!benche2e::environment()) {
        state.SkipWithError("no match setting");
        return;
    }
    MatchBuilder builder;
    builder.factions(kPayloadFactions).galaxySize(static_cast<int>(state.range(0))).extraShipsEach(kPayloadExtraShips);
    std::unique_ptr<GameData> match = builder.build();
    if (!match) {
        state.SkipWithError(builder.error().c_str());
        return;
    }
    // The plain form is written once, only to report its size beside that of the finished message.
    BitStream raw;
    match->writeToBitStream(raw, kPayloadFaction);
    // Also serves as the input of the read runs, so it is made before the loop in both modes.
    BitStream message;
    if (!GameStatePayloads::writeGameData(message, *match, kPayloadFaction)) {
        state.SkipWithError("the game data is too large for its message");
        return;
    }
    const bool write = state.range(1) == 0;
    for (auto _ : state) {
        if (write) {
            BitStream out;
            benchmark::DoNotOptimize(GameStatePayloads::writeGameData(out, *match, kPayloadFaction));
        } else {
            // A new stream over the same bytes each time, so every read starts at the beginning of
            // the message.
            BitStream in(message.getData(), message.getNumberOfBytesUsed());
            std::unique_ptr<BitStream> form = GameStatePayloads::readGameData(in);
            // A form that cannot be read gives a null client, so one check covers both a bad blob
            // and a match that failed to initialise.
            std::unique_ptr<GameData> client = form ? std::make_unique<GameData>("Client", *form) : nullptr;
            if (!client || !client->isInitialised()) {
                state.SkipWithError("the client's match does not read");
                return;
            }
            // The client's match is destroyed at the end of this scope, so its destruction is
            // timed along with its reading.
            benchmark::DoNotOptimize(client.get());
        }
    }
    state.SetLabel(write ? "writeToBitStream+blob" : "init");
    state.counters["rawBytes"] = static_cast<double>(raw.getNumberOfBytesUsed());
    state.counters["compressedBytes"] = static_cast<double>(message.getNumberOfBytesUsed());
    state.counters["units"] = static_cast<double>(match->getSpaceUnits().size());
}
// Five galaxy sizes in two modes give ten runs.
BENCHMARK(BM_GameDataPayload)
    ->Name("gamedata_payload")
    ->ArgNames({"size", "read"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
